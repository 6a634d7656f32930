#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cmcCellCapsule;
enum class CellAnswer : int;
struct datChFields;

// The lowest receive and transmit frequencies, in Hz, and the resolution of a typed
// frequency. The highest frequency is the image's own (kMaxFrequency, image/ListLayout.h).
inline constexpr uint32_t kRxFrequencyMin = 30000;
inline constexpr uint32_t kTxFrequencyMin = 1600000;
inline constexpr uint32_t kFrequencyStep = 10;

// What became of a typed frequency text besides being taken as it stands. Each says
// itself on the status line (FrequencyNoteText).
enum class FrequencyNote : uint8_t {
    None,             // taken as typed, or nothing was typed
    NotAFrequency,    // refused: no kHz number (a letter, two decimal separators)
    TwoReadings,      // refused: read two ways, neither within the limits, each limited elsewhere
    NoReceiveZero,    // refused: 0 on the receive side
    RaisedToLowest,   // below the side's lowest frequency: the lowest stored
    LoweredToHighest, // above the highest frequency: the highest stored
    CutToStep,        // a part below 10 Hz dropped
    TransmitOff,      // under 10 Hz on the transmit side: transmit switched off
};

// A typed frequency text read for one side of a channel.
struct FrequencyReading {
    // Hz exactly as the text names them, before any limit (at most 0xFFFFFFFF); none for
    // a blank text or a refused one.
    std::optional<uint32_t> typed;
    // Hz to store, the limits applied; none for a blank text or a refused one.
    std::optional<uint32_t> value;
    FrequencyNote note = FrequencyNote::None;

    bool Blank() const { return !value && note == FrequencyNote::None; }
};

// Reads a typed text as kHz for the receive (`rx`) or the transmit side, without the
// process locale. Blanks, tabs and no-break spaces are dropped and a trailing unit "kHz"
// (in any case) is allowed; any other character but digits, '.' and ',' refuses the text.
//
// The point is the decimal point, as the program writes it: "10.000" is 10 kHz, and
// FrequencyText(f) reads back as f for every f an image holds. A comma stands before
// the fraction too ("7100,5"), or before the thousands ("14,230"), when a group of one to
// three digits without a leading zero comes before it and exactly three digits after
// it: of such a text's two readings (14.23 or 14 230 kHz) the one within the side's
// limits is taken; when neither is, the text is taken only if both are brought to the
// same limit. With both separators the first one stands before the thousands
// ("1.800,5", "1,800.5"); two of one kind are refused.
//
// Limits: parts below 10 Hz are cut; the receive side is brought into
// kRxFrequencyMin..kMaxFrequency, the transmit side into kTxFrequencyMin..kMaxFrequency,
// where under 10 Hz switches transmit off. Exactly 0 refuses the text on the receive
// side and switches transmit off on the transmit side.
FrequencyReading ReadFrequency(std::string_view text, bool rx);

// The text the program writes for a frequency: kHz with three decimals ("14200.000",
// "10.005"), as the in-place editor opens with it and a CSV list holds it.
std::string FrequencyText(uint32_t hz);

// What the status line says of a reading of `typed` (the main text table's words); empty
// for a reading taken as typed.
std::string FrequencyNoteText(const FrequencyReading& reading, std::string_view typed, bool rx);

// The receive (`rx`) or transmit frequency of a channel, in the one shape of the value
// editors (CellEditor.h). The cell is blank for a channel without a receive frequency
// (receive side) or with its transmit switched off (transmit side); otherwise it shows
// "14 200.000" (MHz, kHz, Hz) or " 10.000" (kHz, Hz) below 1 MHz, right-aligned, and the
// in-place editor edits FrequencyText ("14200.000").
//
// A typed text is read by ReadFrequency. One that names the frequency the cell holds
// changes nothing, whatever the limits say: committing the editor untouched keeps an
// odd frequency as it is. One refused or brought into the limits says so through the
// capsule's ValueNote. A new receive frequency also sets the transmit frequency of a
// channel that had none, or that transmitted on the receive frequency, and makes the
// channel hold data. The transmit cell of such a channel shows "<-", centred. Keys: a
// digit opens the editor with it; '.' (or ',') opens it with the part after the decimal
// point selected; '=' on the transmit side opens it with the receive frequency, which
// the commit brings into the transmit limits; Enter, Space and Backspace open it with
// the frequency.
bool EditCellFreq(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest);
