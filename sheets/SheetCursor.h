#pragma once
#include "cells/cmcCellCapsule.h"
#include "sheets/GridGeometry.h"
#include "sheets/SheetSlots.h"
#include "sheets/SheetStyle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The cursor of a shown sheet with its marks: where a move lands, which cells are
// marked or highlighted, and the anchor that a Shift move or a drag extends from.
// The grid holds the current cell; this reads it and writes only the slots' mark
// bits, reporting each cell whose look changes to `invalidate`. It knows neither the
// window nor the cell procedure, so a few slots and a grid are enough to drive it.
class SheetCursor {
public:
    using Invalidate = std::function<void(int col, int row)>;

    SheetCursor(SheetSlots& slots, const GridGeometry& grid, const SheetStyle& style, Invalidate invalidate);
    SheetCursor(const SheetCursor&) = delete;
    SheetCursor& operator=(const SheetCursor&) = delete;

    // A cell with 'S' can be current.
    bool IsSelectable(int col, int row) const;
    // The cell a 'T' or '+' cell belongs to: the first to its left that is neither;
    // no cell outside the grid.
    GridCoord FindOrigin(int col, int row) const;

    // Where a move of (dx, dy) from the current cell lands, one selectable cell a step;
    // a horizontal move wins over a vertical one, and nullopt is no move at all. With
    // `wrap` a step goes on past the edges; `popup` sheets only look straight along the
    // line, others go on from the remembered target when the line holds no cell.
    std::optional<GridCoord> Walk(int dx, int dy, bool wrap, bool popup);

    // Only selectable cells are marked.
    void SetMark(int col, int row, bool on);
    void SetHighlight(int col, int row, bool on);
    void ClearMarks();
    // Without marks every highlight goes (once); with marks on a line-select sheet
    // every row holding a mark is highlighted from the fixed columns on.
    void RefreshHighlights();
    // Marked and highlighted cells and the current cell, whose look follows the focus.
    void InvalidateMarked() const;
    // Painted as selected: marked or highlighted where it may be, or current.
    bool IsSelected(int col, int row) const;
    // Before the current cell moves to `next`: extends the marks from the anchor while
    // Shift is down or a drag marks, else starts over at `next`.
    void UpdateMarks(GridCoord next, bool shiftDown);
    // Marks every cell with the current cell's label whose index lies in the range;
    // the anchor goes to the row of the range's far end.
    void MarkIndexRange(const CellRowRange& range);
    // The indexes from the anchor's to the current cell's while marks are present.
    std::optional<std::pair<int32_t, int32_t>> MarkedIndexRange() const;
    // A cell with the cells drawn together with it: its continuations and the 'T'
    // cells that show its selection.
    void InvalidateRun(int col, int row) const;

    bool MarksPresent() const { return marks_; }
    GridCoord Anchor() const { return anchor_; }
    void SetDragMarking(bool on) { dragMarking_ = on; }
    // The list-editing mark lock: while it answers true, moves never extend marks.
    void SetMarkLock(std::function<bool()> lock) { markLock_ = std::move(lock); }

private:
    bool Contains(int col, int row) const;
    GridCoord Current() const { return {grid_.Col(), grid_.Row()}; }
    bool StepFrom(GridCoord& at, int sx, int sy, bool wrap, bool popup) const;
    GridCoord NextInLine(GridCoord from, int sx, int sy, bool wrap) const;
    GridCoord NearestFromTarget(GridCoord from, int sx, int sy) const;
    void MarkBox(GridCoord o, GridCoord n);

    SheetSlots& slots_;
    const GridGeometry& grid_;
    const SheetStyle& style_;
    Invalidate invalidate_;
    GridCoord anchor_;
    GridCoord target_;
    bool marks_ = false;
    bool dragMarking_ = false;
    bool clean_ = true; // no highlight bit is set
    std::function<bool()> markLock_;
};
