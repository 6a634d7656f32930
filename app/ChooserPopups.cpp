#include "app/ChooserPopups.h"

#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "image/ModelData.h"
#include "cells/CellPopups.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "sheets/SheetContext.h"
#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_Mch.h"
#include "sheets/iuiSh_RefList.h"
#include "sheets/widgets/cuiFlector.h"
#include "sheets/widgets/cuiGrid.h"

#include <QApplication>

namespace {

// A reference chooser lists the entries of the image that the cell may refer to, and
// the language chooser the languages of the language index; any other chooser shows its
// list as the definition gives it.
std::unique_ptr<cuiSheet> MakeChooserSheet(const ChooserRequest& request, const SheetContext& context,
                                           cmcGTex& texts)
{
    const cmcCellCapsule& opener = request.opener;
    if (request.reference && (request.listId == FlexRefCh || request.listId == FlexRefChW))
        return std::make_unique<iuiSh_RefList>(context, texts, request.listKey, &opener,
                                               CellHostService::Current().Model(), request.listId, request.current);
    if (request.reference && request.listId == Flex_Language_ChNo) {
        auto languages =
            std::make_unique<iuiSh_Mch>(context, texts, request.listKey, &opener, request.listId, request.current);
        languages->SetLanguageTable(&BaseGTexService::Current());
        return languages;
    }
    return std::make_unique<cuiSheet>(context, texts, request.listKey, &opener, request.listId, request.current);
}

} // namespace

// The capsule names its grid only by an opaque token: the geometry the grid shows.
cuiGrid* OpenerGrid(const cmcCellCapsule& opener)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* grid = qobject_cast<cuiGrid*>(widget); grid && &grid->Geometry() == opener.OwnerControl)
            return grid;
    return nullptr;
}

void ChooserPopups::Open(const ChooserRequest& request)
{
    const cmcCellCapsule& opener = request.opener;
    cuiGrid* grid = OpenerGrid(opener);
    if (!grid || !opener.Rect)
        return; // nowhere to put it, and nobody to answer
    if (open_)
        open_->Release();

    cmcGTex& texts = GTexService::Current();
    const SheetContext context{texts, EnvironService::Current(), measurer_};
    // The cursor starts on the choice cell of the value shown.
    auto sheet = MakeChooserSheet(request, context, texts);
    if (request.reference)
        sheet->SetParam(request.param);
    // The answer reaches into the opening sheet; once its grid is gone there is none.
    sheet->SetNotify([owner = QPointer<cuiGrid>(grid)](cmcCellCapsule& capsule, CellNotify notify) {
        if (capsule.EditMode == CellEditMode::Answer && !owner)
            return CellAnswer::None;
        return indActiveCell::Proc(capsule, notify);
    });
    open_ = new cuiFlector(std::move(sheet), *grid, *opener.Rect, bus_);
}
