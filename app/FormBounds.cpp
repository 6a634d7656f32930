/*
 * Keeps the main form's stored bounds usable in one pass: the size is clamped first, because the
 * position checks use the clamped width.
 */
#include "app/FormBounds.h"

#include <algorithm>

Rect ClampToWorkArea(Rect bounds, Rect workArea)
{
    // A zero, negative or huge stored size would leave an unusable window.
    bounds.width = std::clamp(bounds.width, kMainFormMinWidth, std::max(kMainFormMinWidth, workArea.width));
    bounds.height = std::clamp(bounds.height, kMainFormMinHeight, std::max(kMainFormMinHeight, workArea.height));

    const int right = workArea.left + workArea.width;
    const int bottom = workArea.top + workArea.height;
    constexpr int kReach = 16;
    if (bounds.left > right - kReach)
        bounds.left = right - kReach;
    if (bounds.top > bottom - kReach)
        bounds.top = bottom - kReach;
    // With the area's left at 0 and a width of 500, left becomes 16 - 500 = -484, leaving 16
    // pixels in view.
    if (bounds.left + bounds.width < workArea.left + kReach)
        bounds.left = workArea.left + kReach - bounds.width;
    if (bounds.top < workArea.top)
        bounds.top = workArea.top;
    return bounds;
}
