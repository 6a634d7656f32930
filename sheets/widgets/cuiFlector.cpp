#include "sheets/widgets/cuiFlector.h"

#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/PopupPlacement.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

cuiFlector::cuiFlector(std::unique_ptr<cuiSheet> sheet, cuiGrid& ownerGrid, CellRect cell, cmcEvMan& bus)
    : QWidget(ownerGrid.window(), Qt::Popup | Qt::FramelessWindowHint), ownerGrid_(&ownerGrid),
      ownerToken_(&ownerGrid.Geometry()), bus_(bus)
{
    setWindowTitle(ownerGrid.window()->windowTitle());
    sheet->SetPopupSheet(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SheetView(std::move(sheet), bus, this);
    view_->onClosePopup = [this] { Release(); };
    layout->addWidget(view_);
    // After the view's own filter, so this one sees Escape first.
    view_->Grid().installEventFilter(this);

    const Rect cellOnScreen = ownerGrid.ToScreen(cell);
    const Rect workArea = platform::GetWorkAreaOfRect(cellOnScreen);
    FitToSheet(workArea);
    const Rect placed = PlaceBesideCell(cellOnScreen, workArea, width(), height());
    move(placed.left, placed.top);
    show();
    // Only the shown window has laid its grid out: the current choice is brought into
    // view in the client the grid really has.
    view_->Sheet().ScrollHome();
    view_->Grid().setFocus(Qt::PopupFocusReason);
    bus_.AddListener<&cuiFlector::OnEvent>(this);
}

cuiFlector::~cuiFlector() { bus_.RemoveListener<&cuiFlector::OnEvent>(this); }

// The window takes the sheet's whole size; a sheet larger than the work area gets
// scroll bars and the work area's size instead. The grid only asks for its size (its
// size hint): a minimum would hold the window to the whole sheet however small the screen.
void cuiFlector::FitToSheet(Rect workArea)
{
    cuiGrid& grid = view_->Grid();
    // Choices whose text the cell procedure gives (language names, list entries) are
    // measured only now; a choice cut short could not be told from its neighbour.
    for (int col = 0; col < grid.Geometry().ColCount(); ++col)
        view_->Sheet().AutoFitColumn(col);
    grid.SetScrollBars(false);
    grid.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    QSize size = sizeHint();
    const QSize area(workArea.width, workArea.height);
    if (size.width() > area.width() || size.height() > area.height()) {
        grid.SetScrollBars(true);
        // The bar of an axis that overflows takes its room beside the choices, not from them.
        const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        if (size.height() > area.height())
            size.rwidth() += bar;
        if (size.width() > area.width())
            size.rheight() += bar;
        size = size.boundedTo(area);
    }
    resize(size);
}

void cuiFlector::Release()
{
    if (released_)
        return;
    released_ = true;
    bus_.RemoveListener<&cuiFlector::OnEvent>(this);
    hide();
    deleteLater();
}

void cuiFlector::OnEvent(const cmcEvent& event)
{
    if (event.Id == EV_EndEditing || IsObjectClosing(event, ownerToken_))
        Release();
}

bool cuiFlector::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        Release();
    return QWidget::event(event);
}

bool cuiFlector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Release();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A click outside closes a pop-up window; it goes the way of every other close.
void cuiFlector::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Release();
}
