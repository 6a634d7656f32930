#pragma once
#include "foundation/WindowPlacement.h"
#include "foundation/indEnviron.h"

#include <Qt>

#include <cstdint>
#include <string>

class GridGeometry;
class QWidget;
class SheetView;

// Where a tool window over the main window (a window that shows one sheet) goes, and
// how it is remembered: the settings' edit-form store keeps, under the window's name,
// the frame's position and the client size (as the main window keeps its own, so a
// round trip does not creep by the frame), the window state, the grid's position and
// whether the window is open now.

// The window states as the store keeps them.
enum EditWindowState : int32_t { kEditWindowNormal = 0, kEditWindowMinimized = 1, kEditWindowMaximized = 2 };

int32_t StoredWindowState(Qt::WindowStates states);
// Only normal and maximised come back: a window left minimised would open out of sight.
Qt::WindowStates RestoredWindowState(int32_t stored);

// What the first opening (no stored record) is placed from, in screen pixels.
struct FirstPlacementInput {
    int sheetWidth = 0;   // the sheet area's width that shows every column
    int screenHeight = 0; // the sheet area takes half of it
    Size around;          // what the window adds to its sheet area: frame, panels, buttons
    Rect owner;           // the owner's frame
    Rect workArea;        // the work area of the owner's monitor
};

// The sheet area's height at the first opening.
int FirstSheetAreaHeight(int screenHeight);

// The frame of a window opened for the first time: as wide as its sheet, its sheet area
// half the screen high, centred on the owner and kept in the work area; then, when its
// top lies above the owner's bottom and the work area has room for the whole window
// above the owner, moved to sit right above the owner, so the owner's sheet stays in
// view, and kept in the work area again.
Rect FirstEditWindowFrame(const FirstPlacementInput& in);

// The least of its sheet a tool window keeps in view as the user shrinks it: the fixed
// columns and rows and the first scrolling one of each.
Size SheetMinimumClient(const GridGeometry& grid);

// The normal (not maximised) placement of a window: the frame's position, the client size.
Rect NormalPlacement(const QWidget& window);

// The frame of a window on the screen.
Rect FrameRect(const QWidget& window);

// Places and sizes a tool window that has no stored record (FirstEditWindowFrame): its
// size follows from its layout with the sheet area showing every column, half the screen
// high; `workArea` is the one the window is kept in.
void PlaceEditWindowFirstTime(QWidget& window, SheetView& view, const QWidget& owner, Rect workArea);

// One tool window's record in the settings.
class EditWindowPlacement {
public:
    EditWindowPlacement(indEnviron& settings, std::string name);

    const std::string& Name() const { return name_; }
    // The stored record; null when the window has none yet.
    const EditFormPos* Record() const;
    bool RecordSaysOpen() const;

    // Moves and sizes the window as stored, maximised when so stored. False, touching
    // nothing, when there is no record.
    bool Restore(QWidget& window) const;
    // Stores the window's normal placement and state, the grid's position and the flag.
    void Store(const QWidget& window, const GridGeometry& grid, bool open);

private:
    indEnviron& settings_;
    std::string name_;
};
