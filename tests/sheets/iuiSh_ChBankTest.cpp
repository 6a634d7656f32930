#include "sheets/iuiSh_ChBank.h"

#include "cells/CellVocabulary.h"
#include "cells/OpenBankSheets.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "tests/sheets/InteractionFixture.h"

#include <gtest/gtest.h>

using testing_support::SheetDefinition;

namespace {

constexpr int kSummaryRows = 5; // four summary rows and the header
constexpr int kEndRow = kSummaryRows + 500;

// A bank sheet as the overlays write one: summary rows, a header, the bank loop over the
// channels and an explicit end row. `extra` is one more column's cell in the channel rows.
SheetDefinition BankDefinition(const std::string& extra = "")
{
    SheetDefinition d;
    d.style = "(TitleString=Bank)(FixedCols=1)(FixedRows=5)(MultiSelect=Line)(ColSizing)";
    d.basicCell = "{<-(Color=clWindow)(%CT_ChannelList.)}";
    d.cells = {
        "{(%CT_Null.Flex0)}In use|{>(%CT_Mch.CL_Bank_UsedTotal)}",
        "{(%CT_Null.Flex0)}Free|{>(%CT_Mch.CL_Bank_UsedLeft)}",
        "{(%CT_Null.Flex0)}Total|{>(%CT_Mch.CL_Mch_Bank[1])}",
        "{(%CT_Null.Flex0)}",
        "{(%CT_Null.Flex0)}No.|{(%CT_Null.Flex0)}RX|{(%CT_Null.Flex0)}Name" + std::string(extra.empty() ? "" : "|{}"),
        ":(LoopFrom)",
        "{>(%CT_Mch.CL_Mch_No[@ch0])}|{SW(%CL_ChL_FreqR[@ch0])}29 999.990|{SW(%CL_ChL_Name[@ch0])}MMMM" + extra,
        ":(LoopTo)",
        "{>(%CT_Mch.CL_Mch_No[500])}|{S>(%CT_Mch.CL_Mch_FreqR[500])}|{(%CT_Null.Flex0)}",
    };
    return d;
}

class ChBankSheet : public testing_support::InteractionFixture {
protected:
    iuiSh_ChBank& Bank(const std::string& param, const SheetDefinition& definition = BankDefinition())
    {
        iuiSh_ChBank& sheet = Make<iuiSh_ChBank>(definition, "B");
        sheet.SetParam(param);
        return sheet;
    }

