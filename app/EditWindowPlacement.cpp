#include "app/EditWindowPlacement.h"

#include "sheets/GridGeometry.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <utility>

int32_t StoredWindowState(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized)
        return kEditWindowMinimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return kEditWindowMaximized;
    return kEditWindowNormal;
}

Qt::WindowStates RestoredWindowState(int32_t stored)
{
    return stored == kEditWindowMaximized ? Qt::WindowMaximized : Qt::WindowNoState;
}

int FirstSheetAreaHeight(int screenHeight) { return screenHeight / 2; }

Rect FirstEditWindowFrame(const FirstPlacementInput& in)
{
    Rect frame{0, 0, in.sheetWidth + in.around.width, FirstSheetAreaHeight(in.screenHeight) + in.around.height};
    frame = KeepRectInWorkArea(CenterRectOnRect(frame, in.owner), in.workArea);
    const bool overlapsOwner = frame.top < in.owner.Bottom();
    const bool roomAbove = in.owner.top - in.workArea.top >= frame.height;
    if (overlapsOwner && roomAbove) {
        frame.top = in.owner.top - frame.height;
        frame = KeepRectInWorkArea(frame, in.workArea);
    }
    return frame;
}

Size SheetMinimumClient(const GridGeometry& grid)
{
    return {grid.FixedWidth() + grid.ColWidth(grid.FixedCols()), grid.FixedHeight() + grid.RowHeight(grid.FixedRows())};
}

Rect NormalPlacement(const QWidget& window)
{
    // pos() is the frame's and size() the client's; normalGeometry() is the client area's,
    // so a maximised window takes the frame's offset off again, or it would creep each run.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const bool maximized = window.isMaximized() || window.isFullScreen();
    const QRect normal = maximized ? window.normalGeometry().translated(-frameOffset) : QRect(window.pos(), window.size());
    return {normal.x(), normal.y(), normal.width(), normal.height()};
}

namespace {

// Stands in for a screen where there is none.
constexpr int kNoScreenHeight = 600;

int SumOfCols(const GridGeometry& grid)
{
    int width = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        width += grid.ColWidth(col);
    return width;
}

int SumOfRows(const GridGeometry& grid)
{
    int height = 0;
    for (int row = 0; row < grid.RowCount(); ++row)
        height += grid.RowHeight(row);
    return height;
}

// The layouts from `widget` up to `window` forget the sizes they keep, so the next size
// hint asked sees the minimum sizes just set, not those of an earlier layout pass.
void ForgetLayoutSizes(QWidget& widget, QWidget& window)
{
    for (QWidget* at = &widget; at; at = at->parentWidget()) {
        if (QLayout* layout = at->layout())
            layout->invalidate();
        at->updateGeometry();
        if (at == &window)
            break;
    }
}

void SetMinimumSizeNow(cuiGrid& grid, QWidget& window, QSize size)
{
    grid.setMinimumSize(size);
    ForgetLayoutSizes(grid, window);
}

} // namespace

Rect FrameRect(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void PlaceEditWindowFirstTime(QWidget& window, SheetView& view, const QWidget& owner, Rect workArea)
{
    cuiGrid& grid = view.Grid();
    const QSize least = grid.minimumSize();
    const QScreen* screen = owner.screen();
    const int screenHeight = screen ? screen->geometry().height() : kNoScreenHeight;
    const int areaHeight = FirstSheetAreaHeight(screenHeight);

    // The sheet's width with every column side by side, and a scroll bar when the rows
    // do not fit the area.
    const int cols = SumOfCols(grid.Geometry());
    const int rows = SumOfRows(grid.Geometry());
    SetMinimumSizeNow(grid, window, {cols, rows});
    const bool scrolls = view.minimumSizeHint().height() > areaHeight;
    const int bar = scrolls ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) : 0;
    SetMinimumSizeNow(grid, window, {cols + bar, 0});
    const int sheetWidth = view.minimumSizeHint().width();
    SetMinimumSizeNow(grid, window, least);

    view.setMinimumSize(sheetWidth, areaHeight);
    ForgetLayoutSizes(view, window);
    const QSize client = window.minimumSizeHint();
    view.setMinimumSize(0, 0);
    ForgetLayoutSizes(view, window);
    // Before it is first shown a window knows nothing of its frame; the owner's frame,
    // drawn by the same window manager, stands in for it.
    QSize frameExtra = window.frameGeometry().size() - window.size();
    if (frameExtra.isNull())
        frameExtra = owner.frameGeometry().size() - owner.size();
    const Size around{client.width() - sheetWidth + frameExtra.width(), client.height() - areaHeight + frameExtra.height()};

    const Rect frame = FirstEditWindowFrame({sheetWidth, screenHeight, around, FrameRect(owner), workArea});
    window.move(frame.left, frame.top);
    window.resize(frame.width - frameExtra.width(), frame.height - frameExtra.height());
}

EditWindowPlacement::EditWindowPlacement(indEnviron& settings, std::string name)
    : settings_(settings), name_(std::move(name))
{
}

const EditFormPos* EditWindowPlacement::Record() const { return settings_.GetEditFormPos(name_); }

bool EditWindowPlacement::RecordSaysOpen() const
{
    const EditFormPos* record = Record();
    return record && record->OpenFlag == 1;
}

bool EditWindowPlacement::Restore(QWidget& window) const
{
    const EditFormPos* record = Record();
    if (!record)
        return false;
    // move() addresses the frame and resize() the client area, as they were stored.
    window.move(record->Left, record->Top);
    window.resize(record->Width, record->Height);
    window.setWindowState(RestoredWindowState(record->WindowState));
    return true;
}

void EditWindowPlacement::Store(const QWidget& window, const GridGeometry& grid, bool open)
{
    const Rect normal = NormalPlacement(window);
    settings_.SetEditFormPos(name_, normal.left, normal.top, normal.width, normal.height, grid.Col(), grid.Row(),
                             grid.LeftCol(), grid.TopRow(), StoredWindowState(window.windowState()), open ? 1 : 0);
}
