/*
 * Builds the selection lists once and answers lookups from them, keyed by the name "sheet#label".
 * ReadList parses every cell of the sheet's cell lines. It keeps the entries with the wanted label
 * in three views: sorted by value, in display order, and as a map from text to value. GetText and
 * FindValue build a missing list first, while FindText and StepValue only read a list that is
 * already built.
 */
#include "cells/cmcFCache.h"

#include "cells/cmcCellObj.h"
#include "foundation/Fatal.h"
#include "foundation/cmcGTex.h"

#include <algorithm>

namespace {

const std::string kMissingText = "error";

} // namespace

std::string cmcFCache::ListName(std::string_view sheetKey, int32_t label)
{
    // For example, sheet key "S" and label 4 give the name "S#4".
    return std::string(sheetKey) + "#" + std::to_string(label);
}

void cmcFCache::Load(std::string_view sheetKey, int32_t label)
{
    std::string name = ListName(sheetKey, label);
    if (lists_.contains(name))
        Fatal("Overlapped Hash2 table.");
    lists_.emplace(std::move(name), ReadList(sheetKey, label));
}

cmcFCache::List cmcFCache::ReadList(std::string_view sheetKey, int32_t label)
{
    List list;
    // List cells carry their own label and no channel variables of a sheet; a scratch
    // set keeps a stray variable harmless.
    ChannelVariables scratch{};
    const std::string cellsKey = std::string(sheetKey) + "_Cells";
    int32_t row = 0;
    // Rows are read from 0 until the first line that starts with '#', so rowCount below is the
    // number of cell lines.
    for (std::string line; !(line = GTexService::Current().GetLine(cellsKey, row)).starts_with('#'); ++row) {
        std::string_view rest = line;
        // The column is the cell's place within its line, counted across every cell in the line
        // and not only the ones that match.
        int32_t column = 0;
        do {
            cmcCellObj cell; // fresh per cell: nothing carries over from the one before
            rest = cell.Parse(rest, &scratch);
            if (cell.Label == label)
                list.byValue.push_back({row, column, cell.Index, cell.Param.empty() ? cell.Text() : cell.Param});
            ++column;
        } while (!rest.empty());
    }
    const int32_t rowCount = row;
    for (const Entry& entry : list.byValue)
        list.byText.emplace(entry.text, entry.value); // still in file order: the first wins
    list.inDisplay = list.byValue;
    // A stable sort keeps equal values in file order, which lets lower_bound in FindText find the
    // first of them.
    std::ranges::stable_sort(list.byValue, {}, &Entry::value);
    // With 3 rows, row 1 of column 2 gets the key 1 + 2 × 3 = 7, after every cell of columns 0 and
    // 1 (keys 0 to 5).
    std::ranges::stable_sort(list.inDisplay, {}, [rowCount](const Entry& e) { return e.row + e.column * rowCount; });
    return list;
}

const cmcFCache::List* cmcFCache::Find(std::string_view sheetKey, int32_t label) const
{
    const auto it = lists_.find(ListName(sheetKey, label));
    return it == lists_.end() ? nullptr : &it->second;
}

bool cmcFCache::FindText(std::string_view sheetKey, int32_t label, int32_t value, std::string& text) const
{
    const List* list = Find(sheetKey, label);
    if (!list)
        return false;
    // The first entry of a value wins, so a duplicate never hides the one before it.
    const auto it = std::ranges::lower_bound(list->byValue, value, {}, &Entry::value);
    text = it != list->byValue.end() && it->value == value ? it->text : kMissingText;
    return true;
}

std::string cmcFCache::GetText(std::string_view sheetKey, int32_t label, int32_t value)
{
    std::string text;
    if (!FindText(sheetKey, label, value, text)) {
        Load(sheetKey, label);
        // Load has just built the list, so this second lookup succeeds.
        FindText(sheetKey, label, value, text);
    }
    return text;
}

bool cmcFCache::FindValue(std::string_view sheetKey, int32_t label, std::string_view text, int32_t& value)
{
    if (!Find(sheetKey, label))
        Load(sheetKey, label);
    const List& list = *Find(sheetKey, label);
    const auto it = list.byText.find(std::string(text));
    if (it == list.byText.end())
        return false;
    value = it->second;
    return true;
}

bool cmcFCache::StepValue(std::string_view sheetKey, int32_t label, int32_t current, int step,
                          int32_t& value) const
{
    const List* list = Find(sheetKey, label);
    if (!list || list->inDisplay.empty())
        return false;
    const auto& entries = list->inDisplay;
    const auto count = static_cast<long long>(entries.size());
    // The first entry in display order that holds the value is taken; the search is linear.
    const auto it = std::ranges::find(entries, current, &Entry::value);
    long long place = 0;
    if (it != entries.end()) {
        // The step wraps only once: with 5 entries, place 3 and step 4 give 7, which becomes 0 and
        // not 2.
        place = (it - entries.begin()) + static_cast<long long>(step);
        if (place >= count)
            place = 0;
        else if (place < 0)
            place = count - 1;
    }
    value = entries[static_cast<size_t>(place)].value;
    return true;
}

void cmcFCache::Clear() { lists_.clear(); }
