#include "sheets/iuiSh_Mch.h"

#include "foundation/EventIds.h"
#include "foundation/OverlayFiles.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "cells/CellModelStubs.h"
#include "image/ListBanks.h"
#include "image/ModelData.h"
#include "sheets/SheetOptions.h"
#include "sheets/cmcScrBlock.h"

#include <algorithm>

namespace {

// This model keeps no entries in the digital id lists (kinds 16 and 17).
constexpr int32_t kDigitalIdEntries = 0;

// The channels the repeater sites may take, and the colour of a site sheet's title.
constexpr int32_t kSiteChannelRoom = 20;
constexpr uint32_t kSiteTitleColour = 65535; // yellow

constexpr std::string_view kSiteSheets[] = {"GI_Sheet_RptSetWin", "GI_Sheet_RptSetWin_PLUV"};
constexpr std::string_view kIdSheets[] = {"GI_Sheet_Digital_Ind_Id", "GI_Sheet_Digital_Grp_Id",
                                          "GI_Sheet_PLUV_Ind_Id", "GI_Sheet_PLUV_Grp_Id"};
constexpr std::string_view kMultipleTableSheet = "GI_Sheet_MultipleTable";

// The number right-aligned in `width` places, as "%3d" would print it.
std::string RightAligned(int32_t number, size_t width)
{
    std::string text = std::to_string(number);
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

template <size_t N>
bool Names(const std::string_view (&keys)[N], std::string_view key)
{
    return std::ranges::find(keys, key) != std::end(keys);
}

} // namespace

iuiSh_Mch::iuiSh_Mch(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener,
                     int32_t initialLabel, int32_t initialIndex)
    : cuiSheet(context, table, std::move(key), opener, initialLabel, initialIndex)
{
    ReserveRows(kPrebuiltRows);
    // A site sheet built for a print job shows the site the job stands at; one opened
    // from a cell shows the site of the cell's index.
    if (const ModelData* model = Context().model; model && model->PrintFlag) {
        if (const std::optional<int32_t> site = model->PrintSite())
            site_ = *site;
    } else if (opener && opener->Cell) {
        site_ = opener->Cell->Index;
    }
}

const std::string& iuiSh_Mch::SetParam(std::string param)
{
    const std::string& stored = cuiSheet::SetParam(std::move(param));
    const cmcScrBlock block(stored);
    switch (Kind()) {
    case 'R':
        if (const std::optional<int32_t> site = LeadingDecimal(block.Arg(1)))
            site_ = *site;
        firstEntry_ = GetBank2FirstIndex(site_);
        entryCount_ = GetBank2Size(site_);
        break;
    case 'X':
    case 'Q':
        firstEntry_ = 0;
        entryCount_ = kDigitalIdEntries;
        break;
    case 'M': {
        const std::optional<int32_t> number =
            block.Arg(0).starts_with('P') ? LeadingDecimal(block.Arg(1)) : std::nullopt;
        // The choice is the model's: the next multiple-table sheet keeps it unless it
        // chooses again or clears it.
        if (ModelData* model = Context().model) {
            model->MultipleTableOverride = number.has_value();
            if (number)
                model->OverrideTable = *number;
        }
        firstEntry_ = 0;
        entryCount_ = kMultipleTableRows;
        break;
    }
    default: break;
    }
    return stored;
}

bool iuiSh_Mch::HasEndRow() const
{
    return std::string_view("RXQxqCBYZW").find(Kind()) != std::string_view::npos && Kind() != '\0';
}

std::optional<int32_t> iuiSh_Mch::ScreenLoopCount(bool& skipWhenEmpty) const
{
    skipWhenEmpty = true;
    switch (Kind()) {
    case 'R':
    case 'X':
    case 'x':
    case 'Q':
    case 'q': skipWhenEmpty = false; return entryCount_ + 1;
    case 'M': skipWhenEmpty = false; return entryCount_;
    case 'C': return GetBankSize(0);
    case 'B': return HasBanks() ? 1 : 0;
    case 'Y': return languages_ ? CountLanguages(*languages_) : 0;
    case 'Z':
    case 'W': return kDigitalIdEntries;
    default: return std::nullopt;
    }
}

void iuiSh_Mch::ApplyLoopOption(std::string_view directive)
{
    if (directive.starts_with("Only_Print")) {
        const size_t blank = directive.find(' ');
        const std::optional<int32_t> count =
            blank == std::string_view::npos ? std::nullopt : LeadingDecimal(directive.substr(blank + 1));
        if (count && !IsPrinting())
            RowTable().SkipLines(*count);
        return;
    }
    if (directive.starts_with("LoopFrom") && directive.find(' ') == std::string_view::npos) {
        StartEntryLoop();
        return;
    }
    cuiSheet::ApplyLoopOption(directive);
}

void iuiSh_Mch::StartEntryLoop()
{
    SheetRowTable& rows = RowTable();
    if (firstLoopRow_ < 0)
        firstLoopRow_ = rows.RowCount();
    if (IsPrinting()) {
        rows.StartLoop(entryCount_);
        return;
    }
    bool skipWhenEmpty = false;
    const std::optional<int32_t> count = ScreenLoopCount(skipWhenEmpty);
    if (!count) {
        rows.StartLoop(-1); // the loop's start only: the body shows once
        return;
    }
    if (*count == 0 && skipWhenEmpty)
        rows.SkipLines(1);
    else
        rows.StartLoop(*count);
    // The last row of the loop is the end row, below the entries; a multiple table has
    // no end row.
    if (HasEndRow() && *count > 0)
        endRow_ = firstLoopRow_ + *count - 1;
}

// Rows keep the flag they may be marked with; only the end row loses it.
void iuiSh_Mch::AssignCells(const std::string& cellsKey)
{
    cuiSheet::AssignCells(cellsKey);
    SheetRowTable& rows = RowTable();
    for (int r = 0; r < rows.RowCount(); ++r)
        rows.SetMultiSelect(r, r != endRow_);
}

void iuiSh_Mch::LoadCells()
{
    cuiSheet::LoadCells();
    FillReservedRows();
}

void iuiSh_Mch::FitCellSizes(const std::string& cellsKey)
{
    cuiSheet::FitCellSizes(cellsKey);
    LockHiddenColumns();
}

bool iuiSh_Mch::MultipleTableOverride() const
{
    const ModelData* model = Context().model;
    return model && model->MultipleTableOverride;
}

int32_t iuiSh_Mch::MultipleTable() const
{
    const ModelData* model = Context().model;
    return model ? model->ActiveMultipleTable() : 0;
}

void iuiSh_Mch::SetBankRow(int row)
{
    if (row == firstLoopRow_)
        ChannelVars()[0] = firstEntry_;
}

std::string iuiSh_Mch::GetTitle() const
{
    const std::string& key = Key();
    if (Names(kSiteSheets, key))
        return SafeFormat("%s (%s:%s)", {Table().GetLine("GI_AppInd_RptSheet_Printer_Head", 0),
                                         Table().GetLine("GI_AppInd_Sheet_Title_Site", 0), RightAligned(site_ + 1, 3)});
    if (Names(kIdSheets, key))
        return cuiSheet::GetTitle();
    if (key == kMultipleTableSheet)
        return SafeFormat("%s - %d", {cuiSheet::GetTitle(), MultipleTable() + 1});
    return {};
}

bool iuiSh_Mch::OnKindEvent(const cmcEvent& event)
{
    const bool listKind = std::string_view("RXQxq").find(Kind()) != std::string_view::npos && Kind() != '\0';
    const auto count = static_cast<int32_t>(event.P1);
    switch (event.Id) {
    case EV_QueryCurrentBank:
        if (Bus() && AnswersQuery(event))
            Bus()->Answer(answeredBank_, firstEntry_);
        return true;
    case EV_QueryCurrentSite:
        if (Bus() && AnswersQuery(event))
            Bus()->Answer(site_, 0);
        return true;
    case EV_AddGridRows:
        if (listKind)
            AddRows(count);
        return true;
    case EV_RemoveGridRows:
        if (listKind)
            RemoveRows(count);
        return true;
    case EV_RefreshBankSheet:
        if (Kind() == 'R')
            RetitleSite();
        return true;
    default: return false;
    }
}

// A shown site sheet's title names the site and the channels left for sites, in yellow.
void iuiSh_Mch::RetitleSite()
{
    SheetDisplay* display = ShownDisplay();
    if (!display || !Style().Title)
        return;
    const int32_t channelsLeft = FindDownSlotStub(kSiteChannelRoom - GetBank2Total());
    display->SetTitleLabel(" " + *Style().Title + " - Site:" + RightAligned(site_ + 1, 3) + "  (Left CH - " +
                               RightAligned(channelsLeft, 4) + ")",
                           kSiteTitleColour);
}

void iuiSh_Mch::AddRows(int32_t count)
{
    for (int32_t n = std::max(count, 1); n > 0 && AddReservedRow(); --n) {
    }
}

// One row: the cursor moves up with the rows. More rows: the cursor stays on its entry,
// or, when that entry's row went, on the new end row (where a person adds the next entry).
void iuiSh_Mch::RemoveRows(int32_t count)
{
    const int32_t n = std::max(count, 1);
    const int firstData = firstLoopRow_ >= 0 ? firstLoopRow_ : Grid().FixedRows();
    const GridCoord at = Current();
    const CellAddress key = GetCell(at.col, at.row).Address();
    const int endRow = Grid().RowCount() - 1;
    int32_t index = key.index;
    if (at.row > endRow - 1 - n)
        index -= n - (endRow - at.row);
    for (int32_t i = 0; i < n && DropLastRow(firstData); ++i) {
    }
    if (n > 1)
        SelectCellByKey(key.category, key.label, std::max(index, 0));
}
