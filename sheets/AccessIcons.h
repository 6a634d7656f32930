#pragma once
#include "platform/Painter.h"

#include <cstdint>
#include <vector>

// The pictures of the four access flags (hidden or locked, by the maker or by the
// administrator), each in a screen and a print form. They go through the painter port
// by these ids; only the window system's painter turns an id into a picture.
enum class AccessPicture : int {
    imgIcon_Tree_Warn_FactoryHidden_Print,
    imgIcon_Tree_Warn_FactoryLock_Print,
    imgIcon_Tree_Warn_AdminHidden_Print,
    imgIcon_Tree_Warn_AdminLock_Print,
    imgIcon_Tree_Warn_FactoryHidden,
    imgIcon_Tree_Warn_FactoryLock,
    imgIcon_Tree_Warn_AdminHidden,
    imgIcon_Tree_Warn_AdminLock,
    Count
};

// One picture to draw, stretched into its rectangle.
struct PlacedIcon {
    AccessPicture picture;
    platform::PaintRect rect;
    bool operator==(const PlacedIcon&) const = default;
};

// The access flags as a cell's display answer asks for them (capsule flag bits 4 to 7).
enum CellAccessFlags : uint8_t {
    kCellMakerHidden = 0x10,
    kCellMakerLocked = 0x20,
    kCellAdminHidden = 0x40,
    kCellAdminLocked = 0x80,
};

// The same flags in a table's flag byte, which the sheet's title shows.
enum TableAccessFlags : uint8_t {
    kTableAdminLocked = 0x02,
    kTableMakerLocked = 0x08,
    kTableAdminHidden = 0x20,
    kTableMakerHidden = 0x80,
};

// Where the icons of one painted cell go.
struct CellIconRequest {
    uint8_t flags = 0;            // the display answer's flag byte
    int placement = 0;            // 0 by the alignment, 1 at the left, 2 at the right edge, 3 after the text
    bool rightAligned = false;    // the cell's text is right-aligned
    platform::PaintRect cell;     // the cell with its continuations
    platform::PaintRect area;     // what the grid asked to paint
    int penX = 0;                 // where the text ended, at most the cell's right edge
    bool printing = false;
};

// Where the title's icons go, beside a title text `textWidth` wide on a label
// `labelHeight` high; none when the table's flag byte asks for none. A table hidden or
// locked by the maker shows that, not the administrator's flag as well.
std::vector<PlacedIcon> PlaceTitleAccessIcons(uint8_t tableFlags, int textWidth, int labelHeight);

// Where a cell's icons go: a hidden icon, then a lock icon one pixel further on, each
// the maker's when the maker's flag is set, else the administrator's. The icons stay
// inside the cell's left edge, and icons that do not fit after the text go to the
// right edge less the margin.
std::vector<PlacedIcon> PlaceCellAccessIcons(const CellIconRequest& request);

// The width a cell without text needs to show both of its screen icons whole at its
// right edge (a hidden and a lock icon, one pixel apart, and the margin).
int CellAccessIconsWidth();
