// The shown sheet's current cell and marks.
#include "sheets/cuiSheet.h"

#include "foundation/ColorNames.h"
#include "foundation/cmcEvMan.h"
#include "sheets/CellItemState.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// Stands in for the window of a sheet that has none: printing, the lint, builds.
class NoDisplay final : public SheetDisplay {
public:
    void InvalidateCell(int, int) override {}
    void InvalidateAll() override {}
    void GeometryChanged() override {}
    void RepaintNow() override {}
    bool HasScrollBars() const override { return true; }
    bool GridHasFocus() const override { return false; }
    void FocusGrid() override {}
    bool ShiftDown() const override { return false; }
    void ShowEditor(const SheetEditorPlacement&) override {}
    void HideEditor() override {}
    bool EditorHasFocus() const override { return false; }
    void PopupMenu(const std::string&, int, int) override {}
    void ClosePopup() override {}
};

} // namespace

SheetDisplay& cuiSheet::Display() const
{
    static NoDisplay none;
    return display_ ? *display_ : none;
}

bool cuiSheet::Contains(int col, int row) const
{
    return built_ && col >= 0 && row >= 0 && col < grid_.ColCount() && row < grid_.RowCount() &&
           slots_.Contains(col, row);
}

void cuiSheet::SendToBus(int32_t id, intptr_t p1, intptr_t p2)
{
    if (bus_)
        bus_->Send(id, p1, p2);
}

void cuiSheet::SendStatusClear()
{
    if (bus_)
        ClearStatusLine(*bus_);
}

// ---- Cursor.

void cuiSheet::MoveCursor(int dx, int dy)
{
    int sx = Sign(dx);
    int sy = Sign(dy);
    if (sx != 0)
        sy = 0;
    if ((sx == 0 && sy == 0) || !built_)
        return;
    const int steps = sx != 0 ? std::abs(dx) : std::abs(dy);
    const bool wrap = IsPopup() && !Display().HasScrollBars() && std::abs(dx) < 2 && std::abs(dy) < 2;
    GridCoord at = Current();
    for (int i = 0; i < steps; ++i) {
        if (!StepFrom(at, sx, sy, wrap))
            break;
        target_ = at;
    }
    SetCurrentCell(at.col, at.row);
    bool scrolled = false;
    if (at.col <= firstSelectableCol_ && grid_.LeftCol() != grid_.FixedCols()) {
        grid_.SetLeftCol(grid_.FixedCols());
        scrolled = true;
    }
    if (at.row <= firstSelectableRow_ && grid_.TopRow() != grid_.FixedRows()) {
        grid_.SetTopRow(grid_.FixedRows());
        scrolled = true;
    }
    if (scrolled)
        Display().GeometryChanged();
}

// One step: straight along the line first; when the line holds no selectable cell
// (not in pop-ups), line by line the cell nearest the remembered target.
bool cuiSheet::StepFrom(GridCoord& at, int sx, int sy, bool wrap)
{
    GridCoord next = NextInLine(at, sx, sy, wrap);
    if (next.col < 0 && !IsPopup())
        next = NearestFromTarget(at, sx, sy);
    if (next.col < 0)
        return false;
    at = next;
    return true;
}

GridCoord cuiSheet::NextInLine(GridCoord from, int sx, int sy, bool wrap) const
{
    const int cols = grid_.ColCount();
    const int rows = grid_.RowCount();
    GridCoord at = from;
    for (;;) {
        at.col += sx;
        at.row += sy;
        if (wrap) {
            at.col = (at.col + cols) % cols;
            at.row = (at.row + rows) % rows;
            if (at == from)
                return {};
        } else if (at.col < 0 || at.row < 0 || at.col >= cols || at.row >= rows) {
            return {};
        }
        if (IsSelectable(at.col, at.row))
            return at;
    }
}

GridCoord cuiSheet::NearestFromTarget(GridCoord from, int sx, int sy) const
{
    const bool vertical = sy != 0;
    const int reference = vertical ? (target_.col >= 0 ? target_.col : from.col)
                                   : (target_.row >= 0 ? target_.row : from.row);
    const int lines = vertical ? grid_.RowCount() : grid_.ColCount();
    const int across = vertical ? grid_.ColCount() : grid_.RowCount();
    for (int line = (vertical ? from.row : from.col) + (vertical ? sy : sx); line >= 0 && line < lines;
         line += vertical ? sy : sx) {
        GridCoord best;
        int bestDistance = across + 1;
        // Scanning from the low end keeps the leftmost (topmost) of two as near.
        for (int i = 0; i < across; ++i) {
            const GridCoord at = vertical ? GridCoord{i, line} : GridCoord{line, i};
            const int distance = std::abs(i - reference);
            if (IsSelectable(at.col, at.row) && distance < bestDistance) {
                best = at;
                bestDistance = distance;
            }
        }
        if (best.col >= 0)
            return best;
    }
    return {};
}

