#include "sheets/StoredColumnWidths.h"
#include "tests/sheets/SheetFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using testing_support::SheetDefinition;

class SheetColumnWidths : public testing_support::SheetFixture {
protected:
    using Widths = std::array<int, 3>;

    // Columns 0 and 2 are selectable in the first data row, so only they are stored.
    static SheetDefinition Definition()
    {
        return {"(FixedRows=1)", "{(Font=,,,-16,,,)}", {"{W}Head|{W}Second|{W}Third", "{SW}aa|b|{SW}ccc"}};
    }
    static constexpr Widths kFitted{36, 50, 43};

    void Store(const std::string& name, const Widths& widths)
    {
        for (int col = 0; col < 3; ++col)
            environ->RegWriteInt("Display/" + name + "/colwidth", std::to_string(col), widths[col]);
    }
    Widths Stored(const std::string& name)
    {
        Widths widths{};
        for (int col = 0; col < 3; ++col)
            widths[col] = environ->RegReadInt("Display/" + name + "/colwidth", std::to_string(col));
        return widths;
    }
    static Widths Shown(const cuiSheet& sheet)
    {
        return {sheet.Grid().ColWidth(0), sheet.Grid().ColWidth(1), sheet.Grid().ColWidth(2)};
    }
};

TEST_F(SheetColumnWidths, LoadSaveAndResetTable)
{
    struct Case {
        const char* name;
        const char* key;
        bool popup;
        bool reset;
        Widths shown;
        Widths storedAfter; // under "ListedW"
        int otherAfter;     // column 0 under "OtherW"
    };
    const Case cases[] = {
        {"listed: stored widths of selectable columns load, then all of them are saved, one at its fit as such",
         "Listed", false, false, {120, 50, 43}, {120, 200, StoredColumnWidths::kAtFit}, 77},
        {"reset: every listed sheet forgets, the columns are saved at their fit", "Listed", false, true, kFitted,
         {StoredColumnWidths::kAtFit, -1, StoredColumnWidths::kAtFit}, -1},
        {"unlisted: nothing read or written", "Plain", false, false, kFitted, {120, 200, 0}, 77},
        {"pop-up: nothing read or written", "Listed", true, false, kFitted, {120, 200, 0}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("ListedW", {120, 200, 0});
        Store("OtherW", {77, 77, 77});
        cmcGTex own;
        own.SetTable(Definition().Lines(c.key));
        {
            cuiSheet sheet(context, own, c.key);
            sheet.SetPopupSheet(c.popup);
            sheet.SetResetWidths(c.reset);
            sheet.Build();
            EXPECT_EQ(Shown(sheet), c.shown);
            EXPECT_EQ(Stored("ListedW"), c.storedAfter);
            EXPECT_EQ(Stored("OtherW")[0], c.otherAfter);
        }
    }
}

// A damaged or hand-edited value never hides a column or swamps the window.
TEST_F(SheetColumnWidths, StoredValuesAreClampedWhenRead)
{
    Store("ListedW", {0, -5, 99999});
    cuiSheet& sheet = Built({"", "{}", {"{SW}a|{SW}b|{SW}c"}}, "Listed");
    EXPECT_EQ(Shown(sheet), (Widths{15, 15, StoredColumnWidths::kMaxWidth}));
    Store("ListedW", {3, 1, 650});
    StoredColumnWidths stored(*environ, "ListedW");
    EXPECT_EQ(stored.Read(0, 15), StoredColumnWidths::kMinWidth);
    EXPECT_EQ(stored.Read(1, 15), StoredColumnWidths::kMinWidth);
    EXPECT_EQ(stored.Read(2, 15), 650);
    EXPECT_EQ(stored.Read(3, 15), std::nullopt);
    Store("ListedW", {99999, 800, 0});
    EXPECT_EQ(stored.Read(0, 900), 900) << "a column whose texts need more is held at its fit";
    EXPECT_EQ(stored.Read(1, 900), 800);
    EXPECT_EQ(stored.Read(2, 900), std::nullopt) << "stored at its fit";
}

// A column whose texts need more than the widest a person may drag a column (a long
// message) keeps the width the sheet fitted it to when the sheet is built again and on
// paper; a width the person gave it is kept as it is.
TEST_F(SheetColumnWidths, AColumnFittedWiderThanTheCapKeepsItsWidthWhenBuiltAgainAndOnPaper)
{
    const std::string message(100, 'M');
    const SheetDefinition wide{"", "{(Font=,,,-16,,,)}", {"{SW}" + message + "|{SW}b"}};
    constexpr int kFit = 100 * testing_support::FixedTextMeasurer::kCharWidth + 8;
    static_assert(kFit > StoredColumnWidths::kMaxWidth);
    struct Case {
        const char* name;
        int given; // 0: left at its fit
        int kept;
    };
    const Case cases[] = {
        {"left at its fit", 0, kFit},
        {"narrowed by the person", 680, 680},
        {"narrowed below the cap", 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environ->RegDeleteKey("Display/ListedW", "colwidth");
        cuiSheet& first = Built(wide, "Listed");
        ASSERT_EQ(first.Grid().ColWidth(0), kFit);
        if (c.given)
            first.Grid().SetColWidth(0, c.given);
        DropSheet();
        EXPECT_EQ(Built(wide, "Listed").Grid().ColWidth(0), c.kept) << "built again";
        DropSheet();
        cuiSheet& paper = Make(wide, "Listed");
        paper.SetPrintTarget();
        paper.SetPrintFontMetrics(12, 96, 96); // a factor of 1
        paper.Build();
        EXPECT_EQ(paper.Grid().ColWidth(0), c.kept) << "on paper";
        DropSheet();
    }
}

TEST_F(SheetColumnWidths, TheSheetKeepsTheUsersWidthWhenItGoes)
{
    cuiSheet& sheet = Built(Definition(), "Listed");
    sheet.Grid().SetColWidth(2, 90);
    DropSheet();
    EXPECT_EQ(Stored("ListedW"), (Widths{StoredColumnWidths::kAtFit, -1, 90}));
}

// The sheet built in a retired one's place reads the widths before the retired one is
// deleted, perhaps after another language was chosen: it stores them as it is retired,
// under the language it was built in, and its deletion stores nothing over newer widths.
TEST_F(SheetColumnWidths, ARetiredSheetStoresItsWidthsAtOnceUnderItsOwnLanguage)
{
    environ->Language = 0;
    cuiSheet& sheet = Built(Definition(), "Listed");
    sheet.Grid().SetColWidth(2, 90);
    environ->Language = 1;
    sheet.Retire();
    EXPECT_EQ(Stored("ListedW"), (Widths{StoredColumnWidths::kAtFit, -1, 90}));
    EXPECT_EQ(StoredColumnWidths(*environ, "ListedW").Language(), 0);
    Store("ListedW", {40, 0, 60});
    DropSheet();
    EXPECT_EQ(Stored("ListedW"), (Widths{40, 0, 60}));
}

TEST_F(SheetColumnWidths, PrintingScalesStoredWidthsButNeverWidens)
{
    Store("ListedW", {20, 0, 200});
    cuiSheet& sheet = Make(Definition(), "Listed");
    sheet.SetPrintTarget();
    // 12 pt at 96 dpi is the definition's 16-pixel font on a 96 dpi screen at 100 %: a
    // factor of 1.
    sheet.SetPrintFontMetrics(12, 96, 96);
    sheet.Build();
    EXPECT_EQ(Shown(sheet), (Widths{20, 50, 43}));
    DropSheet();
    EXPECT_EQ(Stored("ListedW"), (Widths{20, 0, 200})); // printing writes nothing
}

TEST_F(SheetColumnWidths, RegNamesComeFromTheMainTexts)
{
    cuiSheet& sheet = Make(Definition(), "Listed");
    EXPECT_EQ(sheet.GetWidthRegName("Other"), "OtherW");
    EXPECT_EQ(sheet.GetWidthRegName("Plain"), std::nullopt);
    cmcGTex shortList;
    shortList.SetTable({"#GI_CellWidthRegList", "A:a", "no colon ends it", "B:b", "#"});
    EXPECT_EQ(StoredColumnWidths::RegNames(shortList), (std::vector<std::string>{"a"}));
}

} // namespace

// Widths fitted to another language's texts only grow to this language's fit: a column
// chosen wider stays, one that would cut the new texts grows. Widths from before the
// language was kept count as the current language's.
TEST_F(SheetColumnWidths, WidthsOfAnotherLanguageOnlyGrowToTheFit)
{
    struct Case {
        const char* name;
        int storedLanguage; // -1: none stored
        Widths shown;
    };
    const Case cases[] = {
        {"another language", 1, {36, 50, 90}},
        {"the same language", 0, {20, 50, 90}},
        {"no language kept", -1, {20, 50, 90}},
    };
    environ->Language = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("ListedW", {20, 200, 90});
        environ->RegWriteInt("Display/ListedW/colwidth", "language", -1);
        if (c.storedLanguage >= 0)
            StoredColumnWidths(*environ, "ListedW").SetLanguage(c.storedLanguage);
        cuiSheet& sheet = Built(Definition(), "Listed");
        EXPECT_EQ(Shown(sheet), c.shown);
        EXPECT_EQ(StoredColumnWidths(*environ, "ListedW").Language(), 0) << "the widths are now this language's";
        DropSheet();
    }
}

// Paper never widens a column, so it takes no widths fitted to another language's texts,
// which may be narrower than this one's: its columns keep their fitted widths.
TEST_F(SheetColumnWidths, PaperTakesNoWidthsOfAnotherLanguage)
{
    struct Case {
        const char* name;
        int storedLanguage;
        Widths shown;
    };
    const Case cases[] = {
        {"another language", 1, kFitted},
        {"the same language", 0, {20, 50, 30}},
    };
    environ->Language = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("ListedW", {20, 0, 30});
        StoredColumnWidths(*environ, "ListedW").SetLanguage(c.storedLanguage);
        cuiSheet& sheet = Make(Definition(), "Listed");
        sheet.SetPrintTarget();
        sheet.SetPrintFontMetrics(12, 96, 96); // a factor of 1, as above
        sheet.Build();
        EXPECT_EQ(Shown(sheet), c.shown);
        DropSheet();
    }
}
