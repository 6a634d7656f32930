#include "sheets/SheetStyle.h"

#include "sheets/SheetOptions.h"

#include <array>
#include <utility>

namespace {

// A decimal value; an option with no number sets 0, as the overlays have always read.
int32_t Number(std::string_view value) { return LeadingDecimal(value).value_or(0); }

} // namespace

std::optional<std::string_view> SheetStyle::ValueOf(std::string_view option, std::string_view name)
{
    if (!option.starts_with(name))
        return std::nullopt;
    const size_t equals = option.find('=', name.size());
    if (equals == std::string_view::npos)
        return std::nullopt;
    return option.substr(equals + 1);
}

void SheetStyle::Apply(std::string_view option)
{
    if (!ApplyValueOption(option))
        ApplyFlagOption(option);
}

// Answers whether the option named one of the valued options, so that a valued
// option never falls through to the flag options.
bool SheetStyle::ApplyValueOption(std::string_view option)
{
    if (const auto title = ValueOf(option, "TitleString")) {
        if (!title->empty())
            Title = std::string(*title);
    } else if (const auto colour = ValueOf(option, "TitleColor")) {
        LookupColorName(*colour, TitleColour); // an unknown name leaves the colour
    } else if (const auto font = ValueOf(option, "TitleFont")) {
        TitleFont = FontSpec{}; // a second description replaces the first
        ParseFontSpec(*font, *TitleFont);
    } else if (const auto cols = ValueOf(option, "FixedCols")) {
        FixedCols = Number(*cols);
    } else if (const auto rows = ValueOf(option, "FixedRows")) {
        FixedRows = Number(*rows);
    } else if (option == "NoPrint") {
        Set(kSheetNoPrint, true);
    } else if (const auto ratio = ValueOf(option, "PrintFontRatio")) {
        PrintFontRatio = Number(*ratio);
    } else if (const auto mode = ValueOf(option, "MultiSelect")) {
        if (*mode == "Cell")
            MultiSelect = kMultiSelectCell;
        else if (*mode == "Line")
            MultiSelect = kMultiSelectLine;
    } else if (const auto num = ValueOf(option, "TableNum")) {
        TableNum = Number(*num);
    } else if (const auto text = ValueOf(option, "TableText")) {
        TableText = *text;
    } else {
        return false;
    }
    return true;
}

bool SheetStyle::ApplyFlagOption(std::string_view option)
{
    static constexpr std::array<std::pair<std::string_view, SheetStyleFlags>, 4> kFlags{{
        {"ColSizing", kSheetColSizing},
        {"ColorSelectLine", kSheetColorSelectLine},
        {"Importable", kSheetImportable},
        {"Exportable", kSheetExportable},
    }};
    for (const auto& [name, flag] : kFlags) {
        if (option.starts_with(name)) {
            Set(flag, true);
            return true;
        }
    }
    return false;
}
