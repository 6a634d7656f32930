// The shown sheet's keys, mouse, wheel and column sizing.
#include "sheets/cuiSheet.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kPageSteps = 10;
constexpr int kWheelNotch = 120;
// How near a cell's border a double click in a header row fits a column.
constexpr int kFitMargin = 4;

} // namespace

bool cuiSheet::GridKeyDown(int virtualKey, bool ctrl)
{
    if (!built_ || closing_)
        return false;
    CommitEditor();
    SendStatusClear();
    if (closing_)
        return true;
    switch (virtualKey) {
    case kVkPrior:
    case kVkNext:
        MoveCursor(0, virtualKey == kVkPrior ? -kPageSteps : kPageSteps);
        return true;
    case kVkHome:
    case kVkEnd:
        return true;
    case kVkLeft:
    case kVkRight: {
        // At the edge the key goes to the cell: some cases step through their own values.
        const GridCoord before = Current();
        MoveCursor(virtualKey == kVkLeft ? -1 : 1, 0);
        if (Current() == before)
            DoCellAction(before.col, before.row, KeyCommand(virtualKey));
        return true;
    }
    case kVkUp:
    case kVkDown:
        // Ctrl alone is left to the grid, which scrolls the view and keeps the cursor.
        if (ctrl)
            return false;
        MoveCursor(0, virtualKey == kVkUp ? -1 : 1);
        return true;
    default:
        if (virtualKey >= kVkF1 && virtualKey <= kVkF12) {
            DoCellAction(grid_.Col(), grid_.Row(), KeyCommand(virtualKey));
            return true;
        }
        return false;
    }
}

// The character goes as a signed byte: the frame ignores what is not ASCII.
void cuiSheet::GridKeyPress(int character)
{
    if (built_ && !closing_)
        DoCellAction(grid_.Col(), grid_.Row(), static_cast<int8_t>(character));
}

void cuiSheet::GridKeyText(const std::string& character)
{
    if (built_ && !closing_)
        RunCellAction(grid_.Col(), grid_.Row(), kCommandWideChar, 0, nullptr, &character);
}

void cuiSheet::GridMouseDown(SheetButton button, int x, int y)
{
    if (!built_ || closing_)
        return;
    lastMouse_ = {x, y};
    if (button == SheetButton::Right) {
        const bool taken = !cursor_.MarksPresent() && SelectCellAt(x, y, false);
        if (taken || cursor_.MarksPresent())
            PopupMenuAt(x, y);
        return;
    }
    cursor_.SetDragMarking(true);
}

void cuiSheet::GridMouseUp(SheetButton button, int x, int y)
{
    if (!built_ || closing_)
        return;
    cursor_.SetDragMarking(false);
    // A pop-up chooses with one click.
    if (IsPopup() && button == SheetButton::Left)
        GridDblClick(x, y);
}

void cuiSheet::GridMouseMove(int x, int y)
{
    if (!built_ || closing_)
        return;
    const bool moved = lastMouse_ != GridCoord{x, y};
    lastMouse_ = {x, y};
    if (IsPopup() && moved && !Display().EditorHasFocus())
        SelectCellAt(x, y, false);
}

void cuiSheet::GridDblClick(int x, int y)
{
    if (!built_ || closing_)
        return;
    if (style_.Has(kSheetColSizing))
        AutoFitAtBorder(x, y);
    const GridCoord under = grid_.MouseToCell(x, y);
    if (!Contains(under.col, under.row))
        return;
    const GridCoord origin = FindCellOrigin(under.col, under.row);
    if (origin == Current())
        DoCellAction(origin.col, origin.row, kCommandDoubleClick);
}

// A double click on a header border fits the column left of the border to its texts.
void cuiSheet::AutoFitAtBorder(int x, int y)
{
    const GridCoord under = grid_.MouseToCell(x, y);
    const std::vector<int> cols = grid_.VisibleCols();
    if (under.col < 0) {
        // Beyond the last column: its right border.
        if (cols.empty() || y >= grid_.FixedHeight())
            return;
        const int last = cols.back();
        const CellRect rect = grid_.GetCellRect(last, 0);
        if (last >= grid_.FixedCols() && x >= rect.right && x < rect.right + kFitMargin) {
            AutoFitColumn(last);
            Display().GeometryChanged();
        }
        return;
    }
    if (under.row >= grid_.FixedRows() || under.col < grid_.FixedCols())
        return;
    const CellRect rect = grid_.GetCellRect(under.col, under.row);
    int fit = -1;
    if (x < rect.left + kFitMargin) {
        for (int c = under.col - 1; c >= 0 && fit < 0; --c)
            if (grid_.ColWidth(c) >= 1)
                fit = c;
    } else if (x >= rect.right - kFitMargin) {
        fit = under.col;
    }
    if (fit >= 0) {
        AutoFitColumn(fit);
        Display().GeometryChanged();
    }
}

bool cuiSheet::GridWheel(int angleDelta)
{
    if (!built_ || closing_)
        return true;
    // Touchpads send small deltas: whole notches only, so the cursor does not race.
    wheelDelta_ += angleDelta;
    while (wheelDelta_ >= kWheelNotch) {
        wheelDelta_ -= kWheelNotch;
        MoveCursor(0, -1);
    }
    while (wheelDelta_ <= -kWheelNotch) {
        wheelDelta_ += kWheelNotch;
        MoveCursor(0, 1);
    }
    return true;
}

void cuiSheet::ArrowMove(int direction)
{
    const int dx = ((direction & 2) ? 1 : 0) - ((direction & 1) ? 1 : 0);
    const int dy = ((direction & 8) ? 1 : 0) - ((direction & 4) ? 1 : 0);
    if (dx != 0)
        MoveCursor(dx, 0);
    if (dy != 0)
        MoveCursor(0, dy);
}

// Data columns stay between 10 pixels and the data area's width (at most 650), so a
// column can neither vanish nor push every other one out of view; a column whose texts
// the sheet fitted wider than that may still be as wide as its texts, which are whole
// only so.
void cuiSheet::ColWidthsChanged()
{
    if (!built_)
        return;
    int limit = kMaxColWidth;
    const int area = grid_.ClientWidth() - grid_.FixedWidth();
    if (!loadingWidths_ && area < limit)
        limit = std::max(area, kMinColWidth);
    const int firstDataRow = std::min(grid_.FixedRows(), grid_.RowCount() - 1);
    for (int col = 0; col < grid_.ColCount(); ++col)
        if (IsSelectable(col, firstDataRow))
            grid_.SetColWidth(col, std::clamp(grid_.ColWidth(col), kMinColWidth, std::max(limit, FittedWidth(col))));
}
