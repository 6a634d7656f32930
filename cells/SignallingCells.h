#pragma once
#include <cstdint>

class CellCaseTable;
class ListContext;
struct datChFields;

// The signalling and digital cells of a channel: audio and power options, scan and
// lockout, selective calling and tones, scrambler, the digital codes and lists, MSK and
// the talk-group record. Each cell first asks whether it applies to the channel's
// signalling (a gate); one that does not shows a grey stand-by text and takes no key.
//
// None of these fields is kept in this model's image: the cells show cleared values, and
// an edit lasts until the record is read again (see BankChannelCells.h).

// When a cell applies.
enum class SignallingGate {
    Always,
    D3,       // unless the digital signal is 3
    Dig,      // the digital signal is 1, 2 or 3
    Ind,      // the digital signal is 2 or 3
    Sig1,     // signalling type 1 without digital signal 3 (never with TAVX, unless a variant-1 repeater)
    Msk,      // unless the model has TAVX
    Scr,      // a scrambler that is not fixed on, in operation mode 2 (not digital 3) or 3
    Scr2,     // Scr, and a scrambler type other than 1
    Enc,      // a scrambler that is not fixed on, in operation mode 2 (digital) or 3
    OpMode23, // operation mode 2 or 3
};

// The model's answers the gates depend on.
struct SignallingModel {
    bool tavx = false;
    bool repeaterVariant1 = false; // a repeater model of variant 1
    bool kcoop = false;
    bool pmr = false;
};
SignallingModel CurrentSignallingModel(ListContext& context);

bool SignallingApplies(SignallingGate gate, const datChFields& channel, const SignallingModel& model);

// The channel's signalling values the gates read.
int DigitalSignal(const datChFields& channel);   // Signal bits 5-6
int SignallingType(const datChFields& channel);  // Signal bits 3-4
int ScramblerOn(const datChFields& channel);     // CallOpts2 bits 1-2
int ScramblerType(const datChFields& channel);   // CallOpts2 bits 3-4
int OperationMode(const datChFields& channel);   // ChState bits 2-3

// The rules that make one field follow another's edit.
// The transmit NAC follows the receive NAC while both were equal.
void FollowReceiveNac(datChFields& channel, uint32_t oldRxNac, uint32_t oldTxNac);
// Type 2 stores the code one lower than the others do: a change of type to or from 2
// moves the stored code so that the code shown stays the same, never below 0.
void ShiftScramblerCode(datChFields& channel, int oldType, int newType);
// The code cell's range and the amount the shown value lies above the stored one.
struct ScramblerCodeRange {
    int32_t min;
    int32_t max;
    int32_t offset;
    bool operator==(const ScramblerCodeRange&) const = default;
};
ScramblerCodeRange ScramblerCodeLimits(int scramblerType);
// The code the cell shows and edits for a stored code: brought into the type's range (a
// stored code past it shows as the range's end; only an edit stores the shown value).
int32_t ShownScramblerCode(uint32_t stored, int scramblerType);
// The MSK repeater value: 255 sets the off bit and keeps the code; another value clears
// it and becomes the code. The value shown is 255 while the off bit is set.
inline constexpr int32_t kMskRepeaterOff = 255;
void ApplyMskRepeater(datChFields& channel, int32_t value);
int32_t MskRepeaterValue(const datChFields& channel);
// The MSK receive codes: the edited low 7 bits, and bit 7 set when any bit from bit 7 up
// was set before.
uint32_t MskReceiveCodes(uint32_t before, uint32_t edited7);
// A new receive group id: 0 keeps the old id; the transmit id follows while it equalled
// the receive id. Answers whether the id changed.
bool ApplyGroupRxId(datChFields& channel, int32_t newId);

// Registers every signalling label, with the shared bodies of the variant labels.
void AddSignallingCases(CellCaseTable& cases);
