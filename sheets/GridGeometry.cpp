/*
 * Lays out the columns and rows of a grid on a client area and answers hit tests, rectangles, page
 * sizes and scroll targets. Each question goes through an Axis built on the fly from one
 * direction's sizes, fixed count, first scrolling item and client extent. Every Axis query walks
 * the items in view with Walk. Setters clamp their values, and count changes run KeepInRange so
 * the fixed counts, the scroll position and the current cell stay valid.
 */
#include "sheets/GridGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

// One direction of the layout: the sizes of the columns (rows), how many are fixed, the
// first scrolling one in view, and the client's extent. Columns and rows lay out alike,
// so every question is answered once, here.
struct GridGeometry::Axis {
    // Refers to the geometry's own vector, so an Axis must not outlive the call that made it.
    const std::vector<int>& sizes;
    int fixed;
    int first;
    int client;

    int Count() const { return static_cast<int>(sizes.size()); }
    int Size(int item) const { return sizes[static_cast<size_t>(item)]; }

    int FixedSize() const
    {
        int size = 0;
        for (int item = 0; item < fixed; ++item)
            size += Size(item);
        return size;
    }

    // Calls visit(item, start) for each item in view, fixed ones first, until it answers false.
    template <class Visit>
    void Walk(Visit visit) const
    {
        int start = 0;
        for (int item = 0; item < fixed && start < client; start += Size(item++))
            if (!visit(item, start))
                return;
        // Scrolling items start after all fixed ones, so none is visited when the fixed items fill
        // the client. With widths 30, 40, 50, 60, one fixed, first 2 and client 100, the walk
        // visits item 0 at 0, item 2 at 30 and item 3 at 80.
        start = FixedSize();
        for (int item = first; item < Count() && start < client; start += Size(item++))
            if (!visit(item, start))
                return;
    }

    std::optional<int> Start(int item) const
    {
        std::optional<int> found;
        Walk([&](int at, int start) {
            if (at == item)
                found = start;
            return !found;
        });
        return found;
    }

    int ItemAt(int position) const
    {
        int found = -1;
        if (position >= 0 && position < client)
            Walk([&](int item, int start) {
                // An item of size 0 never matches, so a hidden column is never hit.
                if (position >= start && position < start + Size(item))
                    found = item;
                return found < 0;
            });
        return found;
    }

    std::vector<int> InView() const
    {
        std::vector<int> items;
        Walk([&](int item, int) {
            items.push_back(item);
            return true;
        });
        return items;
    }

    int Used() const
    {
        int end = 0;
        Walk([&](int item, int start) {
            end = start + Size(item);
            return true;
        });
        // In the walk above the last item ends at 140, so 100 is answered.
        return std::min(end, client);
    }

    int WhollyInView() const
    {
        int count = 0;
        Walk([&](int item, int start) {
            // Counts scrolling items that end at or before the client's edge: in the example, only
            // item 2.
            count += item >= fixed && start + Size(item) <= client;
            return true;
        });
        return count;
    }

    // The smallest first item with which `item` still ends inside the client.
    int FirstToShow(int item) const
    {
        // Example: widths 30, 40, 50, 60 with one fixed and client 100 leave 70; for item 3, 60
        // plus 50 exceeds 70, so 3 is answered. An item larger than the room answers itself, and
        // the result never goes below the fixed count.
        const int room = client - FixedSize();
        int from = item;
        for (int used = Size(item); from - 1 >= fixed && used + Size(from - 1) <= room; --from)
            used += Size(from - 1);
        return from;
    }

    // The first item after the least scroll that shows `item` wholly.
    int FirstShowing(int item) const
    {
        if (item < fixed)
            return first;
        if (item < first)
            return item;
        const std::optional<int> start = Start(item);
        if (start && *start + Size(item) <= client)
            return first;
        // The max means this branch only moves the view forward; an item left of the view was
        // handled above.
        return std::max(first, FirstToShow(item));
    }
};

