#pragma once
#include "platform/Installed.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cmcFCache;

// The selection lists of the main text table as the list editors read them. A list is a
// sheet key K and a list id: its items are the cells of the lines of "K_Cells" (up to
// the line that begins with "#") whose label is the list id; an item's value is the
// cell's index, its text the cell's parameter text, else its display text.

// Reports that no list cache is installed: a fatal fault.
[[noreturn]] cmcFCache& NoListCache();

// The list cache the list cells show and step through: the main controller's. None
// installed is fatal.
using ListCacheService = platform::Installed<cmcFCache, cmcFCache, &NoListCache>;

struct SelectionListItem {
    int32_t value;
    std::string text;

    bool operator==(const SelectionListItem&) const = default;
};

// The items of a list in the order of the lines, and of the cells within a line.
std::vector<SelectionListItem> ReadSelectionList(std::string_view listKey, int32_t listId);

// The value of the list's first item; 0 when the list has none.
int32_t GtexListLowerBound(std::string_view listKey, int32_t listId);
// The largest value of the list's items; 0 when the list has none.
int32_t GtexListUpperBound(std::string_view listKey, int32_t listId);

// How many items of the comma-separated item list of text key `textKey` (its values
// 0, 1, 2 ... up to one that begins with "#", items numbered from 0 across them) begin
// with the typed text, trimmed and compared in upper case; `first` gets the number of
// the first of them (0 when none). An empty typed text matches nothing.
int GtexListMatchPrefix(std::string_view textKey, std::string_view typed, int& first);

// The text trimmed of blanks and with the ASCII letters in upper case (the process
// locale plays no part).
std::string TrimmedUpper(std::string_view text);
