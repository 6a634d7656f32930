/*
 * Tests how a cuiSheet is built from a text-table definition. SheetDefinition turns a style line,
 * a default-cell line and the cell lines into table lines under a key, a cmcGTex holds those
 * lines, and Build reads them. Table-driven cases check loop and skip directives, select state,
 * fatal definitions, sizes from W and H cells, default fonts, cell models, slot bounds, the kind's
 * virtual build steps, the starting cursor and auto-fit. Several tests make a fresh table and
 * sheet on each pass of their case loop, so nothing carries over from one case to the next.
 */
#include "foundation/CellIds.h"
#include "tests/sheets/SheetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::SheetDefinition;

// Gives the tests the fixture's context, table, environ and measurer, and its Built and Make
// helpers.
class SheetBuild : public testing_support::SheetFixture {};

// A cell of label Flex0 whose index is the channel variable ch0, with a text.
std::string Cell(const std::string& text, const std::string& format = "") { return "{" + format + "(%CT_Null.Flex0[@ch0])}" + text; }

TEST_F(SheetBuild, DirectivesAndLoopsTable)
{
    struct Case {
        const char* name;
        std::string style;
        std::vector<std::string> cells;
        std::vector<SheetRow> rows;
        std::vector<int32_t> indexes; // of column 0, row by row
    };
    // Used as a cell format, this raises ch0 before the cell's index is read. In the multi-line
    // case the first pass gives a=0 and b=1, and the second pass gives a=1 and b=2.
    const std::string bump = "(@ch0++)";
    const Case cases[] = {
        {"one-line loop copies the row above, index + 1", "",
         {":(LoopFrom 3)", Cell("A"), ":(LoopTo)"}, {{1, true}, {1, true}, {1, true}}, {0, 1, 2}},
        {"a multi-line body is parsed again", "",
         {":(LoopFrom 2)", Cell("a"), Cell("b", bump), ":(End)"},
         {{1, true}, {2, true}, {1, true}, {2, true}}, {0, 1, 1, 2}},
        {"Never hides directive lines too", "",
         {Cell("A"), ":(Never 2)", ":(LoopFrom 5)", Cell("B"), Cell("C")}, {{0, true}, {4, true}}, {0, 0}},
        {"Only_Mob lines never show", "", {Cell("A"), ":(Only_Mob 1)", Cell("B"), Cell("C")},
         {{0, true}, {3, true}}, {0, 0}},
        {"Only_Handy lines always show", "", {Cell("A"), ":(Only_Handy 1)", Cell("B")},
         {{0, true}, {2, true}}, {0, 0}},
        {"a skip without a number is ignored", "", {":(Never)", Cell("A")}, {{1, true}}, {0}},
        {"an empty list loop shows once and leaves the next loop alone", "",
         {":(Ind List)", Cell("A"), ":(End)", ":(LoopFrom 2)", Cell("B"), ":(LoopTo)"},
         {{1, true}, {4, true}, {4, true}}, {0, 0, 1}},
        {"LoopFrom 0 shows the body once", "", {":(LoopFrom 0)", Cell("A"), ":(LoopTo)"}, {{1, true}}, {0}},
        {"select state follows the directives", "(MultiSelect=Line)",
         {Cell("A"), ":(SelectOFF)", Cell("B"), ":(SelectON)", Cell("C")},
         {{0, true}, {2, false}, {4, true}}, {0, 0, 0}},
        {"select state without MultiSelect", "", {":(SelectOFF)", Cell("A"), ":(SelectON)", Cell("B")},
         {{1, false}, {3, true}}, {0, 0}},
        {"loop copies take the select state at the loop's end", "(MultiSelect=Cell)",
         {":(LoopFrom 2)", Cell("A"), ":(SelectOFF)(LoopTo)"}, {{1, true}, {1, false}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table on each pass keeps one case's lines out of the next.
        cmcGTex own;
        own.SetTable(SheetDefinition{c.style, "{}", c.cells}.Lines("S"));
        cuiSheet sheet(context, own, "S");
        sheet.Build();
        EXPECT_EQ(sheet.Rows(), c.rows);
        // ASSERT rather than EXPECT, so the loop below cannot read past c.indexes.
        ASSERT_EQ(sheet.Grid().RowCount(), static_cast<int>(c.rows.size()));
        // A slot carries the multi-select bit only when the style allows multi-select and its
        // row's select state was on. Rows of the case without MultiSelect therefore expect no bit,
        // whatever their state.
        const bool multi = sheet.Style().MultiSelect != kMultiSelectNone;
        for (int r = 0; r < sheet.Grid().RowCount(); ++r) {
            EXPECT_EQ(sheet.GetCell(0, r).Index, c.indexes[r]) << "row " << r;
            EXPECT_EQ((sheet.GetCellSlot(0, r).Bits & kSlotMultiSelect) != 0, multi && c.rows[r].multiSelect)
                << "row " << r;
        }
    }
}

TEST_F(SheetBuild, DefinitionsThatAreNoSheetAreFatal)
{
    struct Case {
        std::vector<std::string> cells;
        const char* fragment;
    };
    // A definition with only a directive, or with an empty row, has no cells to assign. Loops that
    // are too large fail with a message naming S_Cells, the second one with a two-line body
    // repeated 5001 times.
    const Case cases[] = {
        {{":(SelectON)"}, "Illegal Cell assign"},
        {{""}, "Illegal Cell assign"}, // a row without cells
        {{":(LoopFrom 1000000)", "a", ":(LoopTo)"}, "S_Cells"},
        {{":(LoopFrom 5001)", "a", "b", ":(LoopTo)"}, "S_Cells"},
    };
    for (const Case& c : cases) {
        cmcGTex own;
        own.SetTable(SheetDefinition{"", "{}", c.cells}.Lines("S"));
        cuiSheet sheet(context, own, "S");
        EXPECT_FATAL(sheet.Build(), c.fragment);
    }
}

TEST_F(SheetBuild, SizesFollowTheWidthAndHeightCells)
{
    // {W} cells set column widths, {H} cells set row heights, and {S} cells are selectable. Row 1
    // has no H cell, so its height is one unit. With FixedRows=1, row 1 is the first row that can
    // be selected.
    cuiSheet& sheet = Built({"(FixedRows=1)", "{}",
                             {"{W}Name|{H}x|{W}Long name\\nX", "{S}a|b|{S}c", ":(LoopFrom 2)", "{H}y|{S}z", ":(LoopTo)"}});
    EXPECT_EQ(sheet.Grid().ColWidth(0), 36); // 4 x 7 + 8
    EXPECT_EQ(sheet.Grid().ColWidth(1), 1);  // no W cell: one unit
    EXPECT_EQ(sheet.Grid().ColWidth(2), 71); // the widest line: 9 x 7 + 8
    EXPECT_EQ(sheet.Grid().RowHeight(0), 15); // 13 + 2
    EXPECT_EQ(sheet.Grid().RowHeight(1), 1);
    EXPECT_EQ(sheet.Grid().RowHeight(2), 15);
    EXPECT_EQ(sheet.Grid().RowHeight(3), 15); // a copied row takes the height above
    EXPECT_EQ(sheet.FirstSelectableCol(), 0);
    EXPECT_EQ(sheet.FirstSelectableRow(), 1);
}

TEST_F(SheetBuild, TwoLineHeaderIsMeasuredOnBothLines)
{
    // The escaped \n splits the text into two lines. The width comes from the longer line,
    // "frequency" with 9 characters, and the height comes from two text lines.
    cuiSheet& sheet = Built({"", "{}", {"{WH}RX\\nfrequency"}});
    EXPECT_EQ(sheet.Grid().ColWidth(0), 9 * 7 + 8);
    EXPECT_EQ(sheet.Grid().RowHeight(0), 2 * 13 + 2);
}

TEST_F(SheetBuild, DefaultCellFontTable)
{
    struct Case {
        int percentage;
        std::optional<int> fixedHeight;
        int expected;
    };
    // The default font height -12 is scaled by FontSizePercentage, so 150 % gives -18. A height
    // set on the sheet replaces the scaled one.
    const Case cases[] = {{100, std::nullopt, -12}, {150, std::nullopt, -18}, {150, -20, -20}};
    for (const Case& c : cases) {
        // Set before the sheet is made, so the build reads it.
        environ->FontSizePercentage = c.percentage;
        cmcGTex own;
        own.SetTable(SheetDefinition{"", "{(Font=,,,-12,,,)}", {"{W}a"}}.Lines("S"));
        cuiSheet sheet(context, own, "S");
        // Must come before Build, which picks the font.
        if (c.fixedHeight)
            sheet.SetFontHeight(*c.fixedHeight);
        sheet.Build();
        ASSERT_TRUE(sheet.DefaultCell().Font);
        EXPECT_EQ(sheet.DefaultCell().Font->height, c.expected) << c.percentage;
        // The cell's parent is the default cell, which is where it gets its font.
        ASSERT_TRUE(sheet.GetCell(0, 0).Parent);
        EXPECT_EQ(sheet.GetCell(0, 0).Parent, &sheet.DefaultCell());
    }
}

TEST_F(SheetBuild, CellModelsComeFromTheSheetsOwnTable)
{
    SheetDefinition definition{"", "{($Basic)}", {"{($Tick)}a"}};
    std::vector<std::string> lines = definition.Lines("S");
    // "$Basic" in the default cell and "$Tick" in the cell refer to these #CellModel_ sections.
    // Tick's "SW(Flag3=1)" makes the cell selectable and sets flag 3. The final "#" closes the
    // last section.
    for (const char* line : {"#CellModel_Basic", "(Color=clBtnFace)", "#CellModel_Tick", "SW(Flag3=1)"})
        lines.emplace_back(line);
    lines.emplace_back("#");
    // The lines go into the fixture's table, the one the sheet is given.
    table.SetTable(std::move(lines));
    cuiSheet sheet(context, table, "S"); // no main texts are installed: a lookup there would abort
    sheet.Build();
    EXPECT_EQ(sheet.DefaultCell().Color, clBtnFace);
    EXPECT_EQ(sheet.GetCell(0, 0).Color, clBtnFace); // from its parent
    EXPECT_TRUE(sheet.IsSelectable(0, 0));
    EXPECT_TRUE(sheet.GetCell(0, 0).Flag(3));
}

// A kind that keeps room for rows it adds while it runs.
class ReservingSheet : public cuiSheet {
public:
    // Five rows of slot room exist before Build, so slots past the three built rows can still be
    // reached up to row 4.
    ReservingSheet(const SheetContext& context, cmcGTex& table, std::string key) : cuiSheet(context, table, std::move(key))
    {
        ReserveRows(5);
    }
};

TEST_F(SheetBuild, SlotsOutsideTheGridAreFatal)
{
    // Make builds nothing yet, so no slots exist before Build.
    cuiSheet& sheet = Make({"", "{}", {"a|b", "c"}});
    EXPECT_FATAL(sheet.GetCellSlot(0, 0), "Illegal Cell selection"); // before the build
    sheet.Build();
    EXPECT_EQ(sheet.GetCell(1, 1).Label, kLabelNone); // a slot no cell filled keeps the empty cell
    // Each pair lies one step outside the 2 x 2 grid, on each of its four sides.
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{2, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_FATAL(sheet.GetCellSlot(col, row), "Illegal Cell selection");
}

// Unlike the faults of the text tables, the builder's are boxed under the application's
// title.
TEST_F(SheetBuild, BuilderFaultsAreTitledWithTheApplicationsTitle)
{
    // The title comes from the GI_Sys_AppTitle entry of the texts installed for this scope.
    cmcGTex appTexts;
    appTexts.SetTable({"#GI_Sys_AppTitle", "R5520 Programmer", "#"});
    GTexService::Scoped installed(appTexts);
    // An empty row makes Build fail with "Illegal Cell assign".
    cuiSheet& empty = Make({"", "{}", {""}});
    const std::vector<std::pair<std::string, std::function<void()>>> faults = {
        {"Illegal Cell selection", [&] { empty.GetCellSlot(0, 0); }}, // before the build
        {"Illegal Cell assign", [&] { empty.Build(); }},
    };
    for (const auto& [text, fault] : faults) {
        // While the catcher lives, a fatal error arrives as a thrown FatalError carrying its text
        // and caption. If the fault returns normally, ADD_FAILURE reports it.
        testing_support::FatalCatcher catcher;
        try {
            fault();
            ADD_FAILURE() << "no fatal error: " << text;
        } catch (const testing_support::FatalError& e) {
            EXPECT_EQ(std::string(e.what()), text);
            EXPECT_EQ(e.caption, "R5520 Programmer");
        }
    }
}

TEST_F(SheetBuild, SlotsPastAKindsCapacityAreFatal)
{
    ReservingSheet& sheet = Built<ReservingSheet>({"", "{}", {"a", "b", "c"}});
    EXPECT_EQ(sheet.Grid().RowCount(), 3);
    // Row 4 is past RowCount 3 but inside the reserve of 5. Row 5 is the first row beyond it.
    sheet.GetCellSlot(0, 4).Bits = kSlotMarked; // within the reserve
    EXPECT_FATAL(sheet.GetCellSlot(0, 5), "Illegal Cell selection");
}

// The build of a long one-line list parses and measures the definition's cells once and
// asks the cell procedure nothing.
TEST_F(SheetBuild, LongLoopCostsOneParseOfItsLine)
{
    cuiSheet& sheet = Make({"(FixedRows=1)", "{}",
                            {"{WH}No.|{W}Name", ":(LoopFrom 500)", "{W(@ch1++)}1|{SW(%CT_Null.Flex0[@ch0])}x", ":(LoopTo)"}});
    int procedureCalls = 0;
    // Counts every call to the cell procedure; the build must make none.
    sheet.SetNotify([&](cmcCellCapsule&, CellNotify) { return ++procedureCalls, CellAnswer::None; });
    sheet.Build();
    ASSERT_EQ(sheet.Grid().RowCount(), 501);
    // The body's first cell raises ch1. A value of 1 shows its line was parsed once, not once for
    // each of the 500 copies.
    EXPECT_EQ(sheet.ChannelVars()[1], 1);  // the body's line was parsed once
    EXPECT_EQ(measurer.widthCalls, 4);     // one per W or H cell of the definition
    EXPECT_EQ(procedureCalls, 0);
    // Row 500 is the last copy. ch0 starts at 0 on row 1 and each copy adds one, so its index is
    // 499.
    EXPECT_EQ(sheet.GetCell(1, 500).Index, 499);
    EXPECT_EQ(sheet.GetCell(1, 500).Text(), "x");
}

// Records what the build asked of it, to show that every step is a virtual call.
class RecordingSheet : public cuiSheet {
public:
    using cuiSheet::cuiSheet;

    // Notes the kind's own option, then passes it on so the standard options still apply.
    void ApplyStyleOption(std::string_view option) override
    {
        if (option == "Mine")
            mineSeen = true;
        cuiSheet::ApplyStyleOption(option);
    }
    void ApplyLoopOption(std::string_view directive) override
    {
        // The kind takes Only_Print itself and skips the next line, so "hidden" builds no row.
        if (directive.starts_with("Only_Print"))
            RowTable().SkipLines(1);
        else
            cuiSheet::ApplyLoopOption(directive);
    }
    // Called once for each built row.
    void SetBankRow(int row) override { bankRows.push_back(row); }
    // Called once for each laid-out cell, loop copies included.
    void OnLayoutCell(int col, int row) override { cells.emplace_back(col, row); }
    void LoadColumnWidths() override { ++widthLoads; }

    bool mineSeen = false;
    std::vector<int> bankRows;
    std::vector<std::pair<int, int>> cells;
    int widthLoads = 0;
};

TEST_F(SheetBuild, TheBuildCallsTheKindsOverrides)
{
    RecordingSheet& sheet =
        Built<RecordingSheet>({"(Mine)(FixedRows=1)", "{}", {"a|b", ":(Only_Print)", "hidden", ":(LoopFrom 2)", "c", ":(LoopTo)"}});
    EXPECT_TRUE(sheet.mineSeen);
    EXPECT_EQ(sheet.Grid().FixedRows(), 1);
    // Row 0 is a|b, and rows 1 and 2 are the two copies of "c". The hidden line added none.
    EXPECT_EQ(sheet.bankRows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sheet.cells, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(sheet.widthLoads, 1);
}

TEST_F(SheetBuild, CursorStartsOnTheFirstSelectableCell)
{
    // FixedRows=1 and FixedCols=1 rule out row 0 and column 0. The first S cell in row order after
    // them is "c" at (2, 1).
    cuiSheet& sheet = Built({"(FixedRows=1)(FixedCols=1)", "{}", {"h|h|h", "1|b|{S}c", "2|{S}d|{S}e"}});
    EXPECT_EQ(sheet.Grid().Col(), 2);
    EXPECT_EQ(sheet.Grid().Row(), 1);
}

TEST_F(SheetBuild, InitialPositionTable)
{
    struct Case {
        const char* name;
        int col, row, leftCol, topRow;
        int32_t label, index;
        int expectCol, expectRow, expectTop;
    };
    // Ten rows of height 15 under one fixed row; the client shows the fixed row and 3 more.
    const Case cases[] = {
        {"remembered cell", 1, 7, -1, 5, 0, 0, 1, 7, 5},
        {"remembered top row past the end comes back up", 1, 9, -1, 9, 0, 0, 1, 9, 8},
        {"a position outside the grid is dropped", 1, 12, -1, 5, 0, 0, 1, 1, 1},
        {"a cell that is not selectable is dropped", 0, 4, -1, -1, 0, 0, 1, 1, 1},
        {"the named cell when no position", -1, -1, -1, -1, Flex0, 6, 1, 7, 5},
    };
    std::vector<std::string> cells{"{H}head|{H}head"};
    cells.push_back(":(LoopFrom 10)");
    cells.push_back("{H}n|{SH(%CT_Null.Flex0[@ch0])}v");
    cells.push_back(":(LoopTo)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmcGTex own;
        own.SetTable(SheetDefinition{"(FixedRows=1)", "{}", cells}.Lines("S"));
        // The last two arguments name the label and index of the cell to find when no position is
        // given.
        cuiSheet sheet(context, own, "S", nullptr, c.label, c.index);
        sheet.Grid().SetClientSize(200, 60);
        // Must come before Build, which places the cursor.
        sheet.SetInitialPosition(c.col, c.row, c.leftCol, c.topRow);
        sheet.Build();
        EXPECT_EQ(sheet.Grid().Col(), c.expectCol);
        EXPECT_EQ(sheet.Grid().Row(), c.expectRow);
        EXPECT_EQ(sheet.Grid().TopRow(), c.expectTop);
    }
}

TEST_F(SheetBuild, AutoFitColumnMeasuresHeadersAndDisplayTexts)
{
    // The {+} header of column 1 does not measure column 0's "Frequency", as the comment below
    // says.
    cuiSheet& sheet = Built({"(FixedRows=1)", "{}", {"Frequency|{+}Wide header", "a|b", "c|d", "e|f"}});
    int row = 0;
    // The procedure is asked quietly and with no canvas, once per data row. Row 2 answers an empty
    // text.
    sheet.SetNotify([&](cmcCellCapsule& capsule, CellNotify notify) {
        EXPECT_EQ(notify, CellNotify::Quiet);
        EXPECT_EQ(capsule.Canvas, nullptr);
        capsule.DisplayText = ++row == 2 ? "" : std::string(static_cast<size_t>(row), 'x');
        return CellAnswer::None;
    });
    sheet.AutoFitColumn(1);
    EXPECT_EQ(row, 3); // the data rows only
    EXPECT_EQ(sheet.Grid().ColWidth(1), 11 * 7 + 8); // its own header is the widest
    // Reset so the same display texts come back for column 0.
    row = 0;
    sheet.AutoFitColumn(0);
    // "Frequency" runs on into column 1, so the widest display text decides.
    EXPECT_EQ(sheet.Grid().ColWidth(0), 3 * 7 + 8);
}

} // namespace
