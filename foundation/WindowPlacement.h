#pragma once

// A window's bounds on the desktop, or a monitor's work area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// Moves the form into the work area: the right edge back inside it, then the left
// edge, then the bottom, then the top; so a form larger than the area ends with its
// top-left corner at the area's top-left corner. The size never changes.
Rect KeepRectInWorkArea(Rect form, Rect workArea);

// Puts the form's centre on the centre of `over` (half the size difference, rounded
// toward zero). The caller then keeps it in the work area.
Rect CenterRectOnRect(Rect form, Rect over);