    bool MultiSelectable(cuiSheet& sheet, int row) { return (sheet.GetCellSlot(1, row).Bits & kSlotMultiSelect) != 0; }
};

TEST_F(ChBankSheet, BankZeroShowsItsChannelsAndAnEndRowThatCannotBeMarked)
{
    iuiSh_ChBank& sheet = Bank("Bank 0");
    sheet.Build();
    EXPECT_EQ(sheet.BankNumber(), 0);
    EXPECT_EQ(sheet.BankSize(), 500);
    EXPECT_EQ(sheet.FirstLoopRow(), kSummaryRows);
    ASSERT_EQ(sheet.Grid().RowCount(), kSummaryRows + 500 + 1);
    EXPECT_FALSE(sheet.Rows()[kEndRow].multiSelect);
    EXPECT_TRUE(sheet.Rows()[kEndRow - 1].multiSelect);
    EXPECT_FALSE(MultiSelectable(sheet, kEndRow));
    EXPECT_TRUE(MultiSelectable(sheet, kEndRow - 1));
    EXPECT_TRUE(MultiSelectable(sheet, kSummaryRows));
    for (const int channel : {0, 1, 250, 499}) {
        EXPECT_EQ(sheet.GetCell(1, kSummaryRows + channel).Index, channel);
        EXPECT_EQ(sheet.GetCell(1, kSummaryRows + channel).Label, CL_ChL_FreqR);
    }
    EXPECT_EQ(sheet.GetCell(1, kEndRow).Label, CL_Mch_FreqR);
    EXPECT_EQ(sheet.GetCell(1, kEndRow).Index, 500);
    // The rows built in advance continue the end row's cells and cannot be marked yet.
    for (int row = kEndRow + 1; row < iuiSh_ChBank::kPrebuiltRows; ++row) {
        EXPECT_EQ(sheet.GetCell(1, row).Index, 500 + row - kEndRow);
        EXPECT_FALSE(MultiSelectable(sheet, row));
    }
}

// Paper has the channels only: the end row is for typing a new channel on screen.
TEST_F(ChBankSheet, APrintedBankKeepsItsChannelRowsAndItsTitle)
{
    table.SetTable([] {
        auto lines = BankDefinition().Lines("B");
        lines.insert(lines.end(), {"#GI_AppInd_MchSheet_Printer_Head", "Printed banks", "#"});
        return lines;
    }());
    auto sheet = std::make_unique<iuiSh_ChBank>(context, table, "B");
    sheet->SetParam("Bank 0");
    sheet->SetPrintTarget();
    sheet->Build();
    EXPECT_EQ(sheet->Grid().RowCount(), kSummaryRows + 500);
    EXPECT_EQ(sheet->GetCell(1, kEndRow - 1).Index, 499);
    EXPECT_EQ(sheet->GetCell(1, kEndRow - 1).Label, CL_ChL_FreqR);
    EXPECT_TRUE(sheet->IsPrintable());
    EXPECT_EQ(sheet->GetTitle(), "Printed banks");
}

// A sheet on paper answers the bank query of its own cells only, and the sheet on
// screen never answers for paper, whichever of the two joined the bus last.
TEST_F(ChBankSheet, APaperBankAnswersItsOwnCellsAndTheScreenAnswersTheRest)
{
    for (const bool paperFirst : {true, false}) {
        SCOPED_TRACE(paperFirst ? "paper joined first" : "paper joined last");
        table.SetTable(BankDefinition().Lines("B"));
        auto paper = std::make_unique<iuiSh_ChBank>(context, table, "B");
        paper->SetParam("Bank 1"); // another bank than the screen's, to tell the answers apart
        paper->SetPrintTarget();
        paper->Build();
        if (paperFirst)
            paper->JoinBus(host.bus);
        iuiSh_ChBank& screen = Bank("Bank 0");
        screen.Build();
        screen.Show(display, host.bus);
        if (!paperFirst)
            paper->JoinBus(host.bus);
        const int paperRows = paper->Grid().RowCount();

        const auto banks = [&](const void* asker, intptr_t onPaper) {
            std::vector<intptr_t> answered;
            for (const cmcEvAns& answer : host.bus.Query(EV_QueryCurrentBank, reinterpret_cast<intptr_t>(asker), onPaper))
                answered.push_back(answer.V1);
            return answered;
        };
        const char otherPaperSheet = 0;
        EXPECT_EQ(banks(nullptr, 0), std::vector<intptr_t>{0});
        EXPECT_EQ(banks(screen.GridToken(), 0), std::vector<intptr_t>{0});
        EXPECT_EQ(banks(paper->GridToken(), 1), std::vector<intptr_t>{1});
        EXPECT_TRUE(banks(&otherPaperSheet, 1).empty());
        // Rows come and go on screen only.
        host.bus.Send(EV_AddGridRows, 1);
        EXPECT_EQ(paper->Grid().RowCount(), paperRows);
        EXPECT_EQ(screen.Grid().RowCount(), kEndRow + 2);
        paper.reset();
        EXPECT_EQ(banks(nullptr, 0), std::vector<intptr_t>{0});
        screen.Retire();
    }
}

TEST_F(ChBankSheet, TheParameterChoosesTheBank)
{
    const struct {
        const char* param;
        int32_t bank;
        int32_t size;
        bool printable;
    } cases[] = {
        {"Bank 0", 0, 500, true},  {" Bank 0 ", 0, 500, true}, {"Bank 1", 1, 0, false},
        {"bank 0", 0, 0, false},   {"Bank", 0, 500, true},      {"Bank x", 0, 500, true},
        {"Other 0", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        iuiSh_ChBank& sheet = Bank(c.param);
        EXPECT_EQ(sheet.BankNumber(), c.bank);
        EXPECT_EQ(sheet.BankSize(), c.size);
        EXPECT_EQ(sheet.IsPrintable(), c.printable);
    }
}

TEST_F(ChBankSheet, GroupColumnsAreHiddenAndNeverEntered)
{
    iuiSh_ChBank& sheet = Bank("Bank 0", BankDefinition("|{S(%CT_Mch.CL_Grp_RxId[@ch0])}12345"));
    sheet.Build();
    EXPECT_EQ(sheet.Grid().ColWidth(3), 0);
    EXPECT_GT(sheet.Grid().ColWidth(2), 0);
    for (const int row : {kSummaryRows, kSummaryRows + 10, kEndRow - 1})
        EXPECT_FALSE(sheet.IsSelectable(3, row)) << row;
    EXPECT_TRUE(sheet.IsSelectable(2, kSummaryRows));
    // The cursor steps over the hidden column, wrapping to the next row.
    sheet.Grid().SetClientSize(400, 300);
    sheet.Show(display, host.bus);
    sheet.SetCurrentCell(2, kSummaryRows);
    sheet.MoveCursor(1, 0);
    EXPECT_NE(sheet.Current().col, 3);
}

TEST(ChBankLabels, TheBankTestsChooseTheHiddenLabels)
{
    const struct {
        int32_t label;
        bool first;
        bool second;
        bool hidden;
    } cases[] = {
        {CL_Grp_RxId, false, false, true},     {CL_Grp_BlockIdEnd, false, false, true},
        {CL_Mch_Scan, false, false, false},    {CL_Mch_Scan, false, true, true},
        {CL_Grp_RxId, true, false, false},     {CL_Mch_FreqR, true, false, true},
        {CL_Mch_FreqR, false, true, false},    {CL_ChL_FreqR, false, true, false},
        {CL_Grp_BlockIdStart, true, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iuiSh_ChBank::IsHiddenLabel(c.label, c.first, c.second), c.hidden)
            << CellLabelName(c.label) << " " << c.first << c.second;
}

// A sheet on paper tells its cells its own bank, without a bus, and a sheet of no bank
// tells them none, whatever is open on screen; a bank sheet on screen is one of the open
// bank sheets while it is shown, and its cells belong to what those show.
TEST_F(ChBankSheet, PaperTellsItsCellsTheirBankAndTheScreenSheetIsOpenWhileShown)
{
    OpenBankSheets open;
    const OpenBankSheetsService::Scoped installed(open);
    iuiSh_ChBank& screen = Bank("Bank 0");
    screen.Build();
    screen.Show(display, host.bus);
    EXPECT_EQ(open.Current(), (CellBanks{0, std::nullopt}));
    cmcCellCapsule capsule;
    screen.FillCellCapsule(1, kSummaryRows, capsule);
    EXPECT_EQ(capsule.Banks, std::nullopt);

    table.SetTable(BankDefinition().Lines("B"));
    const auto paperCapsule = [&](cuiSheet& paper) {
        paper.SetPrintTarget();
        paper.Build();
        cmcCellCapsule told;
        paper.FillCellCapsule(1, kSummaryRows, told);
        return told.Banks;
    };
    iuiSh_ChBank bankOnPaper(context, table, "B");
    bankOnPaper.SetParam("Bank 1");
    EXPECT_EQ(paperCapsule(bankOnPaper), (CellBanks{1, std::nullopt}));
    cuiSheet plainOnPaper(context, table, "B");
    EXPECT_EQ(paperCapsule(plainOnPaper), CellBanks{});
    EXPECT_EQ(open.Current(), (CellBanks{0, std::nullopt})) << "paper is never open on screen";

    screen.Retire();
    EXPECT_EQ(open.Current(), CellBanks{});
}

TEST_F(ChBankSheet, TheShownSheetAnswersItsBankAndAsksForARefresh)
{
    ListenToBus();
    iuiSh_ChBank& sheet = Bank("Bank 0");
    sheet.Build();
    sheet.Show(display, host.bus);
    EXPECT_EQ(CountEvents(EV_RefreshBankSheet), 1);
    const auto answers = host.bus.Query(EV_QueryCurrentBank);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].V1, 0);
    EXPECT_EQ(answers[0].V2, 0);
    const int repaints = display.allInvalidated;
    host.bus.Send(EV_RefreshBankSheet);
    EXPECT_EQ(display.allInvalidated, repaints + 1);
}

TEST_F(ChBankSheet, AnAddedRowAndARemovedRowRestoreTheSheet)
{
    iuiSh_ChBank& sheet = Bank("Bank 0");
    sheet.Build();
    sheet.Show(display, host.bus);
    host.bus.Send(EV_AddGridRows, 1);
    ASSERT_EQ(sheet.Grid().RowCount(), kEndRow + 2);
    EXPECT_TRUE(MultiSelectable(sheet, kEndRow));
    EXPECT_FALSE(MultiSelectable(sheet, kEndRow + 1));
    EXPECT_EQ(sheet.Grid().RowHeight(kEndRow + 1), sheet.Grid().RowHeight(kEndRow));
    EXPECT_EQ(display.geometryChanges, 1);
    host.bus.Send(EV_RemoveGridRows, 1);
    ASSERT_EQ(sheet.Grid().RowCount(), kEndRow + 1);
    EXPECT_TRUE(MultiSelectable(sheet, kEndRow - 1));
    EXPECT_FALSE(MultiSelectable(sheet, kEndRow));
}

TEST_F(ChBankSheet, RowsStopAtTheBuiltRowsAndAtTheFirstChannelRow)
{
    iuiSh_ChBank& sheet = Bank("Bank 0");
    sheet.Build();
    sheet.Show(display, host.bus);
    for (int i = 0; i < 20; ++i)
        host.bus.Send(EV_AddGridRows, 1);
    EXPECT_EQ(sheet.Grid().RowCount(), iuiSh_ChBank::kPrebuiltRows);
    for (int i = 0; i < 600; ++i)
        host.bus.Send(EV_RemoveGridRows, 1);
    // Only the end row is left below the summary rows, and the cursor stays on it.
    EXPECT_EQ(sheet.Grid().RowCount(), kSummaryRows + 1);
    EXPECT_GE(sheet.Current().row, kSummaryRows);
    EXPECT_FALSE(MultiSelectable(sheet, kSummaryRows));
    EXPECT_TRUE(MultiSelectable(sheet, kSummaryRows - 1));
}

// A definition longer than the rows built in advance gets slots for all of its rows,
// and has no row left to add.
TEST_F(ChBankSheet, ALongDefinitionBuildsWithinItsSlots)
{
    SheetDefinition d = BankDefinition();
    d.cells[5] = ":(LoopFrom 300)";
    d.cells.insert(d.cells.begin() + 7, "{>(%CT_Mch.CL_Mch_No[@ch0])}|{S(%CL_ChL_Name[@ch0])}|{}");
    iuiSh_ChBank& sheet = Bank("Bank 0", d);
    sheet.Build();
    ASSERT_EQ(sheet.Grid().RowCount(), kSummaryRows + 600 + 1);
    EXPECT_EQ(sheet.GetCell(1, kSummaryRows + 599).Label, CL_ChL_Name);
    sheet.Show(display, host.bus);
    host.bus.Send(EV_AddGridRows, 1);
    EXPECT_EQ(sheet.Grid().RowCount(), kSummaryRows + 600 + 1);
}

} // namespace
