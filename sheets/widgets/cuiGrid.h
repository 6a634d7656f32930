#pragma once
#include "cells/cmcCellCapsule.h"
#include "foundation/WindowPlacement.h"
#include "platform/qt/QtPainter.h"
#include "sheets/GridGeometry.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace platform { class Painter; }

// The owner-drawn grid inside every sheet. It keeps no cell data: it lays cells out
// through a GridGeometry its owner keeps, asks the draw hook to paint each cell in view,
// and forwards choices, column sizing, scrolling, focus and raw input to hooks the
// sheet installs. Unset hooks do nothing. There are no grid lines and no focus
// rectangle: the sheet's painting marks the current cell.
class cuiGrid final : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Directions of a timed scroll, as bits.
    enum ScrollDirection : int { kScrollLeft = 1, kScrollRight = 2, kScrollUp = 4, kScrollDown = 8 };
    static constexpr int kTimedScrollMs = 60;

    // The geometry outlives the grid; the sheet builds it before any window exists.
    explicit cuiGrid(GridGeometry& geometry, QWidget* parent = nullptr);
    ~cuiGrid() override;

    // Paints one cell; rect is in viewport coordinates.
    std::function<void(int col, int row, const CellRect& rect, platform::Painter& painter)> onDrawCell;
    // Asked before the current cell moves; the answer starts true, false keeps the cell.
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    // After each change of a column's width by dragging; the hook may correct widths.
    std::function<void()> onColWidthsChanged;
    // While the left button is held outside the cells, every kTimedScrollMs.
    std::function<void(int direction)> onTimedScroll;
    // After the client (the viewport) changed its size and the geometry took it, before the
    // scroll bars follow: the hook may move the view.
    std::function<void()> onClientResized;
    std::function<void()> onFocus;
    std::function<void()> onKillFocus;
    // Raw input. Key and wheel hooks answer true when they handled the event.
    std::function<bool(QKeyEvent& event)> onKeyDown;
    std::function<bool(QKeyEvent& event)> onKeyUp;
    std::function<void(QMouseEvent& event)> onMouseDown;
    std::function<void(QMouseEvent& event)> onMouseUp;
    std::function<void(QMouseEvent& event)> onMouseMove;
    std::function<void(QMouseEvent& event)> onDblClick;
    std::function<bool(QWheelEvent& event)> onWheel;

    GridGeometry& Geometry() { return geometry_; }
    const GridGeometry& Geometry() const { return geometry_; }
    // A cell rectangle of the grid's client area in screen coordinates.
    Rect ToScreen(const CellRect& cell) const;
    // Call after changing the geometry from outside: the scroll bars follow and the view
    // repaints; a move of a few rows moves the pixels shown and repaints only the rows
    // that come into view.
    void GeometryChanged();

    // Pop-up grids that fit their cells go without scroll bars.
    void SetScrollBars(bool on);
    // Columns may be resized by dragging their right edge in a fixed row.
    void SetColSizing(bool on) { colSizing_ = on; }
    // Fills the client beyond the last column and row.
    void SetGridColour(uint32_t colour);
    // The image lists the cells' painting draws from.
    void SetPictures(platform::QtPainter::Pictures pictures) { pictures_ = std::move(pictures); }

    // The cell's rectangle in viewport coordinates; empty when it is not in view or hidden.
    void GetCellRect(int col, int row, CellRect& rect) const;
    // The cell under a viewport point; -1/-1 outside every cell.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // Schedules a repaint of the cell; repaints are coalesced and never run here.
    void InvalidateCellAt(int col, int row);
    // Makes a cell current through the select hook, as a click does; any cell in range
    // may be chosen, fixed ones included. With `show` the least scroll brings it into
    // view. Answers false when the cell is out of range or the hook refused it.
    bool MoveCursorTo(int col, int row, bool moveAnchor, bool show);
    // The other corner of a selection: where the last move that moved the anchor went.
    GridCoord Anchor() const { return anchor_; }

protected:
    // The whole grid, for a window sized to its contents (AdjustToContents).
    QSize viewportSizeHint() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static bool IsMenuTakingKeys(const QFocusEvent& event);
    void FocusMoved(QWidget* before, QWidget* now);
    bool IsDataCell(const GridCoord& cell) const;
    void InvalidateRect(const CellRect& rect);
    void PaintCells(platform::QtPainter& painter, const QRegion& region, bool fixedCells);
    void PaintBackground(platform::QtPainter& painter);
    void SyncScrollBars();
    void ScrollBy(int cols, int rows);
    void UpdateView();
    std::optional<int> RowShiftSinceShown() const;
    void StartSizing(int col, int x);
    void DragTo(QPoint position);
    int DirectionOutside(QPoint position) const;
    void TimedScroll();

    GridGeometry& geometry_;
    platform::QtPainter::Pictures pictures_;
    // What the cells' text measured and laid out, kept across paints.
    platform::QtTextCache texts_;
    uint32_t gridColour_;
    bool colSizing_ = false;
    bool syncing_ = false; // the scroll bars are being set from the geometry
    GridCoord anchor_{0, 0};
    bool keysWithMenu_ = false; // the focus went to a menu, and comes back from it

    // The layout the viewport shows, to tell a pure scroll by rows from any other change.
    struct Shown {
        std::vector<int> rowHeights;
        std::vector<int> colWidths;
        int fixedRows = 0;
        int fixedCols = 0;
        int leftCol = 0;
        int topRow = 0;
        int usedHeight = 0;
        QSize client;
    };
    static Shown ShownOf(const GridGeometry& geometry, QSize client);
    std::optional<Shown> shown_;

    // A left-button drag: choosing cells, or sizing column sizingCol_.
    bool selecting_ = false;
    int sizingCol_ = -1;
    int sizingFromX_ = 0;
    int sizingFromWidth_ = 0;
    QPoint dragPosition_;
    QTimer scrollTimer_;
};
