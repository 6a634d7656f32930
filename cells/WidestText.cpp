/*
 * Finds the text that measures widest in the cell's font, by measuring each candidate in turn. The
 * helpers build candidates from a selection list, a character class filled to a length, digits, or
 * a number range. WidestCellText asks the settings, list-field and list-reference cell groups in
 * that order and returns the first answer.
 */
#include "cells/WidestText.h"

#include "cells/ListFieldCells.h"
#include "cells/ListReferenceCells.h"
#include "cells/SelectionLists.h"
#include "cells/SettingsCells.h"
#include "platform/TextMeasurer.h"

#include <algorithm>

std::string WidestTextFinder::Widest(std::initializer_list<std::string_view> texts) const
{
    std::string widest;
    // Starting at -1 lets an empty first text be taken. The strict comparison keeps the first of
    // several texts of equal width.
    int widestWidth = -1;
    for (const std::string_view text : texts) {
        if (const int width = Width(text); width > widestWidth) {
            widest = text;
            widestWidth = width;
        }
    }
    return widest;
}

std::string WidestTextFinder::OfList(std::string_view listKey, int32_t listId) const
{
    std::string widest;
    for (const SelectionListItem& item : ReadSelectionList(listKey, listId))
        widest = Widest({widest, item.text});
    return widest;
}

// Proportional fonts differ most in their capitals and signs, so every character the
// field takes is measured; repeating the widest one gives the widest text of that length.
std::string WidestTextFinder::OfField(int length, bool (*takes)(int)) const
{
    std::string widest;
    // Covers printable ASCII, 0x20 to 0x7E.
    for (int c = 0x20; c < 0x7F; ++c)
        if (takes(c))
            widest = Widest({widest, std::string(1, static_cast<char>(c))});
    // If no character is taken, or the length is zero or negative, the result is empty.
    return widest.empty() ? widest : std::string(static_cast<size_t>(std::max(length, 0)), widest[0]);
}

std::string WidestTextFinder::OfDigits(int count) const
{
    return OfField(count, [](int c) { return c >= '0' && c <= '9'; });
}

std::string WidestTextFinder::OfRange(int32_t min, int32_t max, std::string (*format)(int32_t)) const
{
    std::string widest;
    // The 64-bit counter stops the loop from overflowing when max is INT32_MAX. If min is greater
    // than max, the result is empty.
    for (int64_t n = min; n <= max; ++n)
        widest = Widest({widest, format(static_cast<int32_t>(n))});
    return widest;
}

int WidestTextFinder::Width(std::string_view text) const { return measurer_.TextWidth(font_, text); }

std::optional<std::string> WidestCellText(int32_t label, const WidestTextFinder& finder)
{
    // The first group that bounds the label answers, so the later groups are never asked for it.
    if (auto text = SettingsWidestText(label, finder))
        return text;
    if (auto text = ListFieldWidestText(label, finder))
        return text;
    return ListReferenceWidestText(label, finder);
}
