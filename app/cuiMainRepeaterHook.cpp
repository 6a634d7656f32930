#include "app/cuiMain.h"

#include "cells/indActiveCell.h"
#include "foundation/cmcGTex.h"
#include "sheets/iuiSh_Mch.h"

// A channel's repeater column opens the window on Enter. In this model no channel's
// image holds the bit that lets the column take Enter, so only a program's own request
// (the tests') reaches it; the window and its file are kept whole all the same. One
// window at a time: it holds the interaction lock, so a second request can only come
// from a program.
void cuiMain::ShowRepeaterWindow(cmcCellCapsule& capsule)
{
    if (view_->IsRepeaterWindowOpen())
        return;
    view_->ShowRepeaterWindow(context_.texts.GetLine("GI_Sys_AppTitle", 0), kRepeaterSheet, capsule);
}

std::unique_ptr<cuiSheet> cuiMain::MakeRepeaterSheet(const std::string& key, const cmcCellCapsule& opener,
                                                     const std::optional<SheetHistory::Position>& at)
{
    const SheetContext sheetContext{context_.texts, context_.settings, context_.measurer, &model_};
    auto sheet = std::make_unique<iuiSh_Mch>(sheetContext, context_.texts, key, &opener);
    if (at)
        sheet->SetInitialPosition(at->col, at->row, at->leftCol, at->topRow);
    sheet->SetParam(kRepeaterSheetParam);
    sheet->SetNotify(&indActiveCell::Proc);
    sheet->Build();
    return sheet;
}
