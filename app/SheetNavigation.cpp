#include "app/SheetNavigation.h"

#include "sheets/SheetFactory.h"

#include <utility>

SheetNavigation::SheetNavigation(Context context, SheetNavigationView& view)
    : context_(std::move(context)), view_(&view)
{
}

std::unique_ptr<cuiSheet> SheetNavigation::MakeSheet(const std::string& reference)
{
    const SheetContext sheetContext{context_.texts, context_.settings, context_.measurer, context_.model};
    std::unique_ptr<cuiSheet> sheet = CreateSheet(reference, sheetContext, context_.texts, context_.kinds);
    if (const auto position = history_.Find(sheet->Key()))
        sheet->SetInitialPosition(position->col, position->row, position->leftCol, position->topRow);
    sheet->SetNotify(context_.notify);
    sheet->SetMarkLock(context_.markLock);
    sheet->SetResetWidths(std::exchange(refitColumns_, false));
    sheet->Build();
    return sheet;
}

void SheetNavigation::OpenSheet(const std::string& reference)
{
    RememberAndCloseSheet();
    std::unique_ptr<cuiSheet> sheet = MakeSheet(reference);
    openSheet_ = sheet.get();
    view_->ShowSheet(std::move(sheet));
    if (view_->IsShowing() && context_.windowActive && context_.windowActive())
        view_->FocusSheet(focusOnSheet_);
}

void SheetNavigation::RememberAndCloseSheet()
{
    if (!openSheet_)
        return;
    const GridGeometry& grid = openSheet_->Grid();
    history_.Remember(openSheet_->GetSheetRef(), openSheet_->Key(),
                      {grid.Col(), grid.Row(), grid.LeftCol(), grid.TopRow()});
    focusOnSheet_ = !view_->HasTree() || !view_->TreeHasFocus();
    // The window retires it: a handler of the sheet may be running (a cell of the sheet
    // opened another one), so it is taken off the bus now and deleted later.
    openSheet_ = nullptr;
    view_->RetireSheet();
}

bool SheetNavigation::ReopenNewest()
{
    const SheetHistory::Entry* newest = history_.Newest();
    if (!newest)
        return false;
    // A copy: opening remembers the sheet that goes, which moves the history's entries.
    const std::string reference = newest->reference;
    OpenSheet(reference);
    return true;
}

void SheetNavigation::CloseSheet()
{
    openSheet_ = nullptr;
    view_->RetireSheet();
}

bool SheetNavigation::IsOpen(const std::string& reference) const
{
    return openSheet_ && reference == openSheet_->GetSheetRef();
}
