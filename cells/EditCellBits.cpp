/*
 * Edits a bit field as a row of toggle positions. Bits first..last of the value become a pattern,
 * with position 0 at bit 25. A key toggles one position, Space and Backspace act on all of them,
 * and Enter opens a flag window whose answer comes back as text. The result is stored back in the
 * value and shown as one character per position.
 */
#include "cells/EditCellBits.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"

#include <optional>

namespace {

// Position 0 is bit 25 and position 24 is bit 1; bit 0 is never a position.
constexpr uint32_t kAllPositions = ((1u << 25) - 1) << 1; // positions 0..24 at bits 25..1
constexpr int kLetterMode = 3;
constexpr int kTenthPosition = 9;
constexpr int kSeventeenthPosition = 16;
constexpr int kLastWithZ = 17; // with mode 3 and this last number, 'Z' stands for it

uint32_t PositionBit(int position) { return 1u << (25 - position); }

std::optional<int> InRange(int number, int first, int last)
{
    return number >= first && number <= last ? std::optional(number) : std::nullopt;
}

// Letters count from A as 10. When last is 17, only A..G (10..16) and Z (17) count, so 'H' gives
// nothing there.
std::optional<int> LetterNumber(char upper, int first, int last)
{
    if (upper < 'A' || upper > 'Z')
        return std::nullopt;
    if (last != kLastWithZ)
        return InRange(upper - 'A' + 10, first, last);
    if (upper == 'Z')
        return InRange(kLastWithZ, first, last);
    return upper <= 'G' ? InRange(upper - 'A' + 10, first, last) : std::nullopt;
}

// The number a key toggles; nullopt for a key that toggles none.
std::optional<int> ToggledNumber(int32_t key, int first, int last, int mode)
{
    // A digit outside first..last falls through to the letter rules; for example, '0' with first 1
    // gives 10 outside mode 3.
    if (key <= 0 || key > 0x7F)
        return std::nullopt;
    if (IsDigitKey(key))
        if (const auto number = InRange(key - '0', first, last))
            return number;
    if (mode == kLetterMode)
        return LetterNumber(AsciiUpper(static_cast<char>(key)), first, last);
    if (key == '0')
        return InRange(10, first, last);
    if (key == 'z' || key == 'Z')
        return InRange(kLastWithZ, first, last);
    return std::nullopt;
}

// Position 16 always shows 'Z'. In mode 3, numbers of 10 and up show as letters (12 gives 'C').
// Otherwise position 9 shows '0'.
char SetPositionChar(int position, int number, int mode)
{
    if (position == kSeventeenthPosition)
        return 'Z';
    if (mode == kLetterMode)
        return static_cast<char>(number >= 10 ? 'A' + number - 10 : '0' + number);
    return position == kTenthPosition ? '0' : static_cast<char>('0' + number);
}

// With first 1, last 3, positions 0 and 2 set and mode 0, this gives "1_3\n"; '_' marks a clear
// position.
std::string BitsText(uint32_t pattern, int first, int last, int mode)
{
    std::string text;
    for (int position = 0; position <= last - first; ++position)
        text += (pattern & PositionBit(position)) ? SetPositionChar(position, first + position, mode) : '_';
    return text + '\n';
}

// Applies a key of the cell to the pattern; answers whether it changed it.
bool ApplyKey(int32_t key, int first, int last, int mode, uint32_t& pattern)
{
    if (const auto number = ToggledNumber(key, first, last, mode)) {
        pattern ^= PositionBit(*number - first);
        return true;
    }
    // Space sets every position when none is set and clears all otherwise; Backspace inverts each
    // one.
    if (key == kCommandSpace) {
        pattern = (pattern & kAllPositions) == 0 ? kAllPositions : 0;
        return true;
    }
    if (key == kCommandBackspace) {
        pattern ^= kAllPositions;
        return true;
    }
    return false;
}

} // namespace

bool EditCellBits(cmcCellCapsule& capsule, uint32_t& value, int first, int last, int mode,
                 const std::string& titleKey, CellAnswer& editorRequest)
{
    CheckBitCount(first, last, std::numeric_limits<uint32_t>::digits);
    uint32_t pattern = BitsToPattern(value, first, last);
    bool changed = false;
    if (capsule.EditMode == CellEditMode::Answer) { // the window's answer, never a key
        capsule.Command = kCommandShow;
        changed = ReadPatternAnswer(capsule.TypedText, pattern);
    }
    const int32_t key = capsule.Command;
    if (ApplyKey(key, first, last, mode, pattern))
        changed = true;
    else if (key == kCommandEnter)
        OpenFlagBitsWindow(capsule, pattern, first, last, mode, titleKey, false, editorRequest);
    // The round trip through the value drops positions past last - first that Space or Backspace
    // set across kAllPositions, so the shown text matches what was stored.
    value = PatternToBits(pattern, first, last);
    pattern = BitsToPattern(value, first, last);
    capsule.DisplayText = BitsText(pattern, first, last, mode);
    // After a hex key the caret sits after the text with nothing selected; otherwise the first
    // character is selected.
    const bool caretAfter = IsHexKey(key); // Enter, Space and Backspace select the first character
    capsule.SelStart = caretAfter ? static_cast<int32_t>(capsule.DisplayText.size()) : 0;
    capsule.SelLength = caretAfter ? 0 : 1;
    return changed;
}
