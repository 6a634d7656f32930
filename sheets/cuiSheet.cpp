#include "sheets/cuiSheet.h"

#include "cells/indActiveCell.h"
#include "foundation/MeasureMultiLineText.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelCapabilities.h"
#include "sheets/SheetOptions.h"
#include "sheets/StoredColumnWidths.h"

#include <algorithm>
#include <cmath>

namespace {

// This model keeps no digital id lists (kinds 16 and 17), so their loops show once.
constexpr int32_t kDigitalIdListEntries = 0;

std::string FontPart(const std::string& height) { return "{(Font=,,," + height + ",,,)}"; }

} // namespace

cuiSheet::cuiSheet(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener,
                   int32_t initialLabel, int32_t initialIndex)
    : context_(context), table_(table), key_(std::move(key)),
      opener_(opener ? std::make_unique<cmcCellCapsule>(*opener) : nullptr), initialLabel_(initialLabel),
      initialIndex_(initialIndex)
{
}

// The font a cell is drawn in: its own, else the nearest ancestor's.
FontSpec cuiSheet::EffectiveFont(const cmcCellObj& cell)
{
    for (const cmcCellObj* c = &cell; c; c = c->Parent)
        if (c->Font)
            return *c->Font;
    return FontSpec{};
}

cuiSheet::~cuiSheet()
{
    *self_ = nullptr;
    LeaveBus();
    // Only the base's own saving can run here: a kind's part is gone already. A retired
    // sheet kept its widths as it went.
    if (KeepsWidths() && !closing_)
        cuiSheet::SaveColumnWidths();
}

const std::string& cuiSheet::SetParam(std::string param)
{
    param_ = std::move(param);
    return param_;
}

void cuiSheet::SetInitialPosition(int col, int row, int leftCol, int topRow) { initial_ = {col, row, leftCol, topRow}; }

void cuiSheet::SetPrinterCanvas(int printerPixelsPerInch, int screenPixelsPerInch)
{
    printing_ = true;
    printUnit_ = screenPixelsPerInch > 0 ? std::max(1, printerPixelsPerInch / screenPixelsPerInch) : 1;
    printScale_ = printUnit_;
}

void cuiSheet::SetPrintTarget()
{
    printing_ = true;
    printUnit_ = 1;
    printScale_ = 1.0;
}

void cuiSheet::SetPrintFontMetrics(int canvasFontSize, int canvasPixelsPerInch, int screenPixelsPerInch)
{
    printFont_ = PrintFontMetrics{canvasFontSize, canvasPixelsPerInch, screenPixelsPerInch};
}

// Stored widths are screen pixels, measured in the definition's font at the user's
// font-size percentage; on paper they grow as the canvas font is larger than that font.
// The definition's font is taken as it is: the shipped 13-pixel font is 9.75 points on
// a 96 dpi screen, and scaling as if it were 10 points made every stored width 2.5 %
// narrower than the text it held, cutting the widest values on paper.
double cuiSheet::PrintWidthFactor()
{
    const int screenSixteenths = 16 * context_.settings.FontSizePercentage / 100;
    if (!printFont_ || printFont_->screenPixelsPerInch <= 0 || screenSixteenths <= 0)
        return 1.0;
    cmcCellObj screenCell;
    screenCell.Parse(table_.GetLine(key_ + "_BasicCell", 0), &chVars_, nullptr, false, &table_);
    const int screenPixels = std::abs(EffectiveFont(screenCell).height);
    if (screenPixels == 0)
        return 1.0;
    const double canvasPixels = double(printFont_->canvasFontSize) * printFont_->canvasPixelsPerInch / 72.0;
    return canvasPixels / (screenPixels * screenSixteenths / 16.0);
}

void cuiSheet::Build()
{
    if (built_)
        return;
    if (!notify_)
        notify_ = indActiveCell::Proc;
    building_ = true;
    language_ = context_.settings.Language;
    ApplyStyleLine();
    LoadCells();
    ClampFixedCounts();
    PlaceInitialCursor();
    building_ = false;
    built_ = true;
}

