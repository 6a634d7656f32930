/*
 * The common frame of the sheet tool windows. A subclass adds the sheet panel, shows its sheet,
 * places and shows the window, then calls Listen. Every close funnels into CloseWindow, where
 * closing_ makes it run once and silences bus events. EndWindow, run from the destructor, uses the
 * same flag to decide whether the placement still has to be stored.
 */
#include "app/SheetToolWindow.h"

#include "app/cuiMain.h"
#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QCloseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

SheetToolWindow::SheetToolWindow(QWidget& owner, Qt::WindowFlags flags, cuiMain& controller,
                                 const std::string& caption, std::string sheetKey)
    : QDialog(&owner, flags), owner_(&owner), controller_(controller), bus_(EvManService::Current()),
      placement_(EnvironService::Current(), std::move(sheetKey))
{
    // With this attribute close() deletes the window once control is back in the event loop. view_
    // is a QPointer, so it reads null if the sheet view is destroyed first.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromStdString(caption));
    layout_ = new QVBoxLayout(this);
}

void SheetToolWindow::EndWindow()
{
    bus_.RemoveListener<&SheetToolWindow::OnEvent>(this);
    const bool closedOtherwise = !closing_;
    // No CloseWindow stored the placement, so it is stored here as closed, but only while the view
    // and its grid still exist.
    if (closedOtherwise && view_)
        SaveWindowPos(false);
    ReleaseHold();
    delete view_;
    SendObjectClosing(bus_, static_cast<QWidget*>(this));
    bus_.Send(EV_RefreshAllCells);
    controller_.ScheduleRecheck();
    Ended(closedOtherwise);
}

void SheetToolWindow::AddSheetPanel()
{
    sheetPanel_ = new QWidget(this);
    auto* sheetLayout = new QVBoxLayout(sheetPanel_);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    // A sheet of a few narrow columns would leave the title bar too short for the title;
    // a wider sheet still widens the panel.
    sheetLayout->addItem(new QSpacerItem(platform::TitleBarWidth(*this), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout_->addWidget(sheetPanel_, 1);
}

void SheetToolWindow::ShowSheet(std::unique_ptr<cuiSheet> sheet)
{
    view_ = new SheetView(std::move(sheet), bus_, sheetPanel_);
    sheetPanel_->layout()->addWidget(view_);
    const Size least = SheetMinimumClient(view_->Sheet().Grid());
    view_->Grid().setMinimumSize(least.width, least.height);
    view_->show();
}

void SheetToolWindow::Place(const Rect& workArea)
{
    // With no stored placement the window goes beside the owner; this reads view_, so ShowSheet
    // must come first.
    if (!placement_.Restore(*this))
        PlaceEditWindowFirstTime(*this, *view_, *owner_, workArea);
}

void SheetToolWindow::ShowWithFocus()
{
    show();
    // The frame's own size is known only once it is shown.
    platform::KeepFormInWorkArea(*this);
    view_->Grid().setFocus(Qt::OtherFocusReason);
}

SheetView* SheetToolWindow::View() const { return view_; }

void SheetToolWindow::SaveWindowPos(bool open) { placement_.Store(*this, view_->Sheet().Grid(), open); }

void SheetToolWindow::Listen() { bus_.AddListener<&SheetToolWindow::OnEvent>(this); }

void SheetToolWindow::CloseWindow()
{
    if (closing_)
        return;
    // Set before close(), so the closeEvent that close() raises calls CloseWindow again and
    // returns at once.
    closing_ = true;
    SaveWindowPos(false);
    ReleaseHold();
    close(); // from the close box's own close this adds nothing
    bus_.Send(EV_UiStateChanged);
}

void SheetToolWindow::closeEvent(QCloseEvent* event)
{
    // CanCloseNow is always true here, so the close box always reaches CloseWindow.
    if (!CanCloseNow()) {
        event->ignore();
        return;
    }
    CloseWindow();
    event->accept();
}

void SheetToolWindow::RefreshCells() { view_->Sheet().UpdateAllCells(); }

void SheetToolWindow::OnEvent(const cmcEvent& event)
{
    if (closing_)
        return;
    if (event.Id == EV_ObjectClosing) {
        // The owner's end closes this window by the same path as its buttons; other closing
        // objects are ignored.
        if (IsObjectClosing(event, owner_))
            CloseWindow();
        return;
    }
    OnWindowEvent(event);
}
