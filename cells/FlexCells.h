#pragma once
#include <cstdint>

class CellCaseTable;

// The Flex cells: the titles and row numbers of sheets and choosers, and the marks of a
// chooser's choices (labels Flex0 to FlexRefChW, less the ones that have no case here).
void RegisterFlexCells(CellCaseTable& cases);

// The bank that holds channel `index`: the first valid bank whose last index is at or
// above it; past every bank, the number after the last one.
int32_t BankOfChannel(int32_t index);
