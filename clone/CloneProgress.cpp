/*
 * Computes the progress bar: how many segments a done/total ratio fills, and where each segment
 * sits across the drawing.
 */
#include "clone/CloneProgress.h"

#include <algorithm>

namespace clone_progress {

int FilledSegments(int64_t done, int64_t total)
{
    if (total <= 0 || done <= 0)
        return 0;
    // Scaling by 33 fills the bar early: done 31 of 32 gives 33*31/32 = 31, done 32 of 32 gives
    // 33, capped to 32.
    return static_cast<int>(std::min<int64_t>((kSegments + 1) * done / total, kSegments));
}

std::array<Segment, kSegments> Layout(int filled, int width)
{
    // Integer pitch: a width of 100 gives 3, so the segments span 96 pixels.
    const int pitch = width / kSegments;
    std::array<Segment, kSegments> segments{};
    for (int i = 0; i < kSegments; ++i)
        segments[i] = {i * pitch, std::max(pitch - 1, 0), i < filled};
    return segments;
}

} // namespace clone_progress
