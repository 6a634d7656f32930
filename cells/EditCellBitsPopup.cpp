#include "cells/EditCellBitsPopup.h"

#include "cells/CellHost.h"
#include "cells/CellPopups.h"
#include "cells/cmcCellCapsule.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kMaxNumbers = 25;

int Count(int first, int last) { return std::clamp(last - first + 1, 1, kMaxNumbers); }

int Shift(int count) { return count <= 8 ? 18 : 26 - count; }

uint32_t PositionMask(int count) { return ((1u << count) - 1) << (26 - count); }

bool ReadPattern(const std::string& text, uint32_t& pattern)
{
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, pattern);
    return error == std::errc() && next == end;
}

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

int EditCellBitsPopup(cmcCellCapsule& capsule, uint32_t& value, int first, int last, int mode,
                      const std::string& titleKey, int& editorRequest)
{
    uint32_t pattern = BitsToPattern(value, first, last);
    int changed = 0;
    if (capsule.EditMode == 2) { // the window's answer, never a key
        capsule.Command = kCommandShow;
        changed = ReadPattern(capsule.TypedText, pattern) ? 1 : 0;
    }
    if (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace)
        capsule.Command = kCommandEnter;
    if (capsule.Command == kCommandEnter) {
        CurrentCellHost().Popups().OpenFlagBits({capsule, pattern, first, last, mode, 1, titleKey, true});
        editorRequest = 1;
    }
    value = PatternToBits(pattern, first, last);
    return changed;
}
