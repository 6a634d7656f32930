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

// What a cell's flags 0 to 4 hold as it runs for its state: a menu item's are cleared
// first, so a case that only ever sets a flag cannot leave a state that no longer holds; a
// tool button's keep the last answer, and its cases assign every flag they answer with.
enum class ItemFlags { Cleared, Kept };

// Runs the cell for display (command 0, notify 0) on behalf of `owner`, with `ownerCapsule`
// (the sheet cell a pop-up item is about; may be null) linked in, and reads its state.
CellItemState RunCellForState(cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule, ItemFlags flags);

// Runs the cell's Enter (command 13) on behalf of `owner`, with `ownerCapsule` linked in.
// The cell runs as a copy, so a case that rebuilds the menu or tool bar it was clicked
// in cannot free the cell under its own feet.
void RunCellClick(const cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule);

// Empties the status line (event 4 in the window's plain colours): a cell was chosen, a
// key pressed, or a command starts, and the last command's text no longer holds.
void ClearStatusLine(cmcEvMan& bus);
