#include "cells/CommandCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellHost.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"

namespace {

// A tree node's link: Enter opens the sheet its parameter names. A node without one
// (a folder) opens nothing, so the sheet on show stays.
void CallSheetCase(indActiveCell& call)
{
    const std::string& reference = call.Cell().Param;
    if (call.Capsule().Command == kCommandEnter && !reference.empty())
        call.Host().Commands().OpenSheet(reference);
}

} // namespace

void RegisterCommandCells(CellCaseTable& cases) { cases.Set(CallSheet, CallSheetCase); }
