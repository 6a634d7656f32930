#pragma once
#include "foundation/WindowPlacement.h"

class QWidget;

namespace platform {

// Work area (the screen less task bars and panels) of the monitor that shows the
// main window; the primary monitor's before the main window exists.
Rect GetMainWorkArea();

// Work area of the monitor nearest the rectangle: the one under its centre, else the
// one it overlaps most, else the primary monitor.
Rect GetWorkAreaOfRect(Rect rect);

// Moves the window (by its frame) into the main window's work area.
void KeepFormInWorkArea(QWidget& form);

// Centres the window on `over`, then keeps it in the main window's work area.
void CenterFormOnForm(QWidget& form, const QWidget& over);

// The width a window needs for a title bar that shows its whole title: the title, which
// title bars commonly set in bold, and the room a window manager takes beside it (the
// icon, the buttons, the borders).
int TitleBarWidth(const QWidget& window);

} // namespace platform
