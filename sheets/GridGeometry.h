#pragma once
#include <vector>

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

private:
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
