#pragma once

class CellCaseTable;

// Fills the case table with every label group's cases: what the program's cell
// procedure runs. Called once, by the controller that owns the table.
void RegisterAllCellCases(CellCaseTable& cases);
