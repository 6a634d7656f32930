#pragma once
#include "platform/Painter.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The geometry of a printed page, free of any device: the margins, the header and
// footer frame, the cutting of a sheet into page bands, the font shrink for a band
// that overflows, and the fitting of a preview band to the extent laid out on paper.
// All numbers are device pixels; halves round away from zero (std::lround).
namespace PrintLayout {

using platform::PaintRect;

// The inner page from the overlay's margin line "left,top,right,bottom" in
// millimetres (each field trimmed, decimals allowed). A missing, negative or
// non-numeric field counts as 0, and the rectangle keeps at least one pixel each way
// inside the printable area of `width` x `height`, so a bad line never leaves a page
// with no room for cells.
PaintRect MarginsFromText(std::string_view line, int dpi, int width, int height);

// The frame font's size in points from its overlay line; a line that is not a
// whole number from kMinFramePoints to kMaxFramePoints gives kDefaultFramePoints.
inline constexpr int kMinFramePoints = 6;
inline constexpr int kMaxFramePoints = 24;
inline constexpr int kDefaultFramePoints = 10;
int FramePointsFromText(std::string_view line);

// A font size in points as a height in pixels at `dpi` (whole pixels, cut off).
int PointsToPixels(int points, int dpi);

// Where the header and the footer go on a page, for frame text lines `lineHeight`
// pixels high.
struct Frame {
    int lineHeight = 0;   // H
    int gap = 0;          // g = H x 0.1 + 1, rounded
    int titleTop = 0;     // the header line's top
    PaintRect headerBar;  // black, g high, across the margins
    int makerTop = 0;     // the footer line's top
    PaintRect footerBar;
    PaintRect inner;      // what is left for the cells
};
Frame PageFrame(const PaintRect& margins, int lineHeight);

// The access icons of a sheet's table in the header, from its table flag byte: first
// the hidden icon (maker 0x80, else administrator 0x20), then the lock icon (maker
// 0x08, else administrator 0x02).
enum class AccessIcon { MakerHidden, AdminHidden, MakerLock, AdminLock };
std::vector<AccessIcon> HeaderIcons(uint8_t tableFlags);

// The icons' boxes on the header line, the first one icon width after the title's
// right end, vertically centred on the line.
std::vector<PaintRect> IconBoxes(int titleRight, int lineTop, int lineHeight, int count);

// How many columns or rows each page band holds, in order; every band holds at least
// one. Fixed columns and rows are repeated on every page, so their sizes count
// against every band.
struct BandInput {
    std::vector<int> sizes{};    // widths of all columns, or heights of all rows
    int fixedCount = 0;          // FixedCols or FixedRows
    // Columns only: true where a fixed-row cell of that column continues the column
    // before it ('+'), so no page break may fall in front of it.
    std::vector<bool> continues{};
};
std::vector<int> ColumnBands(const BandInput& columns, int width);
std::vector<int> RowBands(const BandInput& rows, int height);

// Whether laid-out cells `extent` lie inside `inner`.
bool FitsInside(const PaintRect& extent, const PaintRect& inner);
// The smaller cell font height for a band whose extent overflowed `inner`; an empty
// extent counts as one pixel each way, and the height never drops below 1 (0 would
// mean "no fixed height" and bring the larger default font back).
int ShrinkHeight(int height, const PaintRect& inner, const PaintRect& extent);
// A band is laid out at most this many times smaller before it is printed as it is.
inline constexpr int kMaxShrinks = 3;

// A rectangle in printer pixels as preview-bitmap pixels (cut off, as integers are).
PaintRect ScaleRect(const PaintRect& rect, int fromDpi, int toDpi);

// Corrects the band's column widths so that its cells, measured on the screen at
// `measuredEdge`, end at `recordedEdge` as they did on paper. A screen band wider
// than on paper is narrowed, with one tenth of the room between the recorded edge and
// `marginEdge` left as slack; a narrower one is widened. Columns of width 0 stay hidden, no
// column drops below 1, and the loop ends when a pass changes nothing.
void FitColumns(std::vector<int>& widths, int measuredEdge, int recordedEdge, int marginEdge);
// The same for the band's row heights, with no slack.
void FitRows(std::vector<int>& heights, int measuredEdge, int recordedEdge);

} // namespace PrintLayout