void cuiSheet::ApplyStyleLine()
{
    const std::string line = table_.GetLine(key_ + "_Style", 0);
    for (const std::string_view option : SplitSheetOptions(line))
        ApplyStyleOption(option);
}

void cuiSheet::ApplyStyleOption(std::string_view option) { style_.Apply(option); }

// Negative counts from the overlay would break the grid; too many would leave no
// scrolling row or column.
void cuiSheet::ClampFixedCounts()
{
    grid_.SetFixedCols(std::clamp(style_.FixedCols, 0, grid_.ColCount() - 1));
    grid_.SetFixedRows(std::clamp(style_.FixedRows, 0, grid_.RowCount() - 1));
}

void cuiSheet::ApplyLoopOption(std::string_view directive)
{
    const size_t blank = directive.find(' ');
    const std::optional<int32_t> parsed =
        blank == std::string_view::npos ? std::nullopt : LeadingDecimal(directive.substr(blank + 1));
    const bool hasNumber = parsed.has_value();
    const int32_t number = parsed.value_or(0);
    const bool mobile = IsMobileModel() != 0;
    if (directive.starts_with("Only_Handy")) {
        if (hasNumber && mobile)
            rows_.SkipLines(number);
    } else if (directive.starts_with("Only_Mob")) {
        if (hasNumber && !mobile)
            rows_.SkipLines(number);
    } else if (directive.starts_with("Never")) {
        if (hasNumber)
            rows_.SkipLines(number);
    } else if (directive.starts_with("TG List") || directive.starts_with("Ind List")) {
        rows_.StartLoop(kDigitalIdListEntries);
    } else if (directive.starts_with("End")) {
        rows_.EndLoop();
    } else if (directive.starts_with("LoopFrom")) {
        if (hasNumber)
            rows_.StartLoop(std::max<int32_t>(1, number));
    } else if (directive.starts_with("LoopTo")) {
        rows_.EndLoop();
    } else if (directive.starts_with("SelectON")) {
        rows_.SetSelect(true);
    } else if (directive.starts_with("SelectOFF")) {
        rows_.SetSelect(false);
    }
}

void cuiSheet::LoadCells()
{
    LoadBasicCell();
    AssignCells(key_ + "_Cells");
    slots_.Allocate(rows_.ColCount(), rows_.RowCount(), reservedRows_);
    const int unit = printMode_ ? 1 : printUnit_;
    grid_.SetDefaultColWidth(unit);
    grid_.SetDefaultRowHeight(unit);
    grid_.SetColCount(rows_.ColCount());
    grid_.SetRowCount(rows_.RowCount());
    for (int c = 0; c < grid_.ColCount(); ++c)
        grid_.SetColWidth(c, unit);
    for (int r = 0; r < grid_.RowCount(); ++r)
        grid_.SetRowHeight(r, unit);
    firstSelectableCol_ = rows_.ColCount();
    firstSelectableRow_ = rows_.RowCount();
    FitCellSizes(key_ + "_Cells");
}

// Cell models come from the sheet's own table: a window that writes its definition
// into a table of its own carries its models there too; a main sheet's table is the
// main texts anyway.
void cuiSheet::LoadBasicCell()
{
    std::string markup = table_.GetLine(key_ + "_BasicCell", 0);
    if (fontHeight_)
        markup += FontPart(std::to_string(*fontHeight_));
    else
        markup += FontPart("%" + std::to_string(context_.settings.FontSizePercentage));
    if (printing_ && style_.PrintFontRatio != 100)
        markup += FontPart("%" + std::to_string(style_.PrintFontRatio));
    defaultCell_.Parse(markup, &chVars_, nullptr, false, &table_);
}

void cuiSheet::AssignCells(const std::string& cellsKey)
{
    rows_.Read(table_, cellsKey, [this](std::string_view directive) { ApplyLoopOption(directive); });
}

