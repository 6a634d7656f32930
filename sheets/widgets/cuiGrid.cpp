#include "sheets/widgets/cuiGrid.h"

#include "foundation/ColorNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

QRect ToQRect(const CellRect& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

platform::PaintRect ToPaintRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool IsEmpty(const CellRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

} // namespace

cuiGrid::cuiGrid(GridGeometry& geometry, QWidget* parent)
    : QAbstractScrollArea(parent), geometry_(geometry), gridColour_(clWindow), anchor_{geometry.Col(), geometry.Row()}
{
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by the cells or the background fill.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the sizing cursor shows before a button is down
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setTracking(true);
        bar->setSingleStep(1);
    }
    scrollTimer_.setInterval(kTimedScrollMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &cuiGrid::TimedScroll);
    connect(qApp, &QApplication::focusChanged, this, &cuiGrid::FocusMoved);
    GeometryChanged();
}

Rect cuiGrid::ToScreen(const CellRect& cell) const
{
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    return {origin.x() + cell.left, origin.y() + cell.top, cell.right - cell.left, cell.bottom - cell.top};
}

// The widget's own ending moves the focus away: that news must not reach a grid that
// is no longer one.
cuiGrid::~cuiGrid() { disconnect(qApp, &QApplication::focusChanged, this, &cuiGrid::FocusMoved); }

void cuiGrid::GeometryChanged()
{
    geometry_.SetClientSize(viewport()->width(), viewport()->height());
    SyncScrollBars();
    UpdateView();
}

cuiGrid::Shown cuiGrid::ShownOf(const GridGeometry& geometry, QSize client)
{
    Shown shown;
    for (int row = 0; row < geometry.RowCount(); ++row)
        shown.rowHeights.push_back(geometry.RowHeight(row));
    for (int col = 0; col < geometry.ColCount(); ++col)
        shown.colWidths.push_back(geometry.ColWidth(col));
    shown.fixedRows = geometry.FixedRows();
    shown.fixedCols = geometry.FixedCols();
    shown.leftCol = geometry.LeftCol();
    shown.topRow = geometry.TopRow();
    shown.usedHeight = geometry.UsedHeight();
    shown.client = client;
    return shown;
}

// How far the rows below the fixed ones moved, in pixels, when nothing but the top row
// changed since the view was last laid out; none otherwise.
std::optional<int> cuiGrid::RowShiftSinceShown() const
{
    if (!shown_)
        return std::nullopt;
    const Shown now = ShownOf(geometry_, viewport()->size());
    const Shown& was = *shown_;
    if (now.rowHeights != was.rowHeights || now.colWidths != was.colWidths || now.fixedRows != was.fixedRows ||
        now.fixedCols != was.fixedCols || now.leftCol != was.leftCol || now.client != was.client)
        return std::nullopt;
    int shift = 0;
    for (int row = std::min(was.topRow, now.topRow); row < std::max(was.topRow, now.topRow); ++row)
        shift += geometry_.RowHeight(row);
    return now.topRow > was.topRow ? -shift : shift;
}

// A scroll by a few rows (the wheel, the arrow keys at the edge) moves the pixels the
// viewport already shows and repaints only the band that comes into view: repainting
// every cell for one new row costs as much as a page. Cells invalidated before the move
// are repainted where they now stand.
void cuiGrid::UpdateView()
{
    const std::optional<int> shift = RowShiftSinceShown();
    const int usedBefore = shown_ ? shown_->usedHeight : 0;
    shown_ = ShownOf(geometry_, viewport()->size());
    const int top = geometry_.FixedHeight();
    const int height = viewport()->height();
    const QRect rows(0, top, viewport()->width(), height - top);
    if (!shift || *shift == 0 || std::abs(*shift) >= rows.height() || !viewport()->isVisible()) {
        viewport()->update();
        return;
    }
    viewport()->scroll(0, *shift, rows); // Qt moves the region still to paint along
    // Below the last row lies the grid colour; where the rows end moves with the scroll.
    const int rowsEnd = std::max(std::min(usedBefore + *shift, geometry_.UsedHeight()), top);
    if (rowsEnd < height)
        viewport()->update(QRect(0, rowsEnd, viewport()->width(), height - rowsEnd));
}

