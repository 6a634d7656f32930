#include "app/cuiEeDebugWin.h"

#include "app/cuiMain.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kNoScreenHeight = 800; // the height the window fits when it has no screen

} // namespace

cuiEeDebugWin::cuiEeDebugWin(QWidget& owner, cuiMain& controller, const std::string& caption,
                             const std::string& sheetKey)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), controller_(controller),
      bus_(EvManService::Current())
{
    bus_.AddListener<&cuiEeDebugWin::OnEvent>(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    view_ = new SheetView(controller_.MakePlainSheet(sheetKey), bus_, this);
    layout->addWidget(view_, 1);
    BuildButtons();
    FitToSheet(owner);
    platform::CenterFormOnForm(*this, owner);
    show();
    view_->Grid().installEventFilter(this);
    view_->Grid().setFocus(Qt::OtherFocusReason);
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    bus_.RemoveListener<&cuiEeDebugWin::OnEvent>(this);
    delete view_;
}

// Enter inside the sheet must not press a button, so none is a default button; Close
// is the dialog's cancel (Escape).
void cuiEeDebugWin::BuildButtons()
{
    cmcGTex& texts = GTexService::Current();
    auto* row = new QHBoxLayout();
    closeButton_ = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    setCompButton_ = new QPushButton(QStringLiteral("Set Comp"), this);
    redrawButton_ = new QPushButton(QStringLiteral("Redraw"), this);
    for (QPushButton* button : {closeButton_, setCompButton_, redrawButton_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(setCompButton_, &QPushButton::clicked, this, [this] { SetCompClick(); });
    connect(redrawButton_, &QPushButton::clicked, this, [this] { RedrawClick(); });
}

// As wide as the sheet and its scroll bar; as high as the sheet, but never more than
// half the screen, as the whole image is thousands of rows. The user may resize it later.
void cuiEeDebugWin::FitToSheet(QWidget& owner)
{
    const cuiSheet& sheet = view_->Sheet();
    cuiGrid& grid = view_->Grid();
    const QScreen* screen = owner.screen();
    const int halfScreen = screen ? screen->geometry().height() / 2 : kNoScreenHeight / 2;
    const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    grid.setMinimumSize(sheet.GetTotalWidth() + bar, std::min(sheet.GetTotalHeight(), halfScreen));
    // Not the size hint: the grid's hint is the whole sheet.
    resize(minimumSizeHint());
    grid.setMinimumSize(0, 0);
}

// The grid takes Escape as a key for its cell, and the dump's cells edit nothing, so
// Escape there closes the window as it does anywhere else in it.
bool cuiEeDebugWin::eventFilter(QObject* watched, QEvent* event)
{
    if (view_ && watched == &view_->Grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void cuiEeDebugWin::SetCompClick()
{
    bus_.Send(EV_TakeCompareBase);
    bus_.Post(EV_RefreshHexDump);
}

void cuiEeDebugWin::RedrawClick() { bus_.Send(EV_DocumentChanged); }

void cuiEeDebugWin::RefreshAll()
{
    view_->Sheet().UpdateAllCells();
}

void cuiEeDebugWin::GoTo(intptr_t address)
{
    if (!controller_.CurrentImage().IsValidAddress(address))
        return;
    view_->Sheet().SetCurrentCell(ColumnOf(address), RowOf(address));
}

void cuiEeDebugWin::OnEvent(const cmcEvent& event)
{
    if (!view_)
        return;
    if (event.Id == EV_RefreshHexDump)
        RefreshAll();
    else if (event.Id == EV_HexDumpGoTo)
        GoTo(event.P2);
}
