#pragma once

class CellCaseTable;

// The command cells of the main menu, the tool bar and the category tree: the file,
// print, view, port, network, radio, model, option, language, help and A/D items, and
// the tree's link to a sheet (CallSheet). Showing an item decides its checked, hidden,
// disabled and caption flags from the settings and the open sheet; Enter runs its
// command through the host's CellCommands.
void RegisterCommandCells(CellCaseTable& cases);
