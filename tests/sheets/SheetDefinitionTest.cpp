/*
 * Tests reading sheet references and option text without building a sheet:
 * IsLtrBankSheetReference, SheetRef::Parse, SplitSheetOptions, LeadingDecimal and
 * SheetStyle::Apply. Through the fixture, it then checks how fixed counts, the title and flags
 * reach a built sheet.
 */
#include "sheets/SheetOptions.h"
#include "sheets/SheetRef.h"
#include "sheets/SheetStyle.h"
#include "tests/sheets/SheetFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::SheetDefinition;

TEST(SheetRef, TellsAnLtrBankSheet)
{
    // The match is exact: a trailing space, an empty number field or a last field other than 0
    // each fail.
    const std::pair<const char*, bool> cases[] = {
        {"GI_Sheet_BankOpLtr,Bank 0,5,0", true},  {"GI_Sheet_BankOpLtr,Bank 12,345,0", true},
        {"GI_Sheet_BankOpLtr,Bank 0,5,1", false}, {"GI_Sheet_BankOpLtr,Bank 0,5,0 ", false},
        {"GI_Sheet_BankOpLtr,Bank ,5,0", false},  {"GI_Sheet_BankOpLtr,Bank 0,,0", false},
        {"[St_ChBank]GI_Sheet_Mch_Bank,Bank 0", false}, {"", false},
    };
    for (const auto& [reference, ltr] : cases)
        EXPECT_EQ(IsLtrBankSheetReference(reference), ltr) << reference;
}

TEST(SheetRef, SplitsTypeKeyAndParameter)
{
    struct Case {
        const char* reference;
        SheetRef expected;
    };
    // A reference reads as [type]key,parameter. An unclosed bracket stays part of the key, and
    // only the first comma splits, so later commas and brackets stay in the parameter.
    const Case cases[] = {
        {"[St_Common]Sheet1,5", {"St_Common", "Sheet1", "5"}},
        {"Sheet1", {"", "Sheet1", ""}},
        {"[abc", {"", "[abc", ""}},
        {"[St_Channels]K,a,b", {"St_Channels", "K", "a,b"}},
        {"K,", {"", "K", ""}},
        {"K,[x]y", {"", "K", "[x]y"}}, // brackets after the comma belong to the parameter
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetRef::Parse(c.reference), c.expected) << c.reference;
}

TEST(SheetOptions, SplitsParenthesesWithoutNesting)
{
    using Options = std::vector<std::string_view>;
    // Text outside parentheses is ignored. "(x(y)z)" ends at its first ')', which gives "x(y".
    EXPECT_EQ(SplitSheetOptions("a(One) b (Two)(x(y)z)"), (Options{"One", "Two", "x(y"}));
    EXPECT_EQ(SplitSheetOptions("(Closed)(Title"), Options{"Closed"}); // an open option is dropped
    EXPECT_EQ(LeadingDecimal(" 12x"), 12);
    EXPECT_EQ(LeadingDecimal("-3"), -3);
    // A value past the int32 range comes back as its maximum.
    EXPECT_EQ(LeadingDecimal("99999999999"), 2147483647);
    EXPECT_EQ(LeadingDecimal("x"), std::nullopt);
}

