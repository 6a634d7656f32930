#pragma once
#include "foundation/WindowPlacement.h"

// Where a pop-up of `width` x `height` goes beside a cell, both rectangles in screen
// coordinates: below the cell and a little right of its left edge, so the cell's own
// text stays readable; above it when there is no room below; and when it fits neither,
// on the work area's bottom, left of the cell if there is room there. Last it is pulled
// back inside the area's edges: a cell of a window dragged partly off the screen, or
// scrolled out of view, must not put the pop-up where nobody can reach it.
// The size is the caller's; it already fits the work area.
Rect PlaceBesideCell(Rect cell, Rect workArea, int width, int height);
