/*
 * Converts a bit set between its stored value and the left-aligned pattern of the flag-bit window,
 * checks that a set fits its field, and runs the window-only editor. EditCellBitsPopup maps the
 * value to a pattern, takes a window answer back, turns keys into a window request and maps the
 * pattern back.
 */
#include "cells/EditCellBitsPopup.h"

#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/CellPopups.h"
#include "cells/cmcCellCapsule.h"

#include "foundation/Fatal.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kMaxNumbers = 25;
constexpr int kTickDisplay = 1; // the window draws ticks, not letters

int Count(int first, int last) { return std::clamp(last - first + 1, 1, kMaxNumbers); }

// A set of up to 8 numbers shifts by 18, so value bit 7 lands at pattern bit 25; a larger set ends
// at bit 25. Example: first 1, last 4, value 0x90 gives (0x90 << 18) & 0x3C00000 = 0x2400000, and
// PatternToBits returns 0x90.
int Shift(int count) { return count <= 8 ? 18 : 26 - count; }

uint32_t PositionMask(int count) { return ((1u << count) - 1) << (26 - count); }

} // namespace

uint32_t BitsToPattern(uint32_t value, int first, int last)
{
    const int count = Count(first, last);
    return value << Shift(count) & PositionMask(count);
}

uint32_t PatternToBits(uint32_t pattern, int first, int last)
{
    const int count = Count(first, last);
    return (pattern & PositionMask(count)) >> Shift(count);
}

void CheckBitCount(int first, int last, int fieldBits)
{
    // Widened to 64 bits so last - first + 1 cannot overflow int.
    const int64_t count = int64_t{last} - first + 1;
    if (count < 1 || count > std::min(kMaxNumbers, fieldBits))
        Fatal("The bit set " + std::to_string(first) + ".." + std::to_string(last) + " does not fit a field of " +
              std::to_string(fieldBits) + " bits.");
}

bool ReadPatternAnswer(const std::string& text, uint32_t& pattern)
{
    // Parsed aside, so an answer that is not wholly a number leaves the pattern as it was.
    const char* end = text.data() + text.size();
    uint32_t read = 0;
    const auto [next, error] = std::from_chars(text.data(), end, read);
    // Fails on empty text, any sign or non-digit, or a number beyond 32 bits.
    if (error != std::errc() || next != end)
        return false;
    pattern = read;
    return true;
}

void OpenFlagBitsWindow(cmcCellCapsule& capsule, uint32_t pattern, int first, int last, int mode,
                        const std::string& titleKey, bool modelRules, CellAnswer& editorRequest)
{
    CellHostService::Current().Popups().OpenFlagBits({capsule, pattern, first, last, mode, kTickDisplay, titleKey, modelRules});
    editorRequest = CellAnswer::Popup;
}

bool EditCellBitsPopup(cmcCellCapsule& capsule, uint32_t& value, int first, int last, int mode,
                      const std::string& titleKey, CellAnswer& editorRequest)
{
    CheckBitCount(first, last, std::numeric_limits<uint32_t>::digits);
    uint32_t pattern = BitsToPattern(value, first, last);
    bool changed = false;
    if (capsule.EditMode == CellEditMode::Answer) { // the window's answer, never a key
        // Show keeps the answer from also counting as a key below, so the window does not reopen;
        // any parsed answer counts as a change, even an equal one.
        capsule.Command = kCommandShow;
        changed = ReadPatternAnswer(capsule.TypedText, pattern);
    }
    if (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace)
        capsule.Command = kCommandEnter;
    if (capsule.Command == kCommandEnter)
        OpenFlagBitsWindow(capsule, pattern, first, last, mode, titleKey, true, editorRequest);
    // Runs on every path, so bits outside the mask are cleared each call.
    value = PatternToBits(pattern, first, last);
    return changed;
}
