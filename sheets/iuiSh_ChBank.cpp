#include "sheets/iuiSh_ChBank.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListBanks.h"
#include "sheets/SheetOptions.h"
#include "sheets/cmcScrBlock.h"

#include <algorithm>
#include <array>

namespace {

// The group columns: no bank of this kind keeps group records.
constexpr std::array kGroupLabels = {CL_Grp_RxId,      CL_Grp_TxId,          CL_Grp_TxInh,        CL_Grp_HomeRptCh,
                                     CL_Grp_PhonePriv, CL_Grp_BlockIdEnable, CL_Grp_BlockIdStart, CL_Grp_BlockIdEnd};
// A bank without channel settings of its own.
constexpr std::array kFirstTestLabels = {
    CL_Mch_FreqR,         CL_Mch_FreqT,        CL_Mch_TxInh,       CL_Mch_Nar,       CL_Mch_CTone_R,
    CL_Mch_CTone_T,       CL_Mch_PwrSave,      CL_Mch_RfPo,        CL_Mch_Lockout,   CL_Mch_Sql_Tight,
    CL_Mch_Log_Pmr,       CL_Mch_Dig_Sig,      CL_Mch_RxNac,       CL_Mch_TxNac,     CL_Mch_Unit_Hex,
    CL_Mch_Unit_Dec,      CL_Mch_TG_List,      CL_Mch_Fast_Mute,   CL_Mch_SQL_Type,  CL_Mch_Encryption_No,
    CL_Grp_BlockIdEnable, CL_Grp_BlockIdStart, CL_Grp_BlockIdEnd};
// A bank without scanning and scrambling, on top of the group columns.
constexpr std::array kSecondTestLabels = {CL_Mch_RfPo,      CL_Mch_Scan,         CL_Mch_AutoChScan, CL_Mch_Scan_Inc,
                                          CL_Mch_Scan_List, CL_Mch_Scan_ListSel, CL_Mch_Scrm_On,    CL_Mch_Scrm_Type,
                                          CL_Mch_Scrm_Code, CL_Mch_RxCNoDtmf,    CL_Mch_Scan_Tavx,  CL_Mch_Fast_Mute,
                                          CL_Mch_Encryption_No};

template <size_t N>
bool Lists(const std::array<CellLabel, N>& labels, int32_t label)
{
    return std::ranges::find(labels, label) != labels.end();
}

// This model has only the second of the two bank tests; the first never holds.
constexpr bool kFirstBankTest = false;

} // namespace

iuiSh_ChBank::iuiSh_ChBank(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener,
                           int32_t initialLabel, int32_t initialIndex)
    : cuiSheet(context, table, std::move(key), opener, initialLabel, initialIndex)
{
    ReserveRows(kPrebuiltRows);
}

bool iuiSh_ChBank::IsHiddenLabel(int32_t label, bool firstTest, bool secondTest)
{
    if (firstTest)
        return Lists(kFirstTestLabels, label);
    return Lists(kGroupLabels, label) || (secondTest && Lists(kSecondTestLabels, label));
}

// "Bank" alone keeps the bank number but takes its range again; a number that does
// not parse keeps the bank as it was.
const std::string& iuiSh_ChBank::SetParam(std::string param)
{
    const std::string& stored = cuiSheet::SetParam(std::move(param));
    const cmcScrBlock block(stored);
    if (block.Keyword() != "Bank")
        return stored;
    if (const std::optional<int32_t> number = LeadingDecimal(block.Arg(0)))
        bank_ = *number;
    firstIndex_ = GetBankFirstIndex(bank_);
    bankSize_ = GetBankSize(bank_);
    return stored;
}

void iuiSh_ChBank::ApplyLoopOption(std::string_view directive)
{
    // The end row, the line after the channels, is for typing a new channel: paper
    // has the channels only.
    if (directive.starts_with("LoopTo") && IsPrinting() && firstLoopRow_ >= 0) {
        cuiSheet::ApplyLoopOption(directive);
        RowTable().SkipLines(1);
        return;
    }
    // "LoopFrom" with a count keeps the base's meaning.
    if (!directive.starts_with("LoopFrom") || directive.find(' ') != std::string_view::npos) {
        cuiSheet::ApplyLoopOption(directive);
        return;
    }
    SheetRowTable& rows = RowTable();
    if (firstLoopRow_ < 0)
        firstLoopRow_ = rows.RowCount();
    rows.StartLoop(bankSize_);
    // The row after the channels is the end row, wherever the loop starts.
    endRow_ = IsPrinting() ? -1 : firstLoopRow_ + bankSize_;
}

// Rows keep the flag they may be marked with; only the end row loses it. The select
// directives of the definition do not apply to a bank.
void iuiSh_ChBank::AssignCells(const std::string& cellsKey)
{
    cuiSheet::AssignCells(cellsKey);
    SheetRowTable& rows = RowTable();
    for (int r = 0; r < rows.RowCount(); ++r)
        rows.SetMultiSelect(r, r != endRow_);
}

void iuiSh_ChBank::LoadCells()
{
    cuiSheet::LoadCells();
    // Rows added later show the channels that follow.
    FillReservedRows();
}

void iuiSh_ChBank::FitCellSizes(const std::string& cellsKey)
{
    cuiSheet::FitCellSizes(cellsKey);
    HideUnusedColumns();
}

void iuiSh_ChBank::HideUnusedColumns()
{
    const bool secondTest = IsBankStubC(bank_) != 0;
    for (int col = 0; col < Grid().ColCount(); ++col) {
        for (int row = 0; row < Grid().RowCount(); ++row) {
            if (IsHiddenLabel(GetCell(col, row).Label, kFirstBankTest, secondTest)) {
                Grid().SetColWidth(col, 0);
                break;
            }
        }
    }
    LockHiddenColumns();
}

void iuiSh_ChBank::SetBankRow(int row)
{
    if (row == firstLoopRow_)
        ChannelVars()[0] = firstIndex_;
}

std::string iuiSh_ChBank::GetTitle() const
{
    return Table().GetLine("GI_AppInd_MchSheet_Printer_Head", 0);
}

bool iuiSh_ChBank::IsPrintable() const { return cuiSheet::IsPrintable() && bankSize_ > 0; }

int iuiSh_ChBank::FirstDataRow() const { return firstLoopRow_ >= 0 ? firstLoopRow_ : Grid().FixedRows(); }

bool iuiSh_ChBank::OnKindEvent(const cmcEvent& event)
{
    switch (event.Id) {
    case EV_QueryCurrentBank:
        if (Bus() && AnswersQuery(event))
            Bus()->Answer(bank_, firstIndex_);
        return true;
    case EV_RefreshBankSheet:
        if (ShownDisplay())
            ShownDisplay()->InvalidateAll();
        return true;
    // One row per event, whatever its count.
    case EV_AddGridRows: AddReservedRow(); return true;
    case EV_RemoveGridRows: DropLastRow(FirstDataRow()); return true;
    default: return false;
    }
}

void iuiSh_ChBank::OnShown()
{
    if (Bus())
        Bus()->Send(EV_RefreshBankSheet);
}
