#pragma once

class CellCaseTable;

// The items of a sheet cell's pop-up menu: each decides, for the entry under the menu,
// whether its item is disabled (Flag2) or hidden (Flag1). The menu runs them on every
// refresh, so each assigns its flags on every call.
void RegisterPopupMenuItemCells(CellCaseTable& cases);
