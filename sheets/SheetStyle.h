#pragma once
#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Bits of SheetStyle::Flags.
enum SheetStyleFlags : uint8_t {
    kSheetPopup = 0x01,           // a cell pop-up's sheet: no stored widths, its own frame
    kSheetNoPrint = 0x02,
    kSheetColSizing = 0x04,       // the user may resize the columns
    kSheetColorSelectLine = 0x08, // the current row is tinted, not only the current cell
    kSheetImportable = 0x10,
    kSheetExportable = 0x20,
};

// How rows of a sheet may be marked.
enum SheetMultiSelect : int { kMultiSelectNone = 0, kMultiSelectCell = 1, kMultiSelectLine = 2 };

// The style of a sheet as its "_Style" line gives it: title bar, fixed rows and
// columns, marking, printing and the list-file options. Each option text (the inside
// of one "(...)") goes through Apply; unknown options are ignored, so the overlays
// may carry options of later kinds.
class SheetStyle {
public:
    static constexpr uint32_t kDefaultTitleColour = clGrayText;

    // Options are tested in a fixed order and matched by the start of the text,
    // except NoPrint, which must be the whole text. An option that takes a value and
    // has no "=" is ignored.
    void Apply(std::string_view option);

    bool Has(SheetStyleFlags flag) const { return (Flags & flag) != 0; }
    void Set(SheetStyleFlags flag, bool on) { Flags = on ? (Flags | flag) : (Flags & ~flag); }

    std::optional<std::string> Title;    // none: no title bar
    std::optional<FontSpec> TitleFont;   // none: the default font
    uint32_t TitleColour = kDefaultTitleColour;
    int32_t FixedCols = 0;               // as written; the sheet clamps it to its grid
    int32_t FixedRows = 0;
    int32_t PrintFontRatio = 100;        // percent
    int MultiSelect = kMultiSelectNone;
    int32_t TableNum = 0;
    std::string TableText = "Table No.";
    uint8_t Flags = 0;                   // SheetStyleFlags

private:
    // The text after "=" of an option that begins with `name`; nullopt otherwise.
    static std::optional<std::string_view> ValueOf(std::string_view option, std::string_view name);
    bool ApplyValueOption(std::string_view option);
    bool ApplyFlagOption(std::string_view option);
};
