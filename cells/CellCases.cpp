/*
 * Registers every label group's cases into one table in a fixed order; because a later Set
 * replaces an earlier one, the group registered later wins any label two groups share.
 */
#include "cells/CellCases.h"

#include "cells/AppInfoCells.h"
#include "cells/BankChannelCells.h"
#include "cells/CommandCells.h"
#include "cells/FlexCells.h"
#include "cells/ListSheetCells.h"
#include "cells/MiscCells.h"
#include "cells/PopupMenuItemCells.h"
#include "cells/SettingsCells.h"
#include "cells/SignallingCells.h"

void RegisterAllCellCases(CellCaseTable& cases)
{
    RegisterFlexCells(cases);
    RegisterCommandCells(cases);
    RegisterAppInfoCells(cases);
    RegisterMiscCells(cases);
    RegisterSettingsCells(cases);
    RegisterListSheetCells(cases);
    RegisterPopupMenuItemCells(cases);
    AddBankChannelCases(cases);
    AddSignallingCases(cases);
}
