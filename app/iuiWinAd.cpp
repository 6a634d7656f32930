#include "app/iuiWinAd.h"

#include "app/cuiMain.h"
#include "cells/CellCommands.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>


namespace {


std::optional<SheetHistory::Position> StoredGridPosition(const EditFormPos* record)
{
    if (!record)
        return std::nullopt;
    const EditFormPos::GridPosition& at = record->SheetPosition;
    return SheetHistory::Position{at.Col, at.Row, at.LeftCol, at.TopRow};
}

} // namespace

iuiWinAd::iuiWinAd(QWidget& owner, cuiMain& controller, CellCommands& commands, const std::string& caption,
                   std::string sheetKey)
    : SheetToolWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, controller, caption,
                      std::move(sheetKey)),
      commands_(commands)
{
    AddSheetPanel();
    BuildButtons(Layout());

    ShowSheet(Controller().MakePlainSheet(Name(), StoredGridPosition(Placement().Record())));
    Place(platform::GetWorkAreaOfRect(FrameRect(Owner())));

    ShowWithFocus();
    SaveWindowPos(true);
    EnvironService::Current().AdWindowActive = 1;
    // Listening before the read starts: its answer may come before the call returns.
    Listen();
    commands_.StartStatusRead();
}

iuiWinAd::~iuiWinAd() { EndWindow(); }

void iuiWinAd::Ended(bool)
{
    // A new window may have opened while this one waited to be deleted; it keeps the flag.
    if (!Placement().RecordSaysOpen())
        EnvironService::Current().AdWindowActive = 0;
    Bus().Send(EV_UiStateChanged);
}

// Enter in the sheet must never close the window or start a read by accident, so
// neither button is a default button.
void iuiWinAd::BuildButtons(QVBoxLayout& layout)
{
    cmcGTex& texts = GTexService::Current();
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    updateButton_ = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Update", 0)), this);
    closeButton_ = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    for (QPushButton* button : {updateButton_, closeButton_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout.addLayout(row);
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(updateButton_, &QPushButton::clicked, this, [this] { UpdateClick(); });
}

void iuiWinAd::CloseClick()
{
    if (!Controller().IsLocked())
        CloseWindow();
}

void iuiWinAd::UpdateClick()
{
    if (!Controller().IsLocked())
        commands_.StartStatusRead();
}

// The old sheet may be running a handler (the event can come from one of its cells), so
// it is retired and deleted later.
void iuiWinAd::RebuildSheet()
{
    View()->Retire();
    ShowSheet(Controller().MakePlainSheet(Name(), Controller().Navigation().History().Find(Name())));
    View()->Grid().setFocus(Qt::OtherFocusReason);
    SaveWindowPos(true);
}

void iuiWinAd::OnWindowEvent(const cmcEvent& event)
{
    switch (event.Id) {
    case EV_RefreshAdjustWindow:
        RefreshCells();
        break;
    case EV_CloseToolWindow:
        if (event.Text() == Name())
            CloseWindow();
        break;
    case EV_RebuildAdjustWindow:
        RebuildSheet();
        break;
    default:
        break;
    }
}
