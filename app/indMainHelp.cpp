// The model's help contexts: which help page a cell's pop-up menu opens.
#include "app/HelpContextTable.h"
#include "app/indMain.h"
#include "cells/cmcCellObj.h"
#include "foundation/cmcHelpGTex.h"

int indMain::GetHelpIds(const cmcCellCapsule& capsule)
{
    if (!capsule.Cell)
        return 0;
    HelpContextTable table(HelpGTexService::Current());
    return table.ContextOfLabel(capsule.Cell->Label);
}
