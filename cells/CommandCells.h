#pragma once

class CellCaseTable;

// The command cells that menus, tool bars and the category tree run: for now the
// tree's link to a sheet (CallSheet).
void RegisterCommandCells(CellCaseTable& cases);
