#pragma once

class CellCaseTable;

// Every cell of the record-list sheets: the access-rights columns, the field cells, the
// views of other lists' entries and the membership cell.
void RegisterListSheetCells(CellCaseTable& cases);