void cuiSheet::FitCellSizes(const std::string& cellsKey)
{
    int32_t previousLine = -1;
    int previousCells = 0;
    for (int r = 0; r < rows_.RowCount(); ++r) {
        const int32_t line = rows_.Rows()[r].line;
        SetBankRow(r);
        if (line != previousLine)
            previousCells = LayoutRowLine(r, table_.GetLine(cellsKey, line));
        else
            CopyRowAbove(r, previousCells);
        previousLine = line;
    }
    fitted_.resize(static_cast<size_t>(grid_.ColCount()));
    for (int col = 0; col < grid_.ColCount(); ++col)
        fitted_[static_cast<size_t>(col)] = grid_.ColWidth(col);
    FitStoredWidths();
}

int cuiSheet::LayoutRowLine(int row, std::string_view text)
{
    int col = 0;
    for (; !text.empty() && col < slots_.ColCount(); ++col) {
        OnLayoutCell(col, row);
        clsSheetCellId& slot = slots_.At(col, row);
        text = slot.Cell.Parse(text, &chVars_, &defaultCell_, false, &table_);
        FitToCell(col, row, slot.Cell);
        NoteCell(col, row, slot, rows_.Rows()[row]);
    }
    return col;
}

// A one-line loop body is parsed once: its copies differ only in the index, so
// building a long list costs one parse and one measurement per column.
void cuiSheet::CopyRowAbove(int row, int cells)
{
    for (int col = 0; col < cells; ++col) {
        OnLayoutCell(col, row);
        clsSheetCellId& slot = slots_.At(col, row);
        slot.Cell.Assign(slots_.At(col, row - 1).Cell);
        slot.Cell.Index += 1;
        NoteCell(col, row, slot, rows_.Rows()[row]);
    }
    grid_.SetRowHeight(row, grid_.RowHeight(row - 1));
}

int cuiSheet::ScaledExtent(int measured, int padding) const
{
    return static_cast<int>(measured + padding * printScale_ + 0.5);
}

void cuiSheet::FitToCell(int col, int row, const cmcCellObj& cell)
{
    const bool fitWidth = cell.HasFlag(kCellFlagW);
    const bool fitHeight = cell.HasFlag(kCellFlagH);
    if (printMode_ || (!fitWidth && !fitHeight))
        return;
    // Painting breaks a text at its line feeds, so a text of several lines needs its
    // widest line and all its lines' heights.
    int width = 0;
    int height = 0;
    MeasureMultiLineText(context_.measurer, EffectiveFont(cell), cell.Text(), width, height);
    if (fitWidth)
        grid_.SetColWidth(col, std::max(grid_.ColWidth(col), ScaledExtent(width, 8)));
    if (fitHeight)
        grid_.SetRowHeight(row, std::max(grid_.RowHeight(row), ScaledExtent(height, 2)));
}

void cuiSheet::NoteCell(int col, int row, clsSheetCellId& slot, const SheetRow& sheetRow)
{
    if (slot.Cell.HasSecondFlag(kCellFlagS)) {
        firstSelectableCol_ = std::min(firstSelectableCol_, col);
        firstSelectableRow_ = std::min(firstSelectableRow_, row);
    }
    const bool multi = style_.MultiSelect != kMultiSelectNone && sheetRow.multiSelect;
    slot.Bits = multi ? (slot.Bits | kSlotMultiSelect) : (slot.Bits & ~kSlotMultiSelect);
}

void cuiSheet::FitStoredWidths()
{
    if (printing_) {
        LoadColumnWidths();
    } else if (!IsPopup()) {
        if (resetWidths_)
            ResetColumnWidths();
        else
            LoadColumnWidths();
        SaveColumnWidths();
    }
    resetWidths_ = false;
}

int cuiSheet::GetTotalWidth() const
{
    int width = 0;
    for (int col = 0; col < grid_.ColCount(); ++col)
        width += grid_.ColWidth(col);
    return width;
}

int cuiSheet::GetTotalHeight() const
{
    int height = 0;
    for (int row = 0; row < grid_.RowCount(); ++row)
        height += grid_.RowHeight(row);
    return height;
}

bool cuiSheet::IsSelectable(int col, int row) const
{
    return cursor_.IsSelectable(col, row);
}

std::vector<int> cuiSheet::StoredColumns() const
{
    std::vector<int> cols;
    if (slots_.ColCount() == 0 || rows_.RowCount() == 0)
        return cols;
    const int firstDataRow = std::clamp(style_.FixedRows, 0, rows_.RowCount() - 1);
    for (int c = 0; c < slots_.ColCount(); ++c)
        if (IsSelectable(c, firstDataRow))
            cols.push_back(c);
    return cols;
}

