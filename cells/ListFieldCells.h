#pragma once

class CellCaseTable;

// The field cells of the record-list sheets: each binds one field of a list entry to one
// value editor and stores the entry when the editor changes the field.
void RegisterListFieldCells(CellCaseTable& cases);
