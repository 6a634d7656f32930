#pragma once
#include <cstdint>

class CellCaseTable;
class CellCommands;

// The command cells of the main menu, the tool bar and the category tree: the file,
// print, view, port, network, radio, model, option, language, help and A/D items, and
// the tree's link to a sheet (CallSheet). Showing an item decides its checked, hidden,
// disabled and caption flags from the settings and the open sheet; Enter runs its
// command through the host's CellCommands.
void RegisterCommandCells(CellCaseTable& cases);

// The open sheet's list file commands, CL_Menu_File_Import and CL_Menu_File_Export, the
// same from the File menu and from a cell's pop-up menu: answers whether the open sheet
// allows the command and, with `run`, runs it on the sheet's list.
bool RunSheetListItem(CellCommands& commands, int32_t label, bool run);
