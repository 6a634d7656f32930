#pragma once
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"

namespace testing_support {

// A row command of the channel list's pop-up menu on the marked rows first..last, as the
// cell procedure hands it to the controller: the capsule and the name cell it was
// chosen on.
struct RowCommandCapsule {
    RowCommandCapsule(int command, int first, int last)
    {
        cell.Category = CT_ChannelList;
        cell.Label = CL_ChL_Name;
        cell.Index = first;
        capsule.Cell = &cell;
        capsule.PopupCommand = command;
        capsule.Range = {nullptr, kRangeGiven, first, last};
    }
    RowCommandCapsule(const RowCommandCapsule&) = delete;
    RowCommandCapsule& operator=(const RowCommandCapsule&) = delete;

    cmcCellObj cell;
    cmcCellCapsule capsule;
};

} // namespace testing_support