// The sheet moves the cursor itself: the selection handler runs without the
// "can be chosen" test, as for a move the user cannot veto.
void cuiSheet::SetCurrentCell(int col, int row)
{
    if (!Contains(col, row))
        return;
    state_ |= kStateMoving;
    bool canSelect = true;
    GridSelectCell(col, row, canSelect);
    state_ &= ~kStateMoving;
    const GridCoord old = Current();
    const bool scrolled = grid_.MoveCursorTo(col, row, true);
    if (scrolled) {
        Display().GeometryChanged();
    } else {
        InvalidateRun(old.col, old.row);
        InvalidateRun(col, row);
    }
}

void cuiSheet::GridSelectCell(int col, int row, bool& canSelect)
{
    if (!Contains(col, row)) {
        canSelect = false;
        return;
    }
    SendStatusClear();
    if (!(state_ & kStateMoving)) {
        canSelect = IsSelectable(col, row) &&
                    (!MarksPresent() || (slots_.At(col, row).Bits & kSlotMultiSelect) != 0);
        if (!canSelect)
            return;
    }
    // While building, the cursor only probes its way to the first selectable cell.
    if (building_ || closing_)
        return;
    // The typed text belongs to the cell it was typed in: commit it before leaving.
    CommitEditor();
    if (closing_)
        return;
    const GridCoord old = Current();
    if (col != old.col || row != old.row) {
        const cmcCellObj& cell = slots_.At(col, row).Cell;
        const std::array<int32_t, 3> address{cell.Category, cell.Label, cell.Index};
        if (bus_)
            bus_->PostBuffer(EV_CellSelected, std::span(reinterpret_cast<const uint8_t*>(address.data()),
                                                        sizeof(address)));
    }
    if (row != old.row && canSelect && !IsPopup()) {
        // The whole rows: their colour follows the current row.
        InvalidateRow(old.row);
        InvalidateRow(row);
    }
    UpdateCellMenu(col, row, false);
    UpdateMarks(col, row);
}

bool cuiSheet::SelectCellAt(int x, int y, bool testOnly)
{
    const GridCoord under = grid_.MouseToCell(x, y);
    if (!Contains(under.col, under.row))
        return false;
    const GridCoord origin = FindCellOrigin(under.col, under.row);
    if (!IsSelectable(origin.col, origin.row))
        return false;
    if (!testOnly)
        SetCurrentCell(origin.col, origin.row);
    return true;
}

// Several rows may hold the key; the last of them ends current, made current once.
bool cuiSheet::SelectCellByKey(int32_t category, int32_t label, int32_t index)
{
    GridCoord found;
    for (int row = 0; row < grid_.RowCount(); ++row) {
        for (int col = 0; col < grid_.ColCount(); ++col) {
            const cmcCellObj& cell = slots_.At(col, row).Cell;
            if (IsSelectable(col, row) && cell.Category == category && cell.Label == label && cell.Index == index) {
                found = {col, row};
                break;
            }
        }
    }
    if (found.col < 0)
        return false;
    SetCurrentCell(found.col, found.row);
    return true;
}

// 'T' and '+' cells belong to the cell on their left.
GridCoord cuiSheet::FindCellOrigin(int col, int row) const
{
    if (!Contains(col, row))
        return {};
    while (col > 0) {
        const cmcCellObj& cell = slots_.At(col, row).Cell;
        if (!cell.HasSecondFlag(kCellFlagT) && !cell.HasFlag(kCellFlagPlus))
            break;
        --col;
    }
    return {col, row};
}

void cuiSheet::ScrollHome()
{
    grid_.SetTopRow(0);
    grid_.SetLeftCol(0);
    Display().GeometryChanged();
    SetCurrentCell(grid_.Col(), grid_.Row());
}

// ---- Marks.

void cuiSheet::SetCellMark(int col, int row, bool on)
{
    if (!Contains(col, row) || (on && !IsSelectable(col, row)))
        return;
    uint8_t& bits = slots_.At(col, row).Bits;
    const uint8_t was = bits;
    bits = on ? (bits | kSlotMarked) : (bits & ~kSlotMarked);
    if (bits != was)
        InvalidateRun(col, row);
}

