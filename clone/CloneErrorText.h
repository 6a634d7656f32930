#pragma once
#include "clone/CloneCodes.h"

#include <optional>
#include <string>

class cmcGTex;

// The line a clone request tried, as its error box names it: "COM3 (/dev/ttyUSB2)" on a
// serial line, "address:port" on TCP (empty when no one line was tried).
struct TriedLine {
    std::string device;
    bool network = false;
};

// The text of the clone error box for a result code: variant [code] of
// "GI_Mess_CloneErr_Head", then the line tried ("GI_Mess_CloneErr_Line"), a blank line, and
// the hint lines of "GI_Mess_CloneErr_Check" that fit the code, one a line. Variant 2 (the
// line could not be opened) is a format whose "%s" receives the device, followed by the
// reasons that fit the kind of line ("GI_Mess_CloneErr_OpenAdvice": 0 serial, 1 TCP). The
// hints that name the port and the cable have TCP variants (9 and 10 for 1 and 2): a
// person at a network radio has no cable or COM port to check. A code outside 0 to 20
// reads as variant 1, the general failure.
//
// A known `cause` names what happened in place of the code's head line, which is only
// the code's guess at it (a connection the radio closed reads as a time-out): variant
// [cause - 1] of "GI_Mess_CloneErr_Cause". The hints stay the code's.
//
// nullopt for the codes that show no box: 0 (success) and 20 (the clone password was
// refused: the password dialog comes back instead).
std::optional<std::string> FormatCloneError(int code, const TriedLine& line, cmcGTex& table,
                                            CloneCause cause = CloneCause::None);
