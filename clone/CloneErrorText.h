#pragma once
#include <optional>
#include <string>

class cmcGTex;

// The text of the clone error box for a result code: variant [code] of
// "GI_Mess_CloneErr_Head", a blank line, then the hint lines of "GI_Mess_CloneErr_Check"
// that fit the code, one a line. Variant 2 (the line could not be opened) is a format
// whose "%s" receives `device`: "COM3 (/dev/ttyUSB2)" on a serial line, "address:port"
// on TCP. A code outside 0 to 20 reads as variant 1, the general failure.
//
// nullopt for the codes that show no box: 0 (success) and 20 (the clone password was
// refused: the password dialog comes back instead).
std::optional<std::string> FormatCloneError(int code, const std::string& device, cmcGTex& table);
