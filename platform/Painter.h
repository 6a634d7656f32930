#pragma once
#include <cstdint>

namespace platform {

// The canvas of one cell while a sheet paints it. Colours are 32-bit blue-green-red
// values, with the 0xFF0000nn form for system colours; the program's painter turns them
// into the GUI library's colours.
class Painter {
public:
    virtual ~Painter() = default;
    // The colour the cell's text is drawn in.
    virtual uint32_t FontColor() const = 0;
    virtual void SetFontColor(uint32_t color) = 0;
};

} // namespace platform