// One option line each, against a fresh style.
TEST(SheetStyle, OptionsTable)
{
    struct Case {
        const char* line;
        uint8_t flags;
        int multiSelect;
        std::optional<std::string> title;
        uint32_t titleColour;
    };
    const uint32_t grey = SheetStyle::kDefaultTitleColour;
    // A flag is set only by the spellings shown, so (NoPrintX) sets nothing while (ColSizingX)
    // sets column sizing. Unknown MultiSelect values leave none, an empty or missing title stays
    // unset, and an unknown colour keeps the grey.
    const Case cases[] = {
        {"(NoPrint)", kSheetNoPrint, 0, std::nullopt, grey},
        {"(NoPrintX)", 0, 0, std::nullopt, grey},
        {"(ColSizingX)", kSheetColSizing, 0, std::nullopt, grey},
        {"(ColorSelectLine)(Importable)(Exportable)",
         kSheetColorSelectLine | kSheetImportable | kSheetExportable, 0, std::nullopt, grey},
        {"(MultiSelect=Line)", 0, kMultiSelectLine, std::nullopt, grey},
        {"(MultiSelect=Cell)", 0, kMultiSelectCell, std::nullopt, grey},
        {"(MultiSelect=Lines)", 0, kMultiSelectNone, std::nullopt, grey},
        {"(MultiSelect)", 0, kMultiSelectNone, std::nullopt, grey},
        {"(TitleString=)", 0, 0, std::nullopt, grey},
        {"(TitleString)", 0, 0, std::nullopt, grey},
        {"(TitleString=Bank 1)", 0, 0, "Bank 1", grey},
        {"(TitleColor=clNope)", 0, 0, std::nullopt, grey},
        {"(TitleColor=clBtnFace)", 0, 0, std::nullopt, clBtnFace},
        {"comment (Title", 0, 0, std::nullopt, grey},
        {"(Whatever=1)", 0, 0, std::nullopt, grey},
    };
    for (const Case& c : cases) {
        SheetStyle style;
        for (const std::string_view option : SplitSheetOptions(c.line))
            style.Apply(option);
        EXPECT_EQ(style.Flags, c.flags) << c.line;
        EXPECT_EQ(style.MultiSelect, c.multiSelect) << c.line;
        EXPECT_EQ(style.Title, c.title) << c.line;
        EXPECT_EQ(style.TitleColour, c.titleColour) << c.line;
    }
}

TEST(SheetStyle, ValuesAndTheSecondFontWins)
{
    SheetStyle style;
    // Apply takes options without their parentheses.
    for (const char* option : {"PrintFontRatio=80", "TableNum=3", "TableText=Bank", "TitleFont=,Serif,,-20,,,",
                               "TitleFont=,,,-9,,,"})
        style.Apply(option);
    EXPECT_EQ(style.PrintFontRatio, 80);
    EXPECT_EQ(style.TableNum, 3);
    EXPECT_EQ(style.TableText, "Bank");
    ASSERT_TRUE(style.TitleFont);
    EXPECT_EQ(style.TitleFont->height, -9);
    EXPECT_EQ(style.TitleFont->face, ""); // replaced, not merged
    EXPECT_EQ(SheetStyle().TableText, "Table No.");
}

class SheetFixedCounts : public testing_support::SheetFixture {};

// Fixed counts from the style are kept within the grid and never negative.
TEST_F(SheetFixedCounts, ClampedToTheGrid)
{
    struct Case {
        const char* style;
        int fixedCols;
        int fixedRows;
    };
    // Each count stays below the grid's size: 3 rows allow at most 2 fixed rows, and 2 columns
    // allow at most 1 fixed column. Negative counts become 0.
    const Case cases[] = {
        {"(FixedRows=5)(FixedCols=1)", 1, 2},
        {"(FixedCols=-1)(FixedRows=-2)", 0, 0},
        {"(FixedCols=9)", 1, 0},
    };
    for (const Case& c : cases) {
        cmcGTex own;
        own.SetTable(SheetDefinition{c.style, "{}", {"a|b", "c|d", "e|f"}}.Lines("S"));
        cuiSheet sheet(context, own, "S");
        sheet.Build();
        EXPECT_EQ(sheet.Grid().FixedCols(), c.fixedCols) << c.style;
        EXPECT_EQ(sheet.Grid().FixedRows(), c.fixedRows) << c.style;
    }
}

TEST_F(SheetFixedCounts, TitleAndFlagsReachTheSheet)
{
    cuiSheet& sheet = Built({"(TitleString=Common)(NoPrint)(Importable)", "{}", {"a"}});
    EXPECT_EQ(sheet.GetTitle(), "Common");
    // NoPrint makes both IsPrintable and CanPrint false.
    EXPECT_FALSE(sheet.IsPrintable());
    EXPECT_FALSE(sheet.CanPrint());
    EXPECT_TRUE(sheet.IsImportable());
    EXPECT_FALSE(sheet.IsExportable());
}

} // namespace
