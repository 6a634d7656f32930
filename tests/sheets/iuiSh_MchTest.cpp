#include "sheets/iuiSh_Mch.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "tests/sheets/InteractionFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using testing_support::SheetDefinition;

namespace {

// A header row, the entry loop of one row, and a last row.
SheetDefinition EntrySheet(const std::string& loop = ":(LoopFrom)")
{
    SheetDefinition d;
    d.style = "(FixedRows=1)(MultiSelect=Line)";
    d.basicCell = "{<-(Color=clWindow)}";
    d.cells = {"{(%CT_Null.Flex0)}No.|{(%CT_Null.Flex0)}Name", loop,
               "{(%CT_Null.Flex0)}|{S(%CT_NetworkList.CL_NetL_Name[@ch0])}", ":(LoopTo)"};
    return d;
}

class MchSheet : public testing_support::InteractionFixture {
protected:
    // The sheets share the model's data, as the program's sheets do.
    MchSheet() { context.model = &model; }

    // A sheet of its own table each time: a table takes its lines once.
    iuiSh_Mch& Sheet(const std::string& param, const SheetDefinition& definition = EntrySheet(),
                     const std::string& key = "S", bool print = false, const cmcCellCapsule* opener = nullptr)
    {
        made.reset();
        own = std::make_unique<cmcGTex>();
        std::vector<std::string> lines = definition.Lines(key);
        lines.insert(lines.end(), {"#GI_AppInd_RptSheet_Printer_Head", "Repeaters", "#GI_AppInd_Sheet_Title_Site",
                                   "Site", "#"});
        own->SetTable(lines);
        made = std::make_unique<iuiSh_Mch>(context, *own, key, opener);
        made->SetLanguageTable(&languages);
        made->SetParam(param);
        if (print)
            made->SetPrintTarget();
        return *made;
    }

