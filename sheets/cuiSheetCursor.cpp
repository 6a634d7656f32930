// The shown sheet's current cell and marks.
#include "sheets/cuiSheet.h"

#include "foundation/ColorNames.h"
#include "foundation/cmcEvMan.h"
#include "sheets/CellItemState.h"

#include <array>
#include <cstdlib>
#include <optional>

// Returns the attached display or, when none is attached, one shared function-local
// NoSheetDisplay, so callers can always call through Display() without testing for null.
SheetDisplay& cuiSheet::Display() const
{
    static NoSheetDisplay none;
    return display_ ? *display_ : none;
}

bool cuiSheet::Contains(int col, int row) const
{
    // A cell counts as inside only once the sheet is built, within the grid's column and row
    // counts, and also present in the slot store; all of these must hold.
    return built_ && col >= 0 && row >= 0 && col < grid_.ColCount() && row < grid_.RowCount() &&
           slots_.Contains(col, row);
}

void cuiSheet::SendToBus(int32_t id, intptr_t p1, intptr_t p2)
{
    // Before JoinBus or after LeaveBus bus_ is null and sending does nothing.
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
    if (!built_)
        return;
    // Wrapping at the edges is allowed only for a pop-up with no scroll bars and a step of at most
    // one cell each way; for example, dx=1, dy=0 in such a pop-up may wrap, but dx=0, dy=10 never
    // does.
    const bool wrap = IsPopup() && !Display().HasScrollBars() && std::abs(dx) < 2 && std::abs(dy) < 2;
    const std::optional<GridCoord> to = cursor_.Walk(dx, dy, wrap, IsPopup());
    // The cursor helper picks the destination; no value means there is nowhere to go, and nothing
    // changes.
    if (!to)
        return;
    const GridCoord at = *to;
    SetCurrentCell(at.col, at.row);
    bool scrolled = false;
    // Reaching the first selectable column or row scrolls the grid back to the first non-fixed
    // one, so the header cells before it come into view again.
    if (at.col <= firstSelectableCol_ && grid_.LeftCol() != grid_.FixedCols()) {
        grid_.SetLeftCol(grid_.FixedCols());
        scrolled = true;
    }
    if (at.row <= firstSelectableRow_ && grid_.TopRow() != grid_.FixedRows()) {
        grid_.SetTopRow(grid_.FixedRows());
        scrolled = true;
    }
    // One geometry notice covers a scroll in either or both directions.
    if (scrolled)
        Display().GeometryChanged();
}

// The sheet moves the cursor itself: the selection handler runs without the
// "can be chosen" test, as for a move the user cannot veto.
void cuiSheet::SetCurrentCell(int col, int row)
{
    if (!Contains(col, row))
        return;
    // moving_ is true only around the handler call, so the handler skips its selectability test
    // for this move; it is cleared before the grid itself moves.
    moving_ = true;
    bool canSelect = true;
    GridSelectCell(col, row, canSelect);
    moving_ = false;
    const GridCoord old = Current();
    // The grid reports whether the move scrolled: a scroll needs a full geometry refresh,
    // otherwise only the old and new cells' runs are repainted.
    const bool scrolled = grid_.MoveCursorTo(col, row, true);
    if (scrolled) {
        Display().GeometryChanged();
    } else {
        cursor_.InvalidateRun(old.col, old.row);
        cursor_.InvalidateRun(col, row);
    }
}

void cuiSheet::GridSelectCell(int col, int row, bool& canSelect)
{
    // Cells outside the grid are refused even for the sheet's own moves.
    if (!Contains(col, row)) {
        canSelect = false;
        return;
    }
    SendStatusClear();
    if (!moving_) {
        // A user's choice must land on a selectable cell and, while marks exist, only on a slot
        // flagged for multi-selection.
        canSelect = IsSelectable(col, row) &&
                    (!cursor_.MarksPresent() || (slots_.At(col, row).Bits & kSlotMultiSelect) != 0);
        if (!canSelect)
            return;
    }
    // While building, the cursor only probes its way to the first selectable cell.
    if (building_ || closing_)
        return;
    // The typed text belongs to the cell it was typed in: commit it before leaving.
    CommitEditor();
    // Committing runs the cell's procedure, which may retire the sheet; nothing more is done then.
    if (closing_)
        return;
    const GridCoord old = Current();
    // The address is posted only when the current cell really changes, as three 32-bit values in
    // the order category, label, index.
    if (col != old.col || row != old.row) {
        const cmcCellObj& cell = slots_.At(col, row).Cell;
        const std::array<int32_t, 3> address{cell.Category, cell.Label, cell.Index};
        if (bus_)
            bus_->PostBuffer(EV_CellSelected, std::span(reinterpret_cast<const uint8_t*>(address.data()),
                                                        sizeof(address)));
    }
    // Pop-up sheets skip the row repaint.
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
    // A click anywhere on a spanned cell selects the cell's origin; with testOnly set it only
    // reports whether that origin could be selected.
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
            // A match needs a selectable cell whose category, label and index all equal the key.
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

GridCoord cuiSheet::FindCellOrigin(int col, int row) const
{
    // Before the sheet is built the origin is a default-constructed GridCoord.
    return built_ ? cursor_.FindOrigin(col, row) : GridCoord{};
}

void cuiSheet::ScrollHome()
{
    grid_.SetTopRow(0);
    grid_.SetLeftCol(0);
    Display().GeometryChanged();
    // Setting the same cell again runs the selection handler and moves the grid's cursor anew
    // after the scroll to the top-left.
    SetCurrentCell(grid_.Col(), grid_.Row());
}

// ---- Marks: the cursor keeps them once the sheet is built.

void cuiSheet::SetCellMark(int col, int row, bool on)
{
    // The mark and highlight calls below only forward to the cursor once the sheet is built;
    // before that they do nothing.
    if (built_)
        cursor_.SetMark(col, row, on);
}

void cuiSheet::SetCellHighlight(int col, int row, bool on)
{
    if (built_)
        cursor_.SetHighlight(col, row, on);
}

void cuiSheet::ClearMarks()
{
    if (built_)
        cursor_.ClearMarks();
}

void cuiSheet::RefreshHighlights()
{
    if (built_)
        cursor_.RefreshHighlights();
}

void cuiSheet::InvalidateMarkedCells()
{
    if (built_)
        cursor_.InvalidateMarked();
}

bool cuiSheet::IsCellSelected(int col, int row) const { return built_ && cursor_.IsSelected(col, row); }

void cuiSheet::UpdateMarks(int col, int row)
{
    // The Shift state lets the cursor decide how the marks follow the new cell.
    if (built_)
        cursor_.UpdateMarks({col, row}, Display().ShiftDown());
}

// ---- Repaints.

void cuiSheet::InvalidateRow(int row)
{
    // Column 0 only checks that the row exists; the repaint then covers the non-fixed columns.
    if (!Contains(0, row))
        return;
    for (int col = grid_.FixedCols(); col < grid_.ColCount(); ++col)
        Display().InvalidateCell(col, row);
}
