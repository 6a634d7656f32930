#pragma once

class CellCaseTable;

// The views of a network's or a channel's entry inside other sheets and choosers, which
// never change the entry, and the channel-by-network membership cell.
void RegisterListReferenceCells(CellCaseTable& cases);
