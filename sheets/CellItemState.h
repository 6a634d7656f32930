#pragma once
#include <optional>
#include <string>

class cmcCellCapsule;
class cmcCellObj;
class cmcEvMan;

// What a menu item or tool button shows after its cell ran for display: the cell
// procedure answers through the cell's flags 0 to 3 and its image index.
struct CellItemState {
    bool ticked = false;                // Flag0: ticked, or pressed
    bool visible = true;                // not Flag1
    bool enabled = true;                // not Flag2
    std::optional<std::string> caption; // Flag3: the display text is a new caption
    int imageIndex = -1;

    bool operator==(const CellItemState&) const = default;
};

// Runs the cell for display (command 0, notify 0) on behalf of `owner`, with `ownerCapsule`
// (the sheet cell a pop-up item is about; may be null) linked in, and reads its state.
// Flags 0 to 4 are cleared first: the cases only ever set them, so a state that no longer
// holds would otherwise stay for good.
CellItemState RunCellForState(cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule);

// Runs the cell's Enter (command 13) on behalf of `owner`, with `ownerCapsule` linked in.
// The cell runs as a copy, so a case that rebuilds the menu or tool bar it was clicked
// in cannot free the cell under its own feet.
void RunCellClick(const cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule);

// Empties the status line (event 4 in the window's plain colours): a cell was chosen, a
// key pressed, or a command starts, and the last command's text no longer holds.
void ClearStatusLine(cmcEvMan& bus);
