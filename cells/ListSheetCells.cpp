#include "cells/ListSheetCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellHost.h"
#include "cells/CellMarkReasons.h"
#include "cells/ListFieldCells.h"
#include "cells/ListReferenceCells.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/ModelData.h"

#include <array>
#include <cstdint>

namespace {

// The rights column's four icons, in capsule flag bits 4 to 7, show these bits of a
// rights byte.
constexpr std::array<uint8_t, 4> kRightsIconBits = {0x80, 0x08, 0x20, 0x02};
constexpr uint8_t kMakerLocked = 0x08;

// Answers the icons of a rights byte; every icon is decided on each call, so a repainted
// cell never keeps an icon of earlier rights.
void ShowRights(indActiveCell& call, uint8_t rights)
{
    cmcCellCapsule& capsule = call.Capsule();
    capsule.Flags &= static_cast<uint8_t>(~kCapsuleRightsMarks);
    for (size_t i = 0; i < kRightsIconBits.size(); ++i)
        if (rights & kRightsIconBits[i])
            capsule.Flags |= static_cast<uint8_t>(0x10u << i);
    capsule.MarkWord = 1;
    // The lock mark tells what the lock keeps, where the mouse rests on it.
    if (rights & kMakerLocked)
        capsule.MarkReason = kMakerLockedReason;
}

// The rights of a row.
void RowRightsCase(indActiveCell& call) { ShowRights(call, call.Host().Model().GetOwnRowFlag(call.Category, call.Index)); }

// The rights of the column whose field number is the index; field 0 is the whole table,
// which the sheet's title shows instead.
void FieldRightsCase(indActiveCell& call)
{
    if (call.Index > 0)
        ShowRights(call, call.Host().Model().GetTableFlag(call.Category, call.Index));
}

} // namespace

void RegisterListSheetCells(CellCaseTable& cases)
{
    cases.Set(CL_AR_ChNo, RowRightsCase);
    cases.Set(CL_AR_Item, FieldRightsCase);
    RegisterListFieldCells(cases);
    RegisterListReferenceCells(cases);
}
