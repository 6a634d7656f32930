#pragma once
#include "cells/BankRanges.h"
#include "cells/cmcCellCapsule.h"

#include <cstdint>

class ModelData;

// The maker's lock (bit 3 of a table's or a row's flag byte) on a list's entries, one
// rule for every row command: a locked entry may move, its row flags travelling with it
// (rows inserted or deleted above it, Move up or down), but no command removes it
// (Delete), overwrites it (Paste, Clear), pushes it off the list's end (Insert) or hands
// it out (Copy). A locked table locks every row, so its rows still move but an insert
// would push its last row out. The frame refuses by this rule whichever way the command
// came (the pop-up or Edit menu, Ctrl+C, Ctrl+V): no item is greyed for the lock, so
// each refusal is said by the same lock box.

// Rows lo..hi of a list, empty when lo > hi.
struct ListRowSpan {
    int lo;
    int hi;
};

// The rows a row command may act on: those of the list, or of the bank the cell shows.
ListRowSpan RowCommandBounds(int32_t category, const CellBankRange& bank);

// The rows `command` works on from the cell's `index`: the marked rows when `range`
// gives some, else the cell's; a paste the rows the clipboard's `clipCount` entries fill.
// Clamped to `bounds`.
ListRowSpan RowCommandRows(int32_t command, int32_t index, const CellRowRange& range, int clipCount,
                           const ListRowSpan& bounds);

// Whether the maker's lock refuses `command` on `rows` (RowCommandRows) of the list of
// `category`, whose rows are `bounds`; a cell outside the list checks the table's lock only.
bool FactoryLockRefuses(ModelData& model, int32_t category, int32_t command, int32_t index, const ListRowSpan& rows,
                        const ListRowSpan& bounds);