void cuiSheet::SetCellHighlight(int col, int row, bool on)
{
    if (!Contains(col, row))
        return;
    uint8_t& bits = slots_.At(col, row).Bits;
    const uint8_t was = bits;
    bits = on ? (bits | kSlotHighlighted) : (bits & ~kSlotHighlighted);
    if (on)
        state_ &= ~kStateClean;
    if (bits != was)
        InvalidateRun(col, row);
}

void cuiSheet::ClearMarks()
{
    if (!built_)
        return;
    for (int row = 0; row < grid_.RowCount(); ++row)
        for (int col = 0; col < grid_.ColCount(); ++col)
            SetCellMark(col, row, false);
    state_ &= ~kStateMarks;
    RefreshHighlights();
}

void cuiSheet::RefreshHighlights()
{
    if (!built_)
        return;
    if (!MarksPresent()) {
        if (state_ & kStateClean)
            return;
        for (int row = 0; row < grid_.RowCount(); ++row)
            for (int col = 0; col < grid_.ColCount(); ++col)
                SetCellHighlight(col, row, false);
        state_ |= kStateClean;
        return;
    }
    if (style_.MultiSelect != kMultiSelectLine)
        return;
    for (int row = 0; row < grid_.RowCount(); ++row) {
        bool marked = false;
        for (int col = 0; col < grid_.ColCount() && !marked; ++col)
            marked = (slots_.At(col, row).Bits & kSlotMarked) != 0;
        for (int col = grid_.FixedCols(); col < grid_.ColCount(); ++col)
            SetCellHighlight(col, row, marked);
    }
}

void cuiSheet::InvalidateMarkedCells()
{
    if (!built_)
        return;
    for (int row = 0; row < grid_.RowCount(); ++row)
        for (int col = 0; col < grid_.ColCount(); ++col)
            if (slots_.At(col, row).Bits & (kSlotMarked | kSlotHighlighted))
                Display().InvalidateCell(col, row);
    Display().InvalidateCell(grid_.Col(), grid_.Row());
}

bool cuiSheet::IsCellSelected(int col, int row) const
{
    if (!Contains(col, row))
        return false;
    const uint8_t bits = slots_.At(col, row).Bits;
    if ((bits & kSlotMultiSelect) && (bits & (kSlotMarked | kSlotHighlighted)))
        return true;
    return col == grid_.Col() && row == grid_.Row();
}

void cuiSheet::UpdateMarks(int col, int row)
{
    if (!Contains(col, row))
        return;
    const GridCoord o = Current();
    const GridCoord n{col, row};
    bool extending = Display().ShiftDown() || (state_ & kStateDragMarking);
    const bool bothMulti = (slots_.At(o.col, o.row).Bits & kSlotMultiSelect) &&
                           (slots_.At(n.col, n.row).Bits & kSlotMultiSelect);
    const bool multi = ((style_.MultiSelect != kMultiSelectNone && n != o) || MarksPresent()) && bothMulti;
    if (!multi || !extending || anchor_.col < 0)
        anchor_ = n;
    if (markLock_ && markLock_()) {
        state_ &= ~kStateDragMarking;
        extending = false;
    }
    if (extending && multi) {
        const int left = std::min({anchor_.col, o.col, n.col});
        const int right = std::max({anchor_.col, o.col, n.col});
        const int top = std::min({anchor_.row, o.row, n.row});
        const int bottom = std::max({anchor_.row, o.row, n.row});
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                SetCellMark(c, r,
                            c >= std::min(anchor_.col, n.col) && c <= std::max(anchor_.col, n.col) &&
                                r >= std::min(anchor_.row, n.row) && r <= std::max(anchor_.row, n.row));
        state_ |= kStateMarks;
    } else if (!MarksPresent()) {
        SetCellMark(o.col, o.row, false);
        SetCellHighlight(o.col, o.row, false);
    } else {
        ClearMarks();
    }
    SetCellMark(n.col, n.row, true);
    RefreshHighlights();
}

// ---- Repaints.

void cuiSheet::InvalidateRun(int col, int row)
{
    const GridCoord origin = FindCellOrigin(col, row);
    if (origin.col < 0)
        return;
    Display().InvalidateCell(origin.col, origin.row);
    for (int c = origin.col + 1; c < grid_.ColCount(); ++c) {
        const cmcCellObj& cell = slots_.At(c, row).Cell;
        if (!cell.HasSecondFlag(kCellFlagT) && !cell.HasFlag(kCellFlagPlus))
            break;
        Display().InvalidateCell(c, row);
    }
}

void cuiSheet::InvalidateRow(int row)
{
    if (!Contains(0, row))
        return;
    for (int col = grid_.FixedCols(); col < grid_.ColCount(); ++col)
        Display().InvalidateCell(col, row);
}