void cuiGrid::SetScrollBars(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void cuiGrid::SetGridColour(uint32_t colour)
{
    gridColour_ = colour;
    viewport()->update();
}

// The bars count items: their values are LeftCol and TopRow. A position the owner set
// past the usual end stays, so the bars never move the view behind its back.
void cuiGrid::SyncScrollBars()
{
    syncing_ = true;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(geometry_.FixedCols(), std::max(geometry_.MaxLeftCol(), geometry_.LeftCol()));
    horizontal->setPageStep(geometry_.PageCols());
    horizontal->setValue(geometry_.LeftCol());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(geometry_.FixedRows(), std::max(geometry_.MaxTopRow(), geometry_.TopRow()));
    vertical->setPageStep(geometry_.PageRows());
    vertical->setValue(geometry_.TopRow());
    syncing_ = false;
}

void cuiGrid::scrollContentsBy(int, int)
{
    if (syncing_)
        return;
    geometry_.SetLeftCol(horizontalScrollBar()->value());
    geometry_.SetTopRow(verticalScrollBar()->value());
    UpdateView();
}

void cuiGrid::ScrollBy(int cols, int rows)
{
    geometry_.SetLeftCol(std::clamp(geometry_.LeftCol() + cols, geometry_.FixedCols(),
                                    std::max(geometry_.MaxLeftCol(), geometry_.FixedCols())));
    geometry_.SetTopRow(std::clamp(geometry_.TopRow() + rows, geometry_.FixedRows(),
                                   std::max(geometry_.MaxTopRow(), geometry_.FixedRows())));
    GeometryChanged();
}

QSize cuiGrid::viewportSizeHint() const
{
    int width = 0;
    for (int col = 0; col < geometry_.ColCount(); ++col)
        width += geometry_.ColWidth(col);
    int height = 0;
    for (int row = 0; row < geometry_.RowCount(); ++row)
        height += geometry_.RowHeight(row);
    return {width, height};
}

void cuiGrid::resizeEvent(QResizeEvent*)
{
    geometry_.SetClientSize(viewport()->width(), viewport()->height());
    if (onClientResized)
        onClientResized();
    GeometryChanged();
}

void cuiGrid::GetCellRect(int col, int row, CellRect& rect) const { rect = geometry_.GetCellRect(col, row); }

void cuiGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    const GridCoord cell = geometry_.MouseToCell(x, y);
    col = cell.col;
    row = cell.row;
}

void cuiGrid::InvalidateRect(const CellRect& rect)
{
    if (!IsEmpty(rect))
        viewport()->update(ToQRect(rect));
}

void cuiGrid::InvalidateCellAt(int col, int row) { InvalidateRect(geometry_.GetCellRect(col, row)); }

bool cuiGrid::MoveCursorTo(int col, int row, bool moveAnchor, bool show)
{
    if (col < 0 || col >= geometry_.ColCount() || row < 0 || row >= geometry_.RowCount())
        return false;
    bool canSelect = true;
    if (onSelectCell)
        onSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    InvalidateCellAt(geometry_.Col(), geometry_.Row());
    if (moveAnchor)
        anchor_ = {col, row};
    if (geometry_.MoveCursorTo(col, row, show))
        GeometryChanged();
    else
        InvalidateCellAt(col, row);
    return true;
}

bool cuiGrid::IsDataCell(const GridCoord& cell) const
{
    return cell.col >= geometry_.FixedCols() && cell.row >= geometry_.FixedRows();
}

// Fixed cells first, each cut off at its own area, so a scrolling cell drawn wider than
// itself (a continuation reaching back left) never covers the fixed rows or columns.
void cuiGrid::paintEvent(QPaintEvent* event)
{
    QPainter qpainter(viewport());
    platform::QtPainter painter(qpainter, palette(), pictures_, &texts_);
    if (!onDrawCell) {
        painter.FillRect(ToPaintRect(viewport()->rect()), gridColour_);
        return;
    }
    PaintCells(painter, event->region(), true);
    PaintCells(painter, event->region(), false);
    painter.ClearClip();
    PaintBackground(painter);
}

void cuiGrid::PaintCells(platform::QtPainter& painter, const QRegion& region, bool fixedCells)
{
    const int fixedWidth = geometry_.FixedWidth();
    const int fixedHeight = geometry_.FixedHeight();
    const std::vector<int> cols = geometry_.VisibleCols();
    for (const int row : geometry_.VisibleRows()) {
        for (const int col : cols) {
            const bool fixedCol = col < geometry_.FixedCols();
            const bool fixedRow = row < geometry_.FixedRows();
            const CellRect rect = geometry_.GetCellRect(col, row);
            if (fixedCells != (fixedCol || fixedRow) || IsEmpty(rect) || !region.intersects(ToQRect(rect)))
                continue;
            const QRect area(QPoint(fixedCol ? 0 : fixedWidth, fixedRow ? 0 : fixedHeight),
                             QPoint(fixedCol ? fixedWidth - 1 : viewport()->width() - 1,
                                    fixedRow ? fixedHeight - 1 : viewport()->height() - 1));
            painter.SetClipRect(ToPaintRect(area));
            onDrawCell(col, row, rect, painter);
        }
    }
}

void cuiGrid::PaintBackground(platform::QtPainter& painter)
{
    const int usedWidth = geometry_.UsedWidth();
    const int usedHeight = geometry_.UsedHeight();
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter.FillRect({usedWidth, 0, width, height}, gridColour_);
    painter.FillRect({0, usedHeight, usedWidth, height}, gridColour_);
}

void cuiGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int sizingCol = colSizing_ ? geometry_.SizingColAt(position.x(), position.y()) : -1;
        if (sizingCol >= 0) {
            StartSizing(sizingCol, position.x());
        } else {
            const GridCoord cell = geometry_.MouseToCell(position.x(), position.y());
            selecting_ = cell.col >= 0 && IsDataCell(cell);
            dragPosition_ = position;
            if (selecting_)
                MoveCursorTo(cell.col, cell.row, true, true);
        }
    }
    if (onMouseDown)
        onMouseDown(*event);
}