std::optional<std::string> cuiSheet::GetWidthRegName(std::string_view key) const
{
    return StoredColumnWidths::RegName(context_.mainTexts, key);
}

void cuiSheet::LoadColumnWidths()
{
    const std::optional<std::string> name = GetWidthRegName(key_);
    if (!name)
        return;
    loadingWidths_ = true;
    const StoredColumnWidths stored(context_.settings, *name);
    const double printFactor = printing_ ? PrintWidthFactor() : 1.0;
    // Widths fitted to another language's texts may cut this one's: on screen such a
    // column only grows to its fitted width, so a width the person chose wider stays;
    // on paper, which never widens, the fitted width stays.
    const bool otherLanguage = stored.Language().value_or(language_) != language_;
    for (const int col : StoredColumns()) {
        // On paper the fitted width is the canvas's, the stored one the screen's.
        const int fitted = static_cast<int>(std::lround(FittedWidth(col) / printFactor));
        const std::optional<int> width = stored.Read(col, fitted);
        if (!width || (printing_ && otherLanguage))
            continue;
        if (printing_)
            grid_.SetColWidth(col, std::min(static_cast<int>(std::lround(*width * printFactor)), grid_.ColWidth(col)));
        else
            grid_.SetColWidth(col, otherLanguage ? std::max(*width, grid_.ColWidth(col)) : *width);
    }
    loadingWidths_ = false;
}

void cuiSheet::SaveColumnWidths()
{
    if (printing_)
        return;
    const std::optional<std::string> name = GetWidthRegName(key_);
    if (!name)
        return;
    StoredColumnWidths stored(context_.settings, *name);
    for (const int col : StoredColumns())
        stored.Write(col, grid_.ColWidth(col), FittedWidth(col));
    stored.SetLanguage(language_);
}

int cuiSheet::FittedWidth(int col) const
{
    return col >= 0 && static_cast<size_t>(col) < fitted_.size() ? fitted_[static_cast<size_t>(col)] : 0;
}

void cuiSheet::ResetColumnWidths() { StoredColumnWidths::ResetAll(context_.settings, context_.mainTexts); }

void cuiSheet::SetBankRow(int) {}

void cuiSheet::OnLayoutCell(int, int) {}

std::string cuiSheet::GetTitle() const { return style_.Title.value_or(std::string()); }

// Every sheet of this model is shown, so only the style can keep one from printing.
bool cuiSheet::IsPrintable() const { return !style_.Has(kSheetNoPrint); }

bool cuiSheet::CanPrint() const { return IsPrintable(); }

bool cuiSheet::IsImportable() const { return style_.Has(kSheetImportable); }

bool cuiSheet::IsExportable() const { return style_.Has(kSheetExportable); }

std::string cuiSheet::DisplayText(int col, int row)
{
    cmcCellCapsule capsule;
    capsule.Cell = &slots_.At(col, row).Cell;
    capsule.Banks = TellBanks();
    capsule.OwnerCapsule = opener_.get();
    capsule.Command = kCommandShow;
    (notify_ ? notify_ : Notify(indActiveCell::Proc))(capsule, CellNotify::Quiet);
    return capsule.DisplayText;
}

void cuiSheet::AutoFitColumn(int col)
{
    int widest = 0;
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const cmcCellObj& cell = slots_.At(col, row).Cell;
        std::string text;
        if (row < grid_.FixedRows()) {
            // A header that runs on into the next cell is not this column's width.
            if (slots_.Contains(col + 1, row) && slots_.At(col + 1, row).Cell.HasFlag(kCellFlagPlus))
                continue;
            text = cell.Text();
        } else {
            text = DisplayText(col, row);
            if (text.empty())
                continue;
        }
        int width = 0;
        int height = 0;
        MeasureMultiLineText(context_.measurer, EffectiveFont(cell), text, width, height);
        widest = std::max(widest, ScaledExtent(width, 8));
    }
    grid_.SetColWidth(col, widest);
}

