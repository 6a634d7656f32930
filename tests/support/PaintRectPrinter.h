#pragma once
#include "platform/Painter.h"

#include <ostream>

namespace platform {

// GoogleTest shows rectangles as their edges, not as bytes.
inline void PrintTo(const PaintRect& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

} // namespace platform
