#pragma once
#include <cstdint>

class cmcCellCapsule;
enum class CellAnswer : int;
struct datChFields;

// The radio's frequency limits, in Hz, and the resolution of a stored frequency.
inline constexpr uint32_t kRxFrequencyMin = 30000;
inline constexpr uint32_t kTxFrequencyMin = 1600000;
inline constexpr uint32_t kFrequencyMax = 29999990;
inline constexpr uint32_t kFrequencyStep = 10;

// The receive (`rx`) or transmit frequency of a channel, in the one shape of the value
// editors (CellEditor.h). The cell is blank for a channel without a receive frequency
// (receive side) or with its transmit switched off (transmit side); otherwise it shows
// "14 200.000" (MHz, kHz, Hz) or " 10.000" (kHz, Hz) below 1 MHz, right-aligned, and the
// in-place editor edits kHz ("14200.000").
//
// A typed text is read as kHz from its digits and its separators, '.' and ',' alike
// (without the process locale), cut down to 10 Hz steps. Either separator may stand
// before the fraction ("7100,5") or, followed by exactly three digits and then the end or
// the other separator, before the thousands ("14,230", "1.800,5"). A text read only one
// way is brought into the side's limits; one read both ways ("7.100": 7.1 or 7 100)
// takes the reading inside the limits and is refused when neither is; a text with two
// decimal separators is refused. 0 switches the transmit side off and changes nothing
// on the receive side. A new receive frequency also sets the
// transmit frequency of a channel that had none, or that transmitted on the receive
// frequency, and makes the channel hold data. The transmit cell of such a channel shows
// "<-", centred. Keys: a digit opens the editor with it; '.' (or ',') opens it with the part
// after the decimal point selected; '=' on the transmit side opens it with the receive
// frequency; Enter, Space and Backspace open it with the frequency.
bool EditCellFreq(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest);
