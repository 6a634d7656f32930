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

#include <QCloseEvent>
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
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), owner_(&owner),
      controller_(controller), commands_(commands), bus_(EvManService::Current()),
      placement_(EnvironService::Current(), std::move(sheetKey))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    sheetPanel_ = new QWidget(this);
    auto* sheetLayout = new QVBoxLayout(sheetPanel_);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetPanel_, 1);
    BuildButtons(*layout);

    ShowSheet(controller_.MakePlainSheet(Name(), StoredGridPosition(placement_.Record())));
    if (!placement_.Restore(*this))
        PlaceFirstTime();

    show();
    // The frame's own size is known only once it is shown.
    platform::KeepFormInWorkArea(*this);
    view_->Grid().setFocus(Qt::OtherFocusReason);
    SaveWindowPos(true);
    EnvironService::Current().AdWindowActive = 1;
    // Listening before the read starts: its answer may come before the call returns.
    bus_.AddListener<&iuiWinAd::OnEvent>(this);
    commands_.StartStatusRead();
}

iuiWinAd::~iuiWinAd()
{
    bus_.RemoveListener<&iuiWinAd::OnEvent>(this);
    // A window that went some other way still leaves its record saying it is closed.
    if (!closing_ && view_)
        SaveWindowPos(false);
    delete view_;
    bus_.Send(EV_ObjectClosing, 0, reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
    bus_.Send(EV_RefreshAllCells);
    controller_.ScheduleRecheck();
    // A new window may have opened while this one waited to be deleted; it keeps the flag.
    if (!placement_.RecordSaysOpen())
        EnvironService::Current().AdWindowActive = 0;
    bus_.Send(EV_UiStateChanged);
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

// The user may make the window as small as the sheet's fixed cells and one more.
void iuiWinAd::ShowSheet(std::unique_ptr<cuiSheet> sheet)
{
    view_ = new SheetView(std::move(sheet), bus_, sheetPanel_);
    sheetPanel_->layout()->addWidget(view_);
    const Size least = SheetMinimumClient(view_->Sheet().Grid());
    view_->Grid().setMinimumSize(least.width, least.height);
    view_->show();
}

void iuiWinAd::PlaceFirstTime()
{
    PlaceEditWindowFirstTime(*this, *view_, *owner_, platform::GetWorkAreaOfRect(FrameRect(*owner_)));
}

SheetView* iuiWinAd::View() const { return view_; }

void iuiWinAd::SaveWindowPos(bool open) { placement_.Store(*this, view_->Sheet().Grid(), open); }

void iuiWinAd::CloseWindow()
{
    if (closing_)
        return;
    closing_ = true;
    SaveWindowPos(false);
    close(); // from the close box's own close this adds nothing
    bus_.Send(EV_UiStateChanged);
}

void iuiWinAd::CloseClick()
{
    if (!controller_.IsLocked())
        CloseWindow();
}

void iuiWinAd::UpdateClick()
{
    if (!controller_.IsLocked())
        commands_.StartStatusRead();
}

void iuiWinAd::reject() { CloseClick(); }

void iuiWinAd::closeEvent(QCloseEvent* event)
{
    if (!CanCloseNow()) {
        event->ignore();
        return;
    }
    CloseWindow();
    event->accept();
}

void iuiWinAd::RefreshCells()
{
    view_->Sheet().UpdateAllCells();
}

// The old sheet may be running a handler (the event can come from one of its cells), so
// it is retired and deleted later.
void iuiWinAd::RebuildSheet()
{
    view_->Retire();
    ShowSheet(controller_.MakePlainSheet(Name(), controller_.History().Find(Name())));
    view_->Grid().setFocus(Qt::OtherFocusReason);
    SaveWindowPos(true);
}

void iuiWinAd::OnEvent(const cmcEvent& event)
{
    if (closing_)
        return;
    switch (event.Id) {
    case EV_ObjectClosing:
        if (event.P2 == reinterpret_cast<intptr_t>(owner_))
            CloseWindow();
        break;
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
