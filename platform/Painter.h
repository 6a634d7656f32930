#pragma once
#include <cstdint>
#include <span>
#include <string_view>

struct FontSpec;

namespace platform {

// A rectangle in the painter's logical pixels; right and bottom lie just outside it.
struct PaintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const PaintRect&) const = default;
};

struct PaintPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PaintPoint&) const = default;
};

// The canvas a sheet paints its cells on: the screen, a printer page or a preview
// bitmap, so that one cell-drawing path serves them all. Colours are 32-bit
// blue-green-red values, with the 0xFF0000nn form for system colours; the program's
// painter turns them into the GUI library's colours. Coordinates are logical pixels.
class Painter {
public:
    virtual ~Painter() = default;
    // The colour the cell's text is drawn in.
    virtual uint32_t FontColor() const = 0;
    virtual void SetFontColor(uint32_t color) = 0;

    // Face, height, style and pitch for the text that follows. The description's
    // colour is not taken: the font colour stays what SetFontColor made it, so a cell
    // procedure's colour survives a font change.
    virtual void SetFont(const FontSpec& font) = 0;
    // Width and height in pixels of one line of UTF-8 text in the current font.
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;

    virtual void FillRect(const PaintRect& rect, uint32_t colour) = 0;
    // A line one pixel wide from (x1, y1) up to but not including (x2, y2), as the
    // rectangles leave out their right and bottom edges.
    virtual void Line(int x1, int y1, int x2, int y2, uint32_t colour) = 0;
    // One line of UTF-8 text with its top-left corner at (x, y), in the current font
    // and font colour, on a transparent background, cut off outside `clip`.
    virtual void DrawText(int x, int y, std::string_view text, const PaintRect& clip) = 0;
    virtual void FillPolygon(std::span<const PaintPoint> points, uint32_t colour) = 0;

    // Image `index` of the sheet's image list, its left edge at x and its last row of
    // pixels just above `bottom`; the width of that image (0 when there is none).
    virtual void DrawListImage(int index, int x, int bottom) = 0;
    virtual int ListImageWidth(int index) = 0;
    // A picture of the program's, scaled to fill the rectangle.
    virtual void StretchImage(int imageId, const PaintRect& rect) = 0;

    // Everything drawn afterwards is cut off outside the rectangle, until ClearClip.
    virtual void SetClipRect(const PaintRect& rect) = 0;
    virtual void ClearClip() = 0;

    // The blue-green-red value a colour stands for on this device: a system colour
    // (0xFF0000nn) answers the desktop's current colour of that role, so the sheet can
    // compute blends of them; any other colour answers itself.
    virtual uint32_t SystemColour(uint32_t colour) const = 0;
    // The device's resolution, for sizes given in points or scaled for print.
    virtual int PixelsPerInch() const = 0;
};

} // namespace platform
