#pragma once

class CellCaseTable;

// The cells that show what the program knows about itself and the radio: the radio
// information fields of the last identify (model, revisions, comment, serial number),
// the language names and the language choice, and the program's revision.
void RegisterAppInfoCells(CellCaseTable& cases);
