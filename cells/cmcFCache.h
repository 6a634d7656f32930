#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The selection lists of the list cells: for a sheet key K and a label L, the cells
// with label L in the lines of "K_Cells" of the main text table, each giving a value
// (its index) and a text (its parameter, else its display text). A list is built at
// its first use and kept until Clear; the main controller owns the one cache.
class cmcFCache {
public:
    // Builds list "K#L". A list is built once: building it again is fatal.
    void Load(std::string_view sheetKey, int32_t label);
    // False when the list has not been built; else true, with the value's text, or
    // "error" when the list has no such value.
    bool FindText(std::string_view sheetKey, int32_t label, int32_t value, std::string& text) const;
    // The value's text, building the list first when needed.
    std::string GetText(std::string_view sheetKey, int32_t label, int32_t value);
    // The value of the first item, in the order of the list's lines, whose text is
    // exactly `text`, building the list first when needed; false, and `value` as it was,
    // when no item has that text. For the CSV import, which looks up every field of a
    // file in its list.
    bool FindValue(std::string_view sheetKey, int32_t label, std::string_view text, int32_t& value);
    // The value `step` places after (before, when negative) `current` in display
    // order, down the first column and then down the next. Past the last entry comes
    // the first, before the first the last; a current value not in the list gives the
    // first. False, and no value, when the list has not been built or is empty.
    bool StepValue(std::string_view sheetKey, int32_t label, int32_t current, int step, int32_t& value) const;
    // Drops every list (the texts change with the language).
    void Clear();

private:
    struct Entry {
        int32_t row;
        int32_t column;
        int32_t value;
        std::string text;
    };
    struct List {
        std::vector<Entry> byValue;   // ascending values, equal ones in file order
        std::vector<Entry> inDisplay; // by row + column x row count
        std::unordered_map<std::string, int32_t> byText; // the first item of each text
    };

    static List ReadList(std::string_view sheetKey, int32_t label);
    const List* Find(std::string_view sheetKey, int32_t label) const;
    static std::string ListName(std::string_view sheetKey, int32_t label);

    std::unordered_map<std::string, List> lists_;
};
