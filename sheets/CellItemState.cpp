/*
 * Drives a cell through the active-cell procedure to build a menu or button item's state from it,
 * or to run its click. A capsule names the owner and the cell and carries the command. After a
 * show, the cell's flags 0 to 3 and its image index are read back as the ticked, hidden, disabled
 * and caption values.
 */
#include "sheets/CellItemState.h"

#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/ColorNames.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

namespace {

constexpr int kClearedFlags = 5; // Flag0 .. Flag4

} // namespace

CellItemState RunCellForState(cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule, ItemFlags flags)
{
    // Cleared resets flags 0 to 4 so that only what this run sets is read back.
    if (flags == ItemFlags::Cleared)
        for (int flag = 0; flag < kClearedFlags; ++flag)
            cell.SetFlag(flag, false);
    cmcCellCapsule capsule;
    capsule.OwnerControl = owner;
    capsule.OwnerCapsule = ownerCapsule;
    capsule.Cell = &cell;
    capsule.Command = kCommandShow;
    indActiveCell::Proc(capsule, CellNotify::Quiet);

    CellItemState state;
    state.ticked = cell.Flag(0);
    state.visible = !cell.Flag(1);
    state.enabled = !cell.Flag(2);
    // The display text becomes the caption only when flag 3 is set; otherwise the caption keeps
    // its default.
    if (cell.Flag(3))
        state.caption = capsule.DisplayText;
    state.imageIndex = cell.ImageIndex;
    return state;
}

void RunCellClick(const cmcCellObj& cell, const void* owner, cmcCellCapsule* ownerCapsule)
{
    // The procedure gets a copy, so the caller's const cell is never handed to it.
    cmcCellObj copy;
    copy.Assign(cell);
    cmcCellCapsule capsule;
    capsule.OwnerControl = owner;
    capsule.OwnerCapsule = ownerCapsule;
    capsule.Cell = &copy;
    capsule.Command = kCommandEnter;
    indActiveCell::Proc(capsule, CellNotify::Report);
}

// Empty text in the normal window colours clears the status line.
void ClearStatusLine(cmcEvMan& bus) { bus.SendWithText(EV_StatusMessage, clWindowText, clBtnFace, ""); }