// The cursor starts on the first selectable cell, reading rows top to bottom and each
// row left to right; then on the remembered position or the named cell, if any.
void cuiSheet::PlaceInitialCursor()
{
    grid_.SetCurrent(0, 0);
    bool placed = false;
    for (int row = firstSelectableRow_; row < rows_.RowCount() && !placed; ++row) {
        for (int col = 0; col < slots_.ColCount() && !placed; ++col) {
            if (IsSelectable(col, row)) {
                grid_.SetCurrent(col, row);
                placed = true;
            }
        }
    }
    if (!ApplyInitialPosition())
        SelectInitialLabel();
    LowerTopRow();
}

bool cuiSheet::ApplyInitialPosition()
{
    const auto outside = [](int value, int count) { return value < -1 || value >= count; };
    const InitialPosition& p = initial_;
    if (outside(p.col, grid_.ColCount()) || outside(p.row, grid_.RowCount()) ||
        outside(p.leftCol, grid_.ColCount()) || outside(p.topRow, grid_.RowCount()))
        return false;
    if (p.col < 0 || p.row < 0 || !IsSelectable(p.col, p.row))
        return false;
    int totalWidth = 0;
    for (int c = 0; c < grid_.ColCount(); ++c)
        totalWidth += grid_.ColWidth(c);
    if (totalWidth > grid_.ClientWidth() && p.leftCol >= 0)
        grid_.SetLeftCol(p.leftCol);
    if (TotalRowHeight() > grid_.ClientHeight() && p.topRow >= 0)
        grid_.SetTopRow(p.topRow);
    grid_.SetCurrent(p.col, p.row);
    return true;
}

void cuiSheet::SelectInitialLabel()
{
    if (initialLabel_ == 0)
        return;
    for (int row = 0; row < rows_.RowCount(); ++row) {
        for (int col = 0; col < slots_.ColCount(); ++col) {
            const cmcCellObj& cell = slots_.At(col, row).Cell;
            if (IsSelectable(col, row) && cell.Label == initialLabel_ && cell.Index == initialIndex_) {
                grid_.SetCurrent(col, row);
                ScrollRowIntoView(row);
                return;
            }
        }
    }
}

void cuiSheet::ScrollRowIntoView(int row)
{
    if (grid_.ClientHeight() <= 0 || row < grid_.FixedRows())
        return;
    if (row < grid_.TopRow())
        grid_.SetTopRow(row);
    else
        grid_.SetTopRow(std::max(grid_.TopRow(), TopRowShowingAtBottom(row)));
}

int cuiSheet::TotalRowHeight() const
{
    int total = 0;
    for (int r = 0; r < grid_.RowCount(); ++r)
        total += grid_.RowHeight(r);
    return total;
}

int cuiSheet::TopRowShowingAtBottom(int row) const
{
    int available = grid_.ClientHeight();
    for (int r = 0; r < grid_.FixedRows(); ++r)
        available -= grid_.RowHeight(r);
    int top = row;
    int used = grid_.RowHeight(row);
    while (top > grid_.FixedRows() && used + grid_.RowHeight(top - 1) <= available)
        used += grid_.RowHeight(--top);
    return top;
}

// A view scrolled past the point where the last row meets the bottom would leave an
// empty band below the rows; the top row comes back up as far as that point.
void cuiSheet::LowerTopRow()
{
    if (grid_.ClientHeight() <= 0)
        return;
    const int lastTop = TopRowShowingAtBottom(grid_.RowCount() - 1);
    grid_.SetTopRow(std::max(grid_.FixedRows(), std::min(grid_.TopRow(), lastTop)));
}

// A sheet is built before its window has a size, so the remembered top row and left
// column were taken whole; with the size known (and whenever it changes: a taller window
// must not show a band below the rows while rows above stay hidden) they come back as far
// as the rows and columns need.
void cuiSheet::ClientResized()
{
    LowerTopRow();
    if (grid_.ClientWidth() > 0)
        grid_.SetLeftCol(std::max(grid_.FixedCols(), std::min(grid_.LeftCol(), grid_.MaxLeftCol())));
}
