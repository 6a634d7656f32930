#pragma once
#include "image/ToneRecord.h"

class cmcCellCapsule;
enum class CellAnswer : int;
struct datChFields;

// Bits of ToneRecord::Flags.
enum ToneFlags : uint8_t {
    kToneOn = 0x01,
    kToneDcs = 0x02,       // else CTCSS
    kToneInverted = 0x04,  // DCS polarity
};

// A tone squelch cell in the one shape of the value editors (CellEditor.h), right-aligned.
// As a list value a tone is its CTCSS index, 52 when off or 53 for DCS, chosen from
// "GI_Sheet_Sel_Mch_CTone"; choosing that list's DCS cell reopens the in-place editor
// (through the capsule's editor callback) for the code. A DCS code shows as three octal
// digits and 'N' or 'i' (inverted); Space and Backspace invert it. A typed text of three
// octal digits, optionally followed by 'N' or 'I', is a DCS code ("100" is DCS, type
// "100.0" for the tone); otherwise it picks the CTCSS tone of "GI_AppItem_Ctcss" it
// begins, the first one when it is two characters or longer.
bool EditCellTone(cmcCellCapsule& capsule, ToneRecord& tone, CellAnswer& editorRequest);

// The receive (`rx`) or transmit tone of a channel. While both tones are equal, an edit of
// the receive tone carries over to the transmit tone, and the transmit cell shows "<-",
// centred.
bool EditCellTonePair(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest);
