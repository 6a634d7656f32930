/*
 * Implements the hexadecimal, integer and decimal value editors of cells. Each checks its range,
 * reads the capsule's typed text when the edit mode is Typed, writes the value's text
 * right-aligned and hands the key to CommonKeyTail with a filter of accepted keys. The integer and
 * decimal editors also step on Space and Backspace and then skip that hand-off. Sums are formed in
 * 64 bits before clamping into [min, max], and each editor returns whether it changed the value.
 */
#include "cells/NumberEditors.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"

#include "foundation/Fatal.h"
#include "foundation/StringUtils.h"
#include "foundation/cmcGTex.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

void CheckRange(int32_t min, int32_t max, const char* editor)
{
    if (min > max)
        Fatal(std::string(editor) + ": the range " + std::to_string(min) + ".." + std::to_string(max) +
              " is empty.");
}

// A step or scale below 1 is fatal as well, since both serve as divisors below.
void CheckAtLeastOne(int32_t number, const char* what, const char* editor)
{
    if (number < 1)
        Fatal(std::string(editor) + ": the " + what + " " + std::to_string(number) + " is below 1.");
}

int32_t ClampWide(int64_t n, int32_t min, int32_t max)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, min, max));
}

// Space steps up and Backspace down; StepSign relies on IsStepKey having already matched one of
// the two.
bool IsStepKey(int32_t key) { return key == kCommandSpace || key == kCommandBackspace; }

int StepSign(int32_t key) { return key == kCommandSpace ? 1 : -1; }

// A step that left [min, max] wraps to the other end, or stops at the end it passed.
int64_t StepInside(int64_t n, int32_t min, int32_t max, bool stopAtEnds)
{
    // With range 1..10, 11 wraps to 1 or stops at 10, and 0 wraps to 10 or stops at 1.
    if (n < min)
        return stopAtEnds ? min : max;
    if (n > max)
        return stopAtEnds ? max : min;
    return n;
}

// The multiple of `step` nearest to n, halves away from zero.
int64_t RoundToStep(int64_t n, int32_t step)
{
    // Division truncates toward zero, so the sign picks the direction of the adjustment. With step
    // 5, 12 has remainder 2, 4 < 5, giving 10; 13 gives 15; -13 gives -15.
    int64_t quotient = n / step;
    if (2 * std::llabs(n % step) >= step)
        quotient += n < 0 ? -1 : 1;
    return quotient * step;
}

// Any digit or point anywhere counts, so a text of only letters or blanks leaves the value as it
// was.
bool HoldsNumber(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return IsDigitKey(c) || c == '.'; });
}

bool IsSignedDigitKey(int32_t key) { return IsDigitKey(key) || key == '-'; }
bool IsDecimalKey(int32_t key) { return IsDigitKey(key) || key == '.'; }
bool IsDecimalOffKey(int32_t key) { return IsDecimalKey(key) || key == 'o' || key == 'O'; }
bool IsDecimalAutoKey(int32_t key) { return IsDigitKey(key) || key == 'a' || key == 'A'; }

// Off mode accepts digits, the point and o/O; auto mode digits and a/A but no point; any other
// mode digits and the point.
CellKeyFilter DecimalKeys(DecimalWord wordMode)
{
    switch (wordMode) {
    case kDecimalWordOff: return IsDecimalOffKey;
    case kDecimalWordAuto: return IsDecimalAutoKey;
    default: return IsDecimalKey;
    }
}

// Enter opens the in-place editor over the trimmed display text, an accepted key with
// that key.
void OpenOnKey(cmcCellCapsule& capsule, CellKeyFilter accepts, CellAnswer& editorRequest)
{
    if (capsule.Command == kCommandEnter)
        TrimBlanks(capsule.DisplayText);
    CommonKeyTail(capsule, accepts, editorRequest);
}

bool TakeHex(std::string typed, int digits, int32_t min, int32_t max, int32_t& value)
{
    TrimBlanks(typed);
    // At most digits + 1 trimmed characters are read, so an overlong text is cut rather than
    // refused; any non-hex character among them takes nothing.
    typed.resize(std::min(typed.size(), static_cast<size_t>(std::max(digits, 0)) + 1));
    if (!std::ranges::all_of(typed, [](char c) { return IsHexKey(static_cast<unsigned char>(c)); }))
        return false;
    uint64_t number = 0;
    const auto [next, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number, 16);
    if (error == std::errc() && number <= static_cast<uint64_t>(INT64_MAX))
        value = ClampWide(static_cast<int64_t>(number), min, max);
    return true; // an empty text keeps the value
}

bool TakeDecimal(const std::string& typed, int32_t scale, int32_t min, int32_t max, DecimalWord wordMode,
                 int32_t wordValue, int32_t& value)
{
    bool taken = false;
    if (const std::string number = NumberText(typed, "."); !number.empty()) {
        // The 0.0005 nudges the number up before the cast truncates, and clamping is done in
        // double first: scale 10 and typed 2.5 give 25.005, stored as 25.
        const double scaled = (ReadNumber(number) + 0.0005) * scale;
        value = static_cast<int32_t>(std::max<double>(std::min<double>(scaled, max), min));
        taken = true;
    }
    std::string word = typed;
    StripChars(word, "ofOFautAUT");
    ToAsciiLower(word);
    // A matching word overrides any number read above, so the value becomes wordValue and a change
    // is reported.
    if ((wordMode == kDecimalWordOff && word == "off") || (wordMode == kDecimalWordAuto && word == "auto")) {
        value = wordValue;
        taken = true;
    }
    return taken;
}