    cmcEeprom image;
    ModelData model{image, image, host.bus};
    cmcGTex languages;
    std::unique_ptr<cmcGTex> own;
    std::unique_ptr<iuiSh_Mch> made;
};

TEST_F(MchSheet, TheParameterChoosesTheEntries)
{
    const struct {
        const char* param;
        int32_t site;
        int32_t count;
        bool override;
        int32_t table;
    } cases[] = {
        {"R 9,3", 3, 0, false, 0}, {"R 9", 0, 0, false, 0}, {"M P,5", 0, 16, true, 5},
        {"M", 0, 16, false, 0},    {"M Q,5", 0, 16, false, 0}, {"X", 0, 0, false, 0},
        {"x", 0, 0, false, 0},     {"Q", 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        iuiSh_Mch& sheet = Sheet(c.param);
        EXPECT_EQ(sheet.SiteNumber(), c.site);
        EXPECT_EQ(sheet.EntryCount(), c.count);
        EXPECT_EQ(sheet.FirstEntryIndex(), 0);
        EXPECT_EQ(sheet.MultipleTableOverride(), c.override);
        EXPECT_EQ(sheet.MultipleTable(), c.table);
    }
}

TEST_F(MchSheet, TheLetterSetsTheLoopOnScreenAndOnPaper)
{
    languages.SetTable({"#GI_Sys_Language", "English\tKTR5520_ENG.OVL", "Deutsch\tKTR5520_DEU.OVL", "#"});
    const struct {
        const char* param;
        bool print;
        int rows; // after the header
        bool endRowMarkable;
    } cases[] = {
        {"R 9,3", false, 1, false}, {"R 9,3", true, 1, true}, // an empty loop shows its row once
        {"X", false, 1, false},     {"q", false, 1, false},   {"M", false, 16, true},
        {"M", true, 16, true},      {"Y", false, 2, false},   {"C", false, 500, false},
        {"B", false, 1, false},     {"Z", false, 0, true},    {"W", false, 0, true},
        {"A", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + (c.print ? " printed" : ""));
        iuiSh_Mch& sheet = Sheet(c.param, EntrySheet(), "S", c.print);
        sheet.Build();
        ASSERT_EQ(sheet.Grid().RowCount(), 1 + c.rows);
        const int last = sheet.Grid().RowCount() - 1;
        if (c.rows > 0) {
            EXPECT_EQ((sheet.GetCellSlot(1, last).Bits & kSlotMultiSelect) != 0, c.endRowMarkable);
        }
        if (c.rows > 1) {
            EXPECT_NE(sheet.GetCellSlot(1, last - 1).Bits & kSlotMultiSelect, 0);
        }
    }
}

TEST_F(MchSheet, TheTitleFollowsTheSheetKey)
{
    const struct {
        const char* key;
        const char* param;
        const char* title;
    } cases[] = {
        {"GI_Sheet_RptSetWin", "R 9,3", "Repeaters (Site:  4)"},
        {"GI_Sheet_RptSetWin_PLUV", "R 9,11", "Repeaters (Site: 12)"},
        {"GI_Sheet_Digital_Ind_Id", "X", "Ids"},
        {"GI_Sheet_MultipleTable", "M P,5", "Ids - 6"},
        {"GI_Sheet_MultipleTable", "M", "Ids - 1"},
        {"GI_Sheet_Other", "X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SheetDefinition d = EntrySheet();
        d.style = "(TitleString=Ids)(FixedRows=1)";
        iuiSh_Mch& sheet = Sheet(c.param, d, c.key);
        sheet.Build();
        EXPECT_EQ(sheet.GetTitle(), c.title);
    }
}

// The multiple table an "M P,<table>" sheet chose is the model's: it outlives the sheet,
// other kinds leave it alone, and the next multiple-table sheet without a choice clears
// it (the model's own table shows then).
TEST_F(MchSheet, TheChosenMultipleTableStaysInTheModelAcrossSheets)
{
    const auto title = [this](const char* param) {
        SheetDefinition d = EntrySheet();
        d.style = "(TitleString=Tables)(FixedRows=1)";
        iuiSh_Mch& sheet = Sheet(param, d, "GI_Sheet_MultipleTable");
        sheet.Build();
        return sheet.GetTitle();
    };
    model.MultipleTableNumber = 2;
    EXPECT_EQ(title("M P,5"), "Tables - 6");
    made.reset();
    EXPECT_TRUE(model.MultipleTableOverride);
    EXPECT_EQ(model.OverrideTable, 5);
    Sheet("R 9,3");
    Sheet("X");
    EXPECT_TRUE(model.MultipleTableOverride) << "only a multiple-table sheet chooses";
    EXPECT_EQ(title("M"), "Tables - 3");
    EXPECT_FALSE(model.MultipleTableOverride);
}

// A site sheet takes its site from the print job while one runs (position less the
// first base that is not 0, unless the parameters are fixed), from the cell it was
// opened from otherwise; a site in the parameter wins over both.
TEST_F(MchSheet, ASiteSheetForPaperTakesTheSiteTheJobStandsAt)
{
    cmcCellObj cell;
    cell.Index = 6;
    cmcCellCapsule opener;
    opener.Cell = &cell;
    const struct {
        const char* name;
        bool printing;
        bool fixed;
        int32_t position;
        std::array<int32_t, 2> bases;
        const char* param;
        int32_t site;
    } cases[] = {
        {"the first base", true, false, 7, {3, 5}, "R 9,", 4},
        {"the second base when the first is 0", true, false, 7, {0, 5}, "R 9,", 2},
        {"both bases 0", true, false, 7, {0, 0}, "R 9,", 0},
        {"a position before the base", true, false, 2, {3, 0}, "R 9,", 0},
        {"fixed parameters", true, true, 7, {3, 5}, "R 9,", 0},
        {"the parameter's site", true, false, 7, {3, 5}, "R 9,1", 1},
        {"no print job: the opening cell", false, false, 7, {3, 5}, "R 9,", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.PrintFlag = c.printing;
        model.FixedParamFlag = c.fixed;
        model.PrintPosition = c.position;
        model.PrintBases = c.bases;
        iuiSh_Mch& sheet = Sheet(c.param, EntrySheet(), "GI_Sheet_RptSetWin", c.printing, &opener);
        sheet.Build();
        EXPECT_EQ(sheet.SiteNumber(), c.site);
    }
}

TEST_F(MchSheet, OnlyPrintLinesShowOnPaperOnly)
{
    SheetDefinition d = EntrySheet();
    d.cells.insert(d.cells.begin() + 1, {":(Only_Print 2)", "{(%CT_Null.Flex0)}P1", "{(%CT_Null.Flex0)}P2"});
    Sheet("M", d).Build();
    EXPECT_EQ(made->Grid().RowCount(), 1 + 16);
    Sheet("M", d, "S", true).Build();
    EXPECT_EQ(made->Grid().RowCount(), 3 + 16);
}

TEST_F(MchSheet, RowsComeAndGoAtTheEndAndTheCursorKeepsItsEntry)
{
    SheetDefinition d = EntrySheet(":(LoopFrom 10)"); // ten rows, the last of them the end row
    iuiSh_Mch& sheet = Sheet("X", d);
    sheet.Build();
    sheet.Show(display, host.bus);
    ASSERT_EQ(sheet.Grid().RowCount(), 11);
    // Answers for its site and entries.
    const auto bank = host.bus.Query(EV_QueryCurrentBank);
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank[0].V2, 0);
    EXPECT_EQ(host.bus.Query(EV_QueryCurrentSite).size(), 1u);

    host.bus.Send(EV_AddGridRows, 0); // a count of 0 adds one row
    EXPECT_EQ(sheet.Grid().RowCount(), 12);
    host.bus.Send(EV_AddGridRows, 3);
    EXPECT_EQ(sheet.Grid().RowCount(), 15);

    sheet.SetCurrentCell(1, 5); // index 4
    host.bus.Send(EV_RemoveGridRows, 1);
    EXPECT_EQ(sheet.Grid().RowCount(), 14);
    EXPECT_EQ(sheet.Current().row, 4);

    sheet.SetCurrentCell(1, 12); // index 11, among the three rows that go
    host.bus.Send(EV_RemoveGridRows, 3);
    EXPECT_EQ(sheet.Grid().RowCount(), 11);
    // Row 10 is the end row now, and the cursor is on it.
    EXPECT_EQ(sheet.Current().row, 10);
    EXPECT_EQ(sheet.GetCell(1, 10).Index, 9);

    for (int i = 0; i < 20; ++i)
        host.bus.Send(EV_RemoveGridRows, 1);
    EXPECT_EQ(sheet.Grid().RowCount(), 2); // the header and the end row
    EXPECT_GE(sheet.Current().row, 1);
}

// Event 36 retitles a shown site sheet that has a title: its site and the channels left
// for sites (none can be found in this model), in yellow. Other sheets keep their titles.
TEST_F(MchSheet, ARefreshRetitlesAShownSiteSheet)
{
    const struct {
        const char* param;
        const char* style;
        std::string title; // empty: not retitled
    } cases[] = {
        {"R 9,3", "(TitleString=Repeater sites)(FixedRows=1)", " Repeater sites - Site:  4  (Left CH -   -1)"},
        {"R 9", "(TitleString=Sites)(FixedRows=1)", " Sites - Site:  1  (Left CH -   -1)"},
        {"R 9,3", "(FixedRows=1)", ""},
        {"X", "(TitleString=Ids)(FixedRows=1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + c.style);
        SheetDefinition d = EntrySheet();
        d.style = c.style;
        iuiSh_Mch& sheet = Sheet(c.param, d);
        sheet.Build();
        sheet.Show(display, host.bus);
        display.titleLabel = {};
        host.bus.Send(EV_RefreshBankSheet);
        EXPECT_EQ(display.titleLabel.first, c.title);
        EXPECT_EQ(display.titleLabel.second, c.title.empty() ? 0u : 65535u);
    }
}

TEST_F(MchSheet, ADefinitionLongerThanTheBuiltRowsBuildsWithinItsSlots)
{
    iuiSh_Mch& sheet = Sheet("X", EntrySheet(":(LoopFrom 1200)"));
    sheet.Build();
    ASSERT_EQ(sheet.Grid().RowCount(), 1201);
    EXPECT_EQ(sheet.GetCell(1, 1200).Index, 1199);
    sheet.Show(display, host.bus);
    host.bus.Send(EV_AddGridRows, 1);
    EXPECT_EQ(sheet.Grid().RowCount(), 1201);
}

} // namespace
