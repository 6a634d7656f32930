#pragma once
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/widgets/cuiFlector.h"

#include <QPointer>

struct ChooserRequest;
class cmcCellCapsule;
class cmcEvMan;
class cuiGrid;

// The grid a cell's capsule was filled in (its owner control names it only by an opaque
// token); null when that grid is gone.
cuiGrid* OpenerGrid(const cmcCellCapsule& opener);

// Opens the chooser a cell asks for: the sheet of choices, a pop-up sheet with a copy of
// the opener's capsule, in a window beside the opening cell. One chooser is open at a
// time; opening another closes the first.
class ChooserPopups {
public:
    explicit ChooserPopups(cmcEvMan& bus) : bus_(bus) {}

    void Open(const ChooserRequest& request);
    // The chooser open now; null when none.
    cuiFlector* Current() const { return open_; }

private:
    cmcEvMan& bus_;
    platform::QtTextMeasurer measurer_;
    QPointer<cuiFlector> open_;
};
