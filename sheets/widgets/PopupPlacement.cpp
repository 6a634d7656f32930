#include "sheets/widgets/PopupPlacement.h"

#include <algorithm>

namespace {
constexpr int kRightOfCellEdge = 8;
}

Rect PlaceBesideCell(Rect cell, Rect workArea, int width, int height)
{
    int x = cell.left + kRightOfCellEdge;
    int y = cell.Bottom();
    bool coversCell = false;
    if (y + height > workArea.Bottom()) {
        if (height < cell.top - workArea.top) {
            y = cell.top - height;
        } else {
            y = workArea.Bottom() - height;
            coversCell = true;
        }
    }
    if (x + width > workArea.Right())
        x = coversCell && width < cell.left - workArea.left ? cell.left - width : workArea.Right() - width;
    // A cell beyond the right edge (its window runs off the screen) would take the pop-up
    // along past the edge.
    x = std::min(x, workArea.Right() - width);
    return {std::max(x, workArea.left), std::max(y, workArea.top), width, height};
}
