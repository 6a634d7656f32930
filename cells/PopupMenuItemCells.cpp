#include "cells/PopupMenuItemCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellHost.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/datClipCh.h"

#include <cstdint>

namespace {

constexpr int kFlagHidden = 1;
constexpr int kFlagDisabled = 2;
// The owner cell's flags that disable items: not editable, no block selection, no rights
// of its own field.
constexpr int kOwnerNotEditable = 5;
constexpr int kOwnerNoBlocks = 6;
constexpr int kOwnerNoFieldRights = 7;

// The lists whose rows follow rules of their own (receive codes, two-tone codes, status
// messages, the digital id lists and the repeater list).
constexpr int kListRxCodes = 6;
constexpr int kListTwoTones = 9;
constexpr int kListStatusMessages = 14;
constexpr int kListInvIds = 16;
constexpr int kListTgIds = 17;
constexpr int kListRepeaters = 22;
constexpr int kLastStatusMessage = 23;
// This model's image holds no entry of the digital id lists.
constexpr int32_t kDigitalIdEntries = 0;

// The sheet cell the menu was opened on; null for a menu without one (the main menu's
// mirror of a sheet's items when no sheet answers).
const cmcCellObj* OwnerCell(indActiveCell& call)
{
    const cmcCellCapsule* owner = call.Capsule().OwnerCapsule;
    return owner ? owner->Cell : nullptr;
}

bool OutsideDigitalIds(int32_t index) { return kDigitalIdEntries == 0 || index > kDigitalIdEntries; }
bool OutsideBank2(indActiveCell& call) { return call.Bank2.count == 0 || call.Index > call.Bank2.last; }

// The rows of the lists with rules of their own that no entry command may touch.
bool RowOutOfReach(indActiveCell& call)
{
    switch (call.List) {
    case kListRxCodes:
    case kListTwoTones: return call.Index == 0;
    case kListStatusMessages: return call.Index == kLastStatusMessage;
    case kListInvIds:
    case kListTgIds: return OutsideDigitalIds(call.Index);
    case kListRepeaters: return OutsideBank2(call);
    default: return false;
    }
}

// The maker's lock disables no item: the command refuses what the lock keeps and the
// lock box says why (FactoryLock), whether it came from this menu, the Edit menu or a
// key.
bool CopyDisabled(indActiveCell& call, const cmcCellObj&) { return RowOutOfReach(call); }

bool PasteDisabled(indActiveCell& call, const cmcCellObj&)
{
    if (!call.Host().ClipCh().IsSameKind(call.List))
        return true;
    return call.List != kListStatusMessages && RowOutOfReach(call);
}

// The rows that have no neighbour to swap with in direction `step` (-1 up, +1 down).
bool MoveDisabled(indActiveCell& call, int step)
{
    const int32_t first = GetListFirstChecked(call.List);
    const int32_t last = GetListLastChecked(call.List);
    const int32_t index = call.Index;
    if (step < 0 ? index <= first || index > last : index < first || index >= last)
        return true;
    switch (call.List) {
    case kListRxCodes:
    case kListTwoTones: return index == 0;
    case kListRepeaters: return OutsideBank2(call) || index == (step < 0 ? call.Bank2.first : call.Bank2.last);
    case kListInvIds:
    case kListTgIds: return OutsideDigitalIds(index) || (step > 0 && index + 1 == kDigitalIdEntries);
    default: return false;
    }
}

using ItemRule = bool (*)(indActiveCell& call, const cmcCellObj& owner);

struct ItemCell {
    int32_t label;
    ItemRule disabled;
};

const ItemCell kItemCells[] = {
    {CL_PMenu_Edit, [](indActiveCell&, const cmcCellObj& owner) { return owner.Flag(kOwnerNotEditable); }},
    {CL_PMenu_Copy, CopyDisabled},
    {CL_PMenu_Paste, PasteDisabled},
    {CL_PMenu_CarryUp, [](indActiveCell& call, const cmcCellObj&) { return MoveDisabled(call, -1); }},
    {CL_PMenu_CarryDown, [](indActiveCell& call, const cmcCellObj&) { return MoveDisabled(call, +1); }},
    {CL_PMenu_Clear, CopyDisabled},
    {CL_PMenu_Delete, CopyDisabled},
    {CL_PMenu_AllSelect, [](indActiveCell&, const cmcCellObj& owner) { return owner.Flag(kOwnerNoBlocks); }},
    {CL_PMenu_AllDeselect, [](indActiveCell&, const cmcCellObj& owner) { return owner.Flag(kOwnerNoBlocks); }},
    {CL_PMenu_Rights_Field, [](indActiveCell&, const cmcCellObj& owner) { return owner.Flag(kOwnerNoFieldRights); }},
    // Help is there for every cell, locked or not: it changes nothing.
    {CL_PMenu_Help, [](indActiveCell&, const cmcCellObj&) { return false; }},
};

// Without an entry under the menu no item has anything to act on.
void ItemCase(indActiveCell& call, const ItemCell& item)
{
    const cmcCellObj* owner = OwnerCell(call);
    call.Cell().SetFlag(kFlagDisabled, !owner || item.disabled(call, *owner));
}

} // namespace

void RegisterPopupMenuItemCells(CellCaseTable& cases)
{
    for (const ItemCell& item : kItemCells)
        cases.Set(item.label, [&item](indActiveCell& call) { ItemCase(call, item); });
    // The stand-in of an empty Edit menu is never a command, and shows only while it is
    // the Edit menu's one entry.
    cases.Set(CL_PMenu_NoItem, [](indActiveCell& call) {
        call.Cell().SetFlag(kFlagDisabled, true);
        call.Cell().SetFlag(kFlagHidden, call.Host().Commands().EditMenuEntryCount() != 1);
    });
}
