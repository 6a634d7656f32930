#pragma once
#include "sheets/clsSheetCellId.h"

#include <vector>

// The cell slots of a sheet, ColCount x rows, row by row. Sheet kinds that add rows
// while they run reserve more rows than the definition gives; the slots allocated are
// the larger of the two. Asking for a slot outside them ends the program ("Illegal
// Cell selection"): a wrong position is a fault in the sheet's definition or code,
// and writing past the slots would corrupt memory.
class SheetSlots {
public:
    // Drops every slot and makes cols x max(rows, reservedRows) empty ones.
    void Allocate(int cols, int rows, int reservedRows);

    clsSheetCellId& At(int col, int row);
    const clsSheetCellId& At(int col, int row) const;
    bool Contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

    int ColCount() const { return cols_; }
    // The rows allocated, reserve included.
    int RowCapacity() const { return rows_; }

private:
    size_t IndexOf(int col, int row) const;

    std::vector<clsSheetCellId> slots_;
    int cols_ = 0;
    int rows_ = 0;
};
