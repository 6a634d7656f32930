/*
 * Registers handlers that write the cell's index as its text, counted from 0 or from 1, and one
 * that paints the pillar band, skipped when the capsule lacks a canvas or rectangle.
 */
#include "cells/MiscCells.h"

#include "cells/CellCaseTable.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "platform/Painter.h"

#include <string>

CellRect QuarterPillarRect(const CellRect& cell)
{
    CellRect band = cell;
    // The height is truncated: top 0 and bottom 25 give 25 * 3 / 10 = 7, so the band starts at 18.
    band.top = cell.bottom - (cell.bottom - cell.top) * 3 / 10;
    return band;
}

void RegisterMiscCells(CellCaseTable& cases)
{
    cases.Set(CL_Misc_ChNo_0Base, [](indActiveCell& call) { call.Capsule().DisplayText = std::to_string(call.Index); });
    cases.Set(CL_Misc_ChNo_1Base,
              [](indActiveCell& call) { call.Capsule().DisplayText = std::to_string(call.Index + 1); });
    cases.Set(CL_Misc_QuarterPillar, [](indActiveCell& call) {
        const cmcCellCapsule& capsule = call.Capsule();
        if (!capsule.Canvas || !capsule.Rect)
            return;
        const CellRect band = QuarterPillarRect(*capsule.Rect);
        capsule.Canvas->FillRect({band.left, band.top, band.right, band.bottom}, kQuarterPillarColour);
    });
}
