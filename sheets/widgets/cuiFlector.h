#pragma once
#include "cells/cmcCellCapsule.h"
#include "foundation/WindowPlacement.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class SheetView;
class cmcEvMan;
class cuiGrid;
class cuiSheet;
struct cmcEvent;

// A frameless window of choices beside a cell: it shows a pop-up sheet (one whose copy
// of the opening capsule answers the opener when a cell is chosen) and closes once: on
// the choice, Escape, a click outside, the application losing the focus, event 21 (end
// editing) and event 1 naming the opener's grid (the opening sheet is going away, and
// the opener's capsule points into it).
//
// It is parented to the opener's top-level window, never to the opener's grid: the
// choice runs the opener's cell procedure, which may rebuild the opening sheet, and a
// pop-up owned by that grid would be deleted inside its own handler. It releases
// itself with deleteLater for the same reason.
class cuiFlector final : public QWidget {
    Q_OBJECT

public:
    // `sheet` is marked a pop-up sheet and shown; `cell` is the opening cell's rectangle
    // in `ownerGrid`'s viewport.
    cuiFlector(std::unique_ptr<cuiSheet> sheet, cuiGrid& ownerGrid, CellRect cell, cmcEvMan& bus);
    ~cuiFlector() override;

    SheetView& View() { return *view_; }
    // Null once the opener's grid is gone: then the pop-up must not answer.
    const cuiGrid* OwnerGrid() const { return ownerGrid_; }
    // Hides the window, leaves the bus and deletes it later; once.
    void Release();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitToSheet(Rect workArea);
    void OnEvent(const cmcEvent& event);

    QPointer<cuiGrid> ownerGrid_;
    const void* ownerToken_; // what event 1 names when the opening sheet closes
    cmcEvMan& bus_;
    SheetView* view_ = nullptr;
    bool released_ = false;
};
