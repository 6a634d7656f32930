#pragma once
#include "cells/cmcCellCapsule.h"

#include <vector>

// A cell's column and row; -1/-1 is no cell.
struct GridCoord {
    int col = -1;
    int row = -1;
    bool operator==(const GridCoord&) const = default;
};

// The geometry of a grid, without a window: column and row counts, the fixed rows and
// columns at the top and left, column widths and row heights, the scroll position in
// items (LeftCol, TopRow: the first scrolling column and row in view), the client size
// and the current cell. Sizes are logical pixels. A column of width 0 is hidden.
//
// The sheet sets it while building; the grid widget paints and hit-tests through it;
// printing lays pages out with it.
class GridGeometry {
public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 24;

    // Counts below 1 become 1. New columns and rows take the default sizes; the fixed
    // counts, the scroll position and the current cell are kept within the new counts.
    void SetColCount(int count);
    void SetRowCount(int count);
    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }

    // Clamped to 0 .. count - 1.
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }

    // The size new columns and rows take; existing ones keep theirs.
    void SetDefaultColWidth(int width) { defaultColWidth_ = width < 0 ? 0 : width; }
    void SetDefaultRowHeight(int height) { defaultRowHeight_ = height < 0 ? 0 : height; }
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }

    // Out-of-range indexes are ignored (setters) or answer 0 (getters); negative sizes are 0.
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    int ColWidth(int col) const;
    int RowHeight(int row) const;

    // The viewport's size in pixels.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    // The scroll position, kept within FixedCols/FixedRows .. count - 1.
    void SetLeftCol(int col);
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }

    // The current cell: any cell in range, fixed ones included; never clamped into the
    // scrolling area. Out-of-range positions are ignored.
    void SetCurrent(int col, int row);
    int Col() const { return col_; }
    int Row() const { return row_; }

    // The layout on the client area: the fixed columns (rows) from the left (top), then
    // the scrolling ones from LeftCol (TopRow) on, as far as the client reaches.

    // The rectangle of a cell in client coordinates; a cell cut off at the client's
    // edge keeps its whole size, so text aligns as in the full cell. Empty ({}) for a
    // cell out of range, not in view, or of width or height 0: callers place editors
    // and pop-ups by it and must not place them on a hidden cell.
    CellRect GetCellRect(int col, int row) const;
    // The cell under a client point; -1/-1 outside every cell in view.
    GridCoord MouseToCell(int x, int y) const;
    // The columns (rows) in view, fixed ones first, the last one possibly cut off.
    std::vector<int> VisibleCols() const;
    std::vector<int> VisibleRows() const;
    // The scrolling rows (columns) wholly in view, at least 1: what a page moves.
    int PageRows() const;
    int PageCols() const;
    // The widths (heights) of the fixed columns (rows) together.
    int FixedWidth() const;
    int FixedHeight() const;
    // Where the cells in view end, at most the client's size; beyond is background.
    int UsedWidth() const;
    int UsedHeight() const;
    // The largest LeftCol (TopRow) at which the last columns (rows) still fill the
    // client area; scrolling further would only show background.
    int MaxLeftCol() const;
    int MaxTopRow() const;

    // The column whose right edge lies within kSizingMargin pixels of a point in the
    // fixed rows, nearest first, the left one of two as near: the column a drag there
    // resizes. -1 elsewhere, and hidden columns are never taken.
    static constexpr int kSizingMargin = 3;
    int SizingColAt(int x, int y) const;

    // Makes the cell current; with `show`, scrolls the least that brings a scrolling
    // cell wholly into view (as much of it as fits when it is larger than the client).
    // Answers whether LeftCol or TopRow changed.
    bool MoveCursorTo(int col, int row, bool show);

private:
    struct Axis;
    Axis ColAxis() const;
    Axis RowAxis() const;
    static int Clamp(int value, int low, int high);
    void KeepInRange();

    std::vector<int> colWidths_ = std::vector<int>(1, kDefaultColWidth);
    std::vector<int> rowHeights_ = std::vector<int>(1, kDefaultRowHeight);
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int defaultColWidth_ = kDefaultColWidth;
    int defaultRowHeight_ = kDefaultRowHeight;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int leftCol_ = 0;
    int topRow_ = 0;
    int col_ = 0;
    int row_ = 0;
};
