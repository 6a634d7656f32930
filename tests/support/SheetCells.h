#pragma once
#include "cells/cmcCellCapsule.h"
#include "sheets/GridGeometry.h"
#include "sheets/cuiSheet.h"

#include <QPoint>

#include <cstdint>
#include <optional>

namespace testing_support {

// Where `sheet` shows the cell of `label` and `index`, first by rows; nullopt for nowhere.
inline std::optional<GridCoord> FindCell(cuiSheet& sheet, int32_t label, int32_t index = 0)
{
    const GridGeometry& grid = sheet.Grid();
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            if (const cmcCellObj& cell = sheet.GetCell(col, row); cell.Label == label && cell.Index == index)
                return GridCoord{col, row};
    return std::nullopt;
}

// The middle of a cell's rectangle, where a click on the cell lands.
inline QPoint Centre(const CellRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

} // namespace testing_support