GridGeometry::Axis GridGeometry::ColAxis() const { return {colWidths_, fixedCols_, leftCol_, clientWidth_}; }

GridGeometry::Axis GridGeometry::RowAxis() const { return {rowHeights_, fixedRows_, topRow_, clientHeight_}; }

int GridGeometry::Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

void GridGeometry::SetColCount(int count)
{
    // Resizing keeps existing widths and gives new columns the default; a count of 0 or less keeps
    // one column.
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
    // At most count - 1, so at least one scrolling column always remains for LeftCol.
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
    // Changing a width leaves the scroll position alone, because it is kept in items, not pixels.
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
    // Fixed counts come first because they are the lower bounds that SetLeftCol and SetTopRow
    // clamp to.
    fixedCols_ = Clamp(fixedCols_, 0, ColCount() - 1);
    fixedRows_ = Clamp(fixedRows_, 0, RowCount() - 1);
    SetLeftCol(leftCol_);
    SetTopRow(topRow_);
    col_ = Clamp(col_, 0, ColCount() - 1);
    row_ = Clamp(row_, 0, RowCount() - 1);
}

CellRect GridGeometry::GetCellRect(int col, int row) const
{
    const std::optional<int> left = ColAxis().Start(col);
    const std::optional<int> top = RowAxis().Start(row);
    // Start answers nothing for an item out of view or out of range, which gives the empty
    // rectangle.
    if (!left || !top || ColWidth(col) < 1 || RowHeight(row) < 1)
        return {};
    return {*left, *top, *left + ColWidth(col), *top + RowHeight(row)};
}

GridCoord GridGeometry::MouseToCell(int x, int y) const
{
    const int col = ColAxis().ItemAt(x);
    const int row = RowAxis().ItemAt(y);
    if (col < 0 || row < 0)
        return {};
    return {col, row};
}

std::vector<int> GridGeometry::VisibleCols() const { return ColAxis().InView(); }

std::vector<int> GridGeometry::VisibleRows() const { return RowAxis().InView(); }

int GridGeometry::PageRows() const { return std::max(RowAxis().WhollyInView(), 1); }

int GridGeometry::PageCols() const { return std::max(ColAxis().WhollyInView(), 1); }

int GridGeometry::SizingColAt(int x, int y) const
{
    // Only the band of fixed rows, cut at the client's height, can start a resize.
    if (y < 0 || y >= std::min(FixedHeight(), clientHeight_))
        return -1;
    int found = -1;
    // Starting one beyond the margin accepts distances 0 to 3, and the strict comparison keeps the
    // left column of a tie. Example: a right edge at 30 and x at 32 give distance 2.
    int distance = kSizingMargin + 1;
    ColAxis().Walk([&](int col, int start) {
        const int away = std::abs(x - (start + ColWidth(col)));
        if (ColWidth(col) >= 1 && away < distance) {
            found = col;
            distance = away;
        }
        return true;
    });
    return found;
}

int GridGeometry::FixedWidth() const { return ColAxis().FixedSize(); }

int GridGeometry::FixedHeight() const { return RowAxis().FixedSize(); }

int GridGeometry::UsedWidth() const { return ColAxis().Used(); }

int GridGeometry::UsedHeight() const { return RowAxis().Used(); }

int GridGeometry::MaxLeftCol() const { return ColAxis().FirstToShow(ColCount() - 1); }

int GridGeometry::MaxTopRow() const { return RowAxis().FirstToShow(RowCount() - 1); }

bool GridGeometry::MoveCursorTo(int col, int row, bool show)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return false;
    SetCurrent(col, row);
    // Without show the current cell still moves, and false is answered because nothing scrolled.
    if (!show)
        return false;
    const int leftCol = ColAxis().FirstShowing(col);
    const int topRow = RowAxis().FirstShowing(row);
    const bool scrolled = leftCol != leftCol_ || topRow != topRow_;
    SetLeftCol(leftCol);
    SetTopRow(topRow);
    return scrolled;
}
