/*
 * Moves the cursor of a shown sheet and keeps the mark and highlight bits of its slots. Walk takes
 * one step at a time through StepFrom, which looks straight along the line with NextInLine and,
 * outside pop-ups, falls back to NearestFromTarget. UpdateMarks runs before the grid's current
 * cell moves and sets the anchor, the marks and, through RefreshHighlights, the highlights. Each
 * bit that changes reports its cell, with the cells drawn together with it, to the invalidate
 * callback.
 */
#include "sheets/SheetCursor.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

} // namespace

SheetCursor::SheetCursor(SheetSlots& slots, const GridGeometry& grid, const SheetStyle& style, Invalidate invalidate)
    : slots_(slots), grid_(grid), style_(style), invalidate_(std::move(invalidate))
{
}

bool SheetCursor::Contains(int col, int row) const
{
    // Both the grid's size and the slots must hold the cell; IsSelectable checks only the slots.
    return col >= 0 && row >= 0 && col < grid_.ColCount() && row < grid_.RowCount() && slots_.Contains(col, row);
}

bool SheetCursor::IsSelectable(int col, int row) const
{
    return slots_.Contains(col, row) && slots_.At(col, row).Cell.HasSecondFlag(kCellFlagS);
}

// 'T' and '+' cells belong to the cell on their left.
GridCoord SheetCursor::FindOrigin(int col, int row) const
{
    if (!Contains(col, row))
        return {};
    // Column 0 is the origin even when it carries 'T' or '+'.
    while (col > 0) {
        const cmcCellObj& cell = slots_.At(col, row).Cell;
        if (!cell.HasSecondFlag(kCellFlagT) && !cell.HasFlag(kCellFlagPlus))
            break;
        --col;
    }
    return {col, row};
}

// ---- Moves.

std::optional<GridCoord> SheetCursor::Walk(int dx, int dy, bool wrap, bool popup)
{
    // Walk(2, 5) moves two cells right and ignores dy; Walk(0, -3) moves three cells up.
    const int sx = Sign(dx);
    const int sy = sx != 0 ? 0 : Sign(dy);
    if (sx == 0 && sy == 0)
        return std::nullopt;
    const int steps = sx != 0 ? std::abs(dx) : std::abs(dy);
    GridCoord at = Current();
    // A step that finds no cell ends the walk where it got, so a blocked first step returns the
    // current cell; target_ follows each landing.
    for (int i = 0; i < steps; ++i) {
        if (!StepFrom(at, sx, sy, wrap, popup))
            break;
        target_ = at;
    }
    return at;
}

// One step: straight along the line first; when the line holds no selectable cell
// (not in pop-ups), line by line the cell nearest the remembered target.
bool SheetCursor::StepFrom(GridCoord& at, int sx, int sy, bool wrap, bool popup) const
{
    GridCoord next = NextInLine(at, sx, sy, wrap);
    if (next.col < 0 && !popup)
        next = NearestFromTarget(at, sx, sy);
    if (next.col < 0)
        return false;
    at = next;
    return true;
}

