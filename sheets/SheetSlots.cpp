/*
 * Owns a sheet's flat, row-by-row slot array and checks every position before indexing it.
 */
#include "sheets/SheetSlots.h"

#include "sheets/SheetBuildFault.h"

#include <algorithm>

void SheetSlots::Allocate(int cols, int rows, int reservedRows)
{
    cols_ = std::max(cols, 0);
    // Negative sizes count as zero, and clearing first makes every slot a fresh one.
    rows_ = std::max({rows, reservedRows, 0});
    slots_.clear();
    slots_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
}

size_t SheetSlots::IndexOf(int col, int row) const
{
    if (!Contains(col, row))
        SheetBuildFault("Illegal Cell selection");
    // E.g. with 5 columns, column 2 of row 3 is slot 3 * 5 + 2 = 17.
    return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
}

clsSheetCellId& SheetSlots::At(int col, int row) { return slots_[IndexOf(col, row)]; }

const clsSheetCellId& SheetSlots::At(int col, int row) const { return slots_[IndexOf(col, row)]; }
