#pragma once
#include "foundation/WindowPlacement.h"

// The main form's minimum size.
inline constexpr int kMainFormMinWidth = 400;
inline constexpr int kMainFormMinHeight = 200;

// Pulls stored window bounds back so the window stays usable: the size is clamped
// between the minimum and the work area, then at least 16 pixels of the window are
// kept reachable (left/top not past right/bottom - 16, the right edge not left of
// the area's left + 16, the top not above the area's top).
Rect ClampToWorkArea(Rect bounds, Rect workArea);