GridCoord SheetCursor::NextInLine(GridCoord from, int sx, int sy, bool wrap) const
{
    const int cols = grid_.ColCount();
    const int rows = grid_.RowCount();
    GridCoord at = from;
    for (;;) {
        at.col += sx;
        at.row += sy;
        if (wrap) {
            // Adding the size before the modulo turns -1 into the last index: with 5 columns,
            // column 0 minus 1 gives 4. Coming back to `from` means no other cell of the line is
            // selectable.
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

GridCoord SheetCursor::NearestFromTarget(GridCoord from, int sx, int sy) const
{
    const bool vertical = sy != 0;
    // The reference is the target's column for a vertical move (its row for a horizontal one), or
    // the starting cell's when no target is set.
    const int reference = vertical ? (target_.col >= 0 ? target_.col : from.col)
                                   : (target_.row >= 0 ? target_.row : from.row);
    const int lines = vertical ? grid_.RowCount() : grid_.ColCount();
    const int across = vertical ? grid_.ColCount() : grid_.RowCount();
    // Scans the following rows (or columns) in the direction of the move and takes the first one
    // that holds any selectable cell.
    for (int line = (vertical ? from.row : from.col) + (vertical ? sy : sx); line >= 0 && line < lines;
         line += vertical ? sy : sx) {
        GridCoord best;
        int bestDistance = across + 1;
        // Scanning from the low end keeps the leftmost (topmost) of two as near.
        for (int i = 0; i < across; ++i) {
            const GridCoord at = vertical ? GridCoord{i, line} : GridCoord{line, i};
            // With reference column 3 and selectable cells at columns 1 and 5, both lie 2 away and
            // column 1 is kept.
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

// ---- Marks.

void SheetCursor::SetMark(int col, int row, bool on)
{
    // Unmarking works on any cell in the grid; marking needs 'S'.
    if (!Contains(col, row) || (on && !IsSelectable(col, row)))
        return;
    uint8_t& bits = slots_.At(col, row).Bits;
    const uint8_t was = bits;
    bits = on ? (bits | kSlotMarked) : (bits & ~kSlotMarked);
    if (bits != was)
        InvalidateRun(col, row);
}

void SheetCursor::SetHighlight(int col, int row, bool on)
{
    if (!Contains(col, row))
        return;
    uint8_t& bits = slots_.At(col, row).Bits;
    const uint8_t was = bits;
    bits = on ? (bits | kSlotHighlighted) : (bits & ~kSlotHighlighted);
    // Any request to highlight marks the sheet unclean, even when the bit was already set, so the
    // next RefreshHighlights without marks sweeps the whole grid.
    if (on)
        clean_ = false;
    if (bits != was)
        InvalidateRun(col, row);
}

void SheetCursor::ClearMarks()
{
    for (int row = 0; row < grid_.RowCount(); ++row)
        for (int col = 0; col < grid_.ColCount(); ++col)
            SetMark(col, row, false);
    // marks_ drops before the refresh so that each remaining highlight is cleared too.
    marks_ = false;
    RefreshHighlights();
}

void SheetCursor::RefreshHighlights()
{
    if (!marks_) {
        if (clean_)
            return;
        for (int row = 0; row < grid_.RowCount(); ++row)
            for (int col = 0; col < grid_.ColCount(); ++col)
                SetHighlight(col, row, false);
        clean_ = true;
        return;
    }
    // Sheets with another multi-select style keep their highlights as they are.
    if (style_.MultiSelect != kMultiSelectLine)
        return;
    for (int row = 0; row < grid_.RowCount(); ++row) {
        bool marked = false;
        for (int col = 0; col < grid_.ColCount() && !marked; ++col)
            marked = (slots_.At(col, row).Bits & kSlotMarked) != 0;
        for (int col = grid_.FixedCols(); col < grid_.ColCount(); ++col)
            SetHighlight(col, row, marked);
    }
}

void SheetCursor::InvalidateMarked() const
{
    for (int row = 0; row < grid_.RowCount(); ++row)
        for (int col = 0; col < grid_.ColCount(); ++col)
            if (slots_.At(col, row).Bits & (kSlotMarked | kSlotHighlighted))
                invalidate_(col, row);
    invalidate_(grid_.Col(), grid_.Row());
}

bool SheetCursor::IsSelected(int col, int row) const
{
    if (!Contains(col, row))
        return false;
    const uint8_t bits = slots_.At(col, row).Bits;
    // Mark and highlight bits show only on slots that allow multi-select.
    if ((bits & kSlotMultiSelect) && (bits & (kSlotMarked | kSlotHighlighted)))
        return true;
    return col == grid_.Col() && row == grid_.Row();
}

void SheetCursor::UpdateMarks(GridCoord n, bool shiftDown)
{
    if (!Contains(n.col, n.row))
        return;
    const GridCoord o = Current();
    // Trace on a multi-select sheet where both cells allow it: with Shift down, a move from (3,1)
    // to (2,2) keeps the set anchor and marks the box from it; without Shift the anchor jumps to
    // (2,2), and either the old cell alone is unmarked or, with marks present, all marks are
    // cleared.
    bool extending = shiftDown || dragMarking_;
    const bool bothMulti = (slots_.At(o.col, o.row).Bits & kSlotMultiSelect) &&
                           (slots_.At(n.col, n.row).Bits & kSlotMultiSelect);
    const bool multi = ((style_.MultiSelect != kMultiSelectNone && n != o) || marks_) && bothMulti;
    if (!multi || !extending || anchor_.col < 0)
        anchor_ = n;
    // The lock cancels extension and any drag only after the anchor was chosen, so a locked Shift
    // move keeps the old anchor.
    if (markLock_ && markLock_()) {
        dragMarking_ = false;
        extending = false;
    }
    if (extending && multi) {
        MarkBox(o, n);
        marks_ = true;
    } else if (!marks_) {
        SetMark(o.col, o.row, false);
        SetHighlight(o.col, o.row, false);
    } else {
        ClearMarks();
    }
    // The new cell is marked in every case, but after ClearMarks marks_ stays false.
    SetMark(n.col, n.row, true);
    RefreshHighlights();
}

// Every cell of the box spanning the anchor, the old and the new cell: marked inside
// the rectangle from the anchor to the new cell, unmarked where the marks shrink.
void SheetCursor::MarkBox(GridCoord o, GridCoord n)
{
    // Anchor (1,1), old (4,3) and new (2,2) give the box of columns 1-4 and rows 1-3; columns 1-2
    // of rows 1-2 end marked, the rest of the box unmarked.
    const int left = std::min({anchor_.col, o.col, n.col});
    const int right = std::max({anchor_.col, o.col, n.col});
    const int top = std::min({anchor_.row, o.row, n.row});
    const int bottom = std::max({anchor_.row, o.row, n.row});
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            SetMark(c, r,
                    c >= std::min(anchor_.col, n.col) && c <= std::max(anchor_.col, n.col) &&
                        r >= std::min(anchor_.row, n.row) && r <= std::max(anchor_.row, n.row));
}

void SheetCursor::MarkIndexRange(const CellRowRange& range)
{
    ClearMarks();
    const GridCoord current = Current();
    const cmcCellObj& here = slots_.At(current.col, current.row).Cell;
    const int32_t first = std::min(range.First, range.Last);
    const int32_t last = std::max(range.First, range.Last);
    // The far end is the bound whose index lies farther from the current cell's, ties going to
    // First: current index 10 with range 4..12 gives 4.
    const int32_t farEnd = std::abs(range.First - here.Index) >= std::abs(range.Last - here.Index) ? range.First
                                                                                                   : range.Last;
    for (int row = 0; row < grid_.RowCount(); ++row) {
        for (int col = 0; col < grid_.ColCount(); ++col) {
            const cmcCellObj& cell = slots_.At(col, row).Cell;
            if (cell.Label != here.Label || cell.Index < first || cell.Index > last)
                continue;
            SetMark(col, row, true);
            // The anchor takes the current column and the row of a cell holding the far index;
            // when several rows hold it, the last one scanned wins.
            if (cell.Index == farEnd)
                anchor_ = {current.col, row};
        }
    }
    marks_ = true;
    RefreshHighlights();
}

std::optional<std::pair<int32_t, int32_t>> SheetCursor::MarkedIndexRange() const
{
    if (!marks_ || !Contains(anchor_.col, anchor_.row))
        return std::nullopt;
    const int32_t a = slots_.At(anchor_.col, anchor_.row).Cell.Index;
    const int32_t c = slots_.At(grid_.Col(), grid_.Row()).Cell.Index;
    return std::pair{std::min(a, c), std::max(a, c)};
}

void SheetCursor::InvalidateRun(int col, int row) const
{
    // The origin lies in the same row, so the run is the origin and the 'T' or '+' cells right
    // after it, up to the first other cell.
    const GridCoord origin = FindOrigin(col, row);
    if (origin.col < 0)
        return;
    invalidate_(origin.col, origin.row);
    for (int c = origin.col + 1; c < grid_.ColCount(); ++c) {
        const cmcCellObj& cell = slots_.At(c, row).Cell;
        if (!cell.HasSecondFlag(kCellFlagT) && !cell.HasFlag(kCellFlagPlus))
            break;
        invalidate_(c, row);
    }
}
