// Rows built in advance: the kinds that grow and shrink by whole rows while shown.
#include "sheets/cuiSheet.h"

#include <algorithm>

// Each row past the shown ones copies the row above with its cell Index raised by one. With 3 rows
// shown and a capacity of 5, rows 3 and 4 get Index +1 and +2 over row 2. Starting at 1 or above
// keeps row - 1 valid.
void cuiSheet::FillReservedRows()
{
    for (int row = std::max(grid_.RowCount(), 1); row < slots_.RowCapacity(); ++row) {
        for (int col = 0; col < slots_.ColCount(); ++col) {
            const clsSheetCellId& above = slots_.At(col, row - 1);
            clsSheetCellId& slot = slots_.At(col, row);
            slot.Cell.Assign(above.Cell);
            slot.Cell.Index += 1;
            slot.Bits = above.Bits;
        }
    }
}

void cuiSheet::SetRowMultiSelect(int row, bool on)
{
    // Sets or clears kSlotMultiSelect in every slot column of one row.
    for (int col = 0; col < slots_.ColCount(); ++col) {
        uint8_t& bits = slots_.At(col, row).Bits;
        bits = on ? (bits | kSlotMultiSelect) : (bits & ~kSlotMultiSelect);
    }
}

bool cuiSheet::AddReservedRow()
{
    const int rows = grid_.RowCount();
    // Fails when no row is shown or every reserved row is already shown. The old last row becomes
    // markable, the new last row is not, and it copies the old last row's height.
    if (rows < 1 || rows >= slots_.RowCapacity())
        return false;
    SetRowMultiSelect(rows - 1, true);
    SetRowMultiSelect(rows, false);
    grid_.SetRowCount(rows + 1);
    grid_.SetRowHeight(rows, grid_.RowHeight(rows - 1));
    if (display_)
        display_->GeometryChanged();
    return true;
}

bool cuiSheet::DropLastRow(int firstDataRow)
{
    const int rows = grid_.RowCount();
    // With 5 rows and firstDataRow 3 the drop is allowed (3 >= 3), leaving 4. Row rows-2 becomes
    // the new unmarkable last row, and the cursor moves up one within [firstDataRow, rows-2].
    if (rows - 2 < std::max(firstDataRow, 0))
        return false;
    SetRowMultiSelect(rows - 2, false);
    grid_.SetRowCount(rows - 1);
    grid_.SetCurrent(grid_.Col(), std::clamp(grid_.Row() - 1, firstDataRow, rows - 2));
    if (display_)
        display_->GeometryChanged();
    return true;
}

void cuiSheet::LockHiddenColumns()
{
    // Only zero-width columns are touched; kCellFlagS is cleared in every reserved row, shown or
    // not.
    for (int col = 0; col < grid_.ColCount(); ++col) {
        if (grid_.ColWidth(col) != 0)
            continue;
        for (int row = 0; row < slots_.RowCapacity(); ++row)
            slots_.At(col, row).Cell.SecondFlags &= static_cast<uint8_t>(~kCellFlagS);
    }
}
