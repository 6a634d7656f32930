/*
 * Reads selection lists and item texts from the text table, line by line, and stops only at the
 * first line that begins with '#'. ReadSelectionList parses cells and keeps those carrying the
 * list's label, and the bound helpers are built on it. GtexListMatchPrefix counts comma-separated
 * items that begin with a typed prefix, compared in ASCII upper case.
 */
#include "cells/SelectionLists.h"

#include "cells/CellTextHelpers.h"
#include "cells/cmcCellObj.h"
#include "foundation/Fatal.h"
#include "foundation/StringUtils.h"
#include "foundation/cmcGTex.h"

#include <algorithm>
#include <utility>

namespace {

bool BeginsWith(std::string_view item, std::string_view prefix)
{
    // Both sides go through AsciiUpper, so the item "ab" begins with the prefix "AB".
    return prefix.size() <= item.size() &&
           std::ranges::equal(item.substr(0, prefix.size()), prefix, {}, AsciiUpper);
}

} // namespace

cmcFCache& NoListCache() { Fatal("The list cells have no list cache."); }

std::vector<SelectionListItem> ReadSelectionList(std::string_view listKey, int32_t listId)
{
    std::vector<SelectionListItem> items;
    // List cells carry their own label and no channel variables of a sheet.
    ChannelVariables scratch{};
    const std::string cellsKey = std::string(listKey) + "_Cells";
    for (int n = 0;; ++n) {
        const std::string line = GTexService::Current().GetLine(cellsKey, n);
        if (line.starts_with('#'))
            return items;
        std::string_view rest = line;
        // Parse takes one cell and returns the rest of the line. The do-while parses at least once
        // for each line read.
        do {
            cmcCellObj cell;
            rest = cell.Parse(rest, &scratch);
            if (cell.Label == listId)
                items.push_back({cell.Index, cell.Param.empty() ? cell.Text() : cell.Param});
        } while (!rest.empty());
    }
}

int32_t GtexListLowerBound(std::string_view listKey, int32_t listId)
{
    const auto items = ReadSelectionList(listKey, listId);
    return items.empty() ? 0 : items.front().value;
}

int32_t GtexListUpperBound(std::string_view listKey, int32_t listId)
{
    const auto items = ReadSelectionList(listKey, listId);
    // This takes the largest value, not the last. Items need not be in value order: values 3, 1, 7
    // give a lower bound of 3 and an upper bound of 7.
    return items.empty() ? 0 : std::ranges::max(items, {}, &SelectionListItem::value).value;
}

int GtexListMatchPrefix(std::string_view textKey, std::string_view typed, int& first)
{
    const std::string prefix = TrimmedUpper(typed);
    int matches = 0;
    int number = 0;
    first = 0;
    for (int n = 0;; ++n) {
        const std::string line = GTexService::Current().GetLine(textKey, n);
        if (line.starts_with('#'))
            return matches;
        // number keeps counting across lines, so the items of a second line continue the numbering
        // of the first.
        for (int field = 0;; ++field, ++number) {
            const auto item = GetToken(line, ',', field);
            if (!item)
                break;
            if (prefix.empty() || !BeginsWith(*item, prefix))
                continue;
            // Every hit counts, but first is set only on the first hit. Items AB,CD,AC with the
            // typed text "a" return 2, with first set to 0.
            if (matches++ == 0)
                first = number;
        }
    }
}

std::string TrimmedUpper(std::string_view text)
{
    std::string trimmed(text);
    TrimBlanks(trimmed);
    ToAsciiUpper(trimmed);
    return trimmed;
}