// "%3d.%03d" of value / scale, then up to `zerosToTrim` trailing zeros and a point they
// uncover removed.
std::string FixedPointText(int32_t value, int32_t scale, int zerosToTrim)
{
    // With scale 1000 and zerosToTrim 2, -1500 pads to ' -1.500' and trims to ' -1.5'; 2000 pads
    // to '  2.000' and trims only to '  2.0'.
    const uint64_t magnitude = static_cast<uint64_t>(std::llabs(value));
    const std::string whole = (value < 0 ? "-" : "") + std::to_string(magnitude / scale);
    const std::string fraction = std::to_string(magnitude * 1000 / scale % 1000);
    std::string text = std::string(whole.size() < 3 ? 3 - whole.size() : 0, ' ') + whole + '.' +
                       std::string(3 - fraction.size(), '0') + fraction;
    for (int n = 0; n < zerosToTrim && text.back() == '0'; ++n)
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string DecimalText(const cmcCellCapsule& capsule, int32_t value, int32_t scale, DecimalWord wordMode,
                        int32_t wordValue, int zerosToTrim)
{
    // Only a plain show replaces wordValue with its word, line wordMode - 1 of the timer-off
    // lines; any other command shows the number.
    if (capsule.Command == kCommandShow && wordMode != kDecimalNoWord && value == wordValue)
        return GTexService::Current().GetLine("GI_AppInd_TimerOff", wordMode - 1);
    // Auto mode shows whole units only: 2500 at scale 1000 shows 2.
    if (wordMode == kDecimalWordAuto)
        return std::to_string(value / scale);
    return FixedPointText(value, scale, zerosToTrim);
}

} // namespace

bool EditCellHexNumber(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, int digits,
                      CellAnswer& editorRequest)
{
    CheckRange(min, max, "EditCellHexNumber");
    const bool changed =
        capsule.EditMode == CellEditMode::Typed && TakeHex(capsule.TypedText, digits, min, max, value);
    ShowText(capsule, HexDigitsText(value, digits));
    SetCellAlignment(capsule, kAlignRight);
    CommonKeyTail(capsule, IsHexKey, editorRequest);
    return changed;
}

bool EditCellNumberEx(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, int32_t offset,
                     int32_t step, std::string_view fixedText, bool clamp, bool stopAtEnds, CellAnswer& editorRequest)
{
    CheckRange(min, max, "EditCellNumberEx");
    CheckAtLeastOne(step, "step", "EditCellNumberEx");
    bool changed = false;
    if (capsule.EditMode == CellEditMode::Typed && HoldsNumber(capsule.TypedText)) {
        // The offset separates shown from stored numbers: with offset 1, typed 5 stores 4 and is
        // shown again as 5 below.
        const int64_t typed = int64_t{ParseRoundedNumber(capsule.TypedText)} - offset;
        value = ClampWide(step == 1 ? typed : RoundToStep(typed, step), min, max);
        changed = true;
    }
    // Showing stays pure: an out-of-range value is brought inside only by an event.
    const bool event = capsule.Command != kCommandShow || capsule.EditMode != CellEditMode::None;
    if (clamp && event && ClampToRange(min, max, value))
        changed = true;
    const bool stepped = IsStepKey(capsule.Command);
    if (stepped) {
        const int64_t n = StepInside(int64_t{value} + StepSign(capsule.Command) * int64_t{step}, min, max, stopAtEnds);
        // The result is truncated to a multiple of step: with step 5 in 0..12, stepping up from 10
        // gives 15, which wraps to 0, or stops at 12 and is cut to 10.
        value = static_cast<int32_t>(n / step * step);
        changed = true;
    }
    ShowText(capsule, fixedText.empty() ? std::to_string(int64_t{value} + offset) : std::string(fixedText));
    SetCellAlignment(capsule, kAlignRight);
    if (!stepped)
        OpenOnKey(capsule, min < 0 ? IsSignedDigitKey : IsDigitKey, editorRequest);
    return changed;
}

bool EditCellNumber(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, CellAnswer& editorRequest)
{
    return EditCellNumberEx(capsule, value, min, max, 0, 1, {}, false, false, editorRequest);
}

bool EditCellNumberStop(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, CellAnswer& editorRequest)
{
    return EditCellNumberEx(capsule, value, min, max, 0, 1, {}, false, true, editorRequest);
}

bool EditCellDecimal(cmcCellCapsule& capsule, int32_t& value, int32_t scale, int32_t min, int32_t max,
                    DecimalWord wordMode, int32_t wordValue, int zerosToTrim, CellAnswer& editorRequest)
{
    CheckRange(min, max, "EditCellDecimal");
    CheckAtLeastOne(scale, "scale", "EditCellDecimal");
    bool changed = capsule.EditMode == CellEditMode::Typed &&
                   TakeDecimal(capsule.TypedText, scale, min, max, wordMode, wordValue, value);
    const bool stepped = IsStepKey(capsule.Command);
    if (stepped) {
        // A decimal step moves one raw unit, 1/scale of a shown unit, and always wraps.
        value = static_cast<int32_t>(StepInside(int64_t{value} + StepSign(capsule.Command), min, max, false));
        changed = true;
    }
    ShowText(capsule, DecimalText(capsule, value, scale, wordMode, wordValue, zerosToTrim));
    SetCellAlignment(capsule, kAlignRight);
    if (!stepped)
        OpenOnKey(capsule, DecimalKeys(wordMode), editorRequest);
    return changed;
}

std::string HexDigitsText(int32_t value, int digits)
{
    char text[24];
    // Digits are held to 1..16 and the value is printed as its 32-bit pattern; %0*X pads but never
    // cuts, so -1 with 4 digits prints FFFFFFFF.
    std::snprintf(text, sizeof text, "%0*X", std::clamp(digits, 1, 16), static_cast<uint32_t>(value));
    return text;
}