void cuiGrid::StartSizing(int col, int x)
{
    sizingCol_ = col;
    sizingFromX_ = x;
    sizingFromWidth_ = geometry_.ColWidth(col);
}

void cuiGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (sizingCol_ >= 0) {
        geometry_.SetColWidth(sizingCol_, std::max(sizingFromWidth_ + position.x() - sizingFromX_, 0));
        if (onColWidthsChanged)
            onColWidthsChanged();
        GeometryChanged();
    } else if (selecting_) {
        DragTo(position);
    } else {
        const bool onEdge = colSizing_ && geometry_.SizingColAt(position.x(), position.y()) >= 0;
        viewport()->setCursor(onEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    if (onMouseMove)
        onMouseMove(*event);
}

// While choosing with the button held, the current cell follows the mouse over the
// cells; outside them the view scrolls on a timer until the mouse comes back.
void cuiGrid::DragTo(QPoint position)
{
    dragPosition_ = position;
    if (DirectionOutside(position) != 0) {
        if (!scrollTimer_.isActive())
            scrollTimer_.start();
        return;
    }
    scrollTimer_.stop();
    const GridCoord cell = geometry_.MouseToCell(position.x(), position.y());
    if (cell.col >= 0 && IsDataCell(cell) && (cell.col != geometry_.Col() || cell.row != geometry_.Row()))
        MoveCursorTo(cell.col, cell.row, false, false);
}

int cuiGrid::DirectionOutside(QPoint position) const
{
    int direction = 0;
    if (position.x() < geometry_.FixedWidth())
        direction |= kScrollLeft;
    else if (position.x() >= geometry_.UsedWidth())
        direction |= kScrollRight;
    if (position.y() < geometry_.FixedHeight())
        direction |= kScrollUp;
    else if (position.y() >= geometry_.UsedHeight())
        direction |= kScrollDown;
    return direction;
}

void cuiGrid::TimedScroll()
{
    const int direction = DirectionOutside(dragPosition_);
    if (direction == 0) {
        scrollTimer_.stop();
        return;
    }
    if (onTimedScroll) {
        onTimedScroll(direction);
        return;
    }
    ScrollBy((direction & kScrollRight ? 1 : 0) - (direction & kScrollLeft ? 1 : 0),
             (direction & kScrollDown ? 1 : 0) - (direction & kScrollUp ? 1 : 0));
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        sizingCol_ = -1;
        scrollTimer_.stop();
    }
    if (onMouseUp)
        onMouseUp(*event);
}

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (onDblClick)
        onDblClick(*event);
}

void cuiGrid::wheelEvent(QWheelEvent* event)
{
    if (onWheel && onWheel(*event))
        event->accept();
    else
        QAbstractScrollArea::wheelEvent(event);
}

// Keys the sheet leaves alone: Ctrl+Up and Ctrl+Down scroll the view one row and keep
// the cursor; the rest go on to the window (its shortcuts), never to the scroll bars,
// whose own scrolling would leave the current cell behind.
void cuiGrid::keyPressEvent(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(*event)) {
        event->accept();
        return;
    }
    const bool ctrlAlone = event->modifiers() == Qt::ControlModifier;
    if (ctrlAlone && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        ScrollBy(0, event->key() == Qt::Key_Down ? 1 : -1);
        event->accept();
        return;
    }
    event->ignore();
}

void cuiGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (onKeyUp && onKeyUp(*event))
        event->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(event);
}

// A menu that drops down (the menu bar's, the cell's own) borrows the keys only while it
// is open, and the keys come back to the grid as it closes: for the sheet the grid keeps
// the focus. Leaving would empty the Edit menu just before it shows, and coming back
// would rebuild it under the item being chosen. Any other window takes the focus for real.
bool cuiGrid::IsMenuTakingKeys(const QFocusEvent& event)
{
    if (event.reason() == Qt::MenuBarFocusReason)
        return true;
    return event.reason() == Qt::PopupFocusReason && qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The keys went from the menu bar elsewhere than back to the grid (a click on the tree
// while the bar had them): the grid has lost them now.
void cuiGrid::FocusMoved(QWidget*, QWidget* now)
{
    if (!keysWithMenu_ || now == nullptr || now == this || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now))
        return;
    keysWithMenu_ = false;
    if (onKillFocus)
        onKillFocus();
}

void cuiGrid::focusInEvent(QFocusEvent* event)
{
    const bool backFromMenu = std::exchange(keysWithMenu_, false) &&
                              (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason);
    if (onFocus && !backFromMenu)
        onFocus();
    QAbstractScrollArea::focusInEvent(event);
}

void cuiGrid::focusOutEvent(QFocusEvent* event)
{
    keysWithMenu_ = IsMenuTakingKeys(*event);
    if (onKillFocus && !keysWithMenu_)
        onKillFocus();
    QAbstractScrollArea::focusOutEvent(event);
}
