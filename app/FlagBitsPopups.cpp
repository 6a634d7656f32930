/*
 * Opens the flag-bit window of a bit-set cell on its opener's grid, with a context built from the
 * current texts, the settings and this object's own text measurer.
 */
#include "app/FlagBitsPopups.h"

#include "app/ChooserPopups.h"
#include "cells/CellPopups.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "sheets/SheetContext.h"
#include "sheets/widgets/iuiFBitsR.h"

void FlagBitsPopups::Open(const FlagBitsRequest& request)
{
    cuiGrid* grid = OpenerGrid(request.opener);
    // Such a request is dropped, and a window already open stays open.
    if (!grid || !request.opener.Rect)
        return; // nowhere to put it, and nobody to answer
    // open_ is a QPointer, so a window that has already closed reads null here and is not closed
    // twice.
    if (open_)
        open_->close();

    const SheetContext context{GTexService::Current(), EnvironService::Current(), measurer_};
    const cuiFBitsR::Request window{request.opener,
                                    {request.pattern, request.first, request.last, request.headingKind,
                                     request.displayMode, request.modelRules},
                                    request.sheetKey};
    // The model's window is chosen only when the request asks for the model's rules.
    if (request.modelRules)
        open_ = new iuiFBitsR(window, *grid, context, bus_);
    else
        open_ = new cuiFBitsR(window, *grid, context, bus_);
}
