#include "sheets/GridGeometry.h"

#include <algorithm>

int GridGeometry::Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

void GridGeometry::SetColCount(int count)
{
    colWidths_.resize(static_cast<size_t>(std::max(count, 1)), defaultColWidth_);
    KeepInRange();
}

void GridGeometry::SetRowCount(int count)
{
    rowHeights_.resize(static_cast<size_t>(std::max(count, 1)), defaultRowHeight_);
    KeepInRange();
}

void GridGeometry::SetFixedCols(int count)
{
    fixedCols_ = Clamp(count, 0, ColCount() - 1);
    KeepInRange();
}

void GridGeometry::SetFixedRows(int count)
{
    fixedRows_ = Clamp(count, 0, RowCount() - 1);
    KeepInRange();
}

void GridGeometry::SetColWidth(int col, int width)
{
    if (col >= 0 && col < ColCount())
        colWidths_[static_cast<size_t>(col)] = std::max(width, 0);
}

void GridGeometry::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < RowCount())
        rowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
}

int GridGeometry::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : 0;
}

int GridGeometry::RowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? rowHeights_[static_cast<size_t>(row)] : 0;
}

void GridGeometry::SetClientSize(int width, int height)
{
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
}

void GridGeometry::SetLeftCol(int col) { leftCol_ = Clamp(col, fixedCols_, ColCount() - 1); }

void GridGeometry::SetTopRow(int row) { topRow_ = Clamp(row, fixedRows_, RowCount() - 1); }

void GridGeometry::SetCurrent(int col, int row)
{
    if (col >= 0 && col < ColCount() && row >= 0 && row < RowCount()) {
        col_ = col;
        row_ = row;
    }
}

void GridGeometry::KeepInRange()
{
    fixedCols_ = Clamp(fixedCols_, 0, ColCount() - 1);
    fixedRows_ = Clamp(fixedRows_, 0, RowCount() - 1);
    SetLeftCol(leftCol_);
    SetTopRow(topRow_);
    col_ = Clamp(col_, 0, ColCount() - 1);
    row_ = Clamp(row_, 0, RowCount() - 1);
}
