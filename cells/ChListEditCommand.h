#pragma once

class ListRowEdit;
class cmcCellCapsule;
class datCh;

// Runs the list row command a pop-up menu item asked for on a cell, and answers the
// sheet through the capsule: the rows to mark (the command's new selection) and the row
// the cursor moves to (a jump to the same cell's label at that index).
void ChListEditCommand(ListRowEdit& edit, cmcCellCapsule& capsule, datCh& record, int first, int last, int bank);
