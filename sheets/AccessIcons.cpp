#include "sheets/AccessIcons.h"

#include <algorithm>

namespace {

// Screen icons are the size of the tree's pictures, less two rows, so a row of the
// default height holds one with a pixel to spare; the margin is the tree pictures' width.
constexpr int kScreenWidth = 16;
constexpr int kScreenHeight = 14;
constexpr int kScreenMargin = 16;

struct IconSize {
    int width;
    int height;
};

// In print the icons follow the row height, in the screen icons' proportions.
IconSize SizeOf(bool printing, int rowHeight)
{
    if (!printing)
        return {kScreenWidth, kScreenHeight};
    return {static_cast<int>(0.8 * rowHeight * 8 / 7), static_cast<int>(0.8 * rowHeight)};
}

AccessPicture ForMedium(AccessPicture screen, bool printing)
{
    if (!printing)
        return screen;
    constexpr int kPrintOffset = static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryHidden) -
                                 static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryHidden_Print);
    return static_cast<AccessPicture>(static_cast<int>(screen) - kPrintOffset);
}

// The hidden icon, then the lock icon, from x on; the maker's flag wins over the
// administrator's.
struct FlagBits {
    uint8_t makerHidden;
    uint8_t adminHidden;
    uint8_t makerLocked;
    uint8_t adminLocked;
};

std::vector<PlacedIcon> PlaceInRow(uint8_t flags, const FlagBits& bits, int x, int y, IconSize size, bool printing)
{
    std::vector<PlacedIcon> icons;
    const auto place = [&](AccessPicture picture) {
        icons.push_back({ForMedium(picture, printing), {x, y, x + size.width, y + size.height}});
        x += size.width + 1;
    };
    if (flags & bits.makerHidden)
        place(AccessPicture::imgIcon_Tree_Warn_FactoryHidden);
    else if (flags & bits.adminHidden)
        place(AccessPicture::imgIcon_Tree_Warn_AdminHidden);
    if (flags & bits.makerLocked)
        place(AccessPicture::imgIcon_Tree_Warn_FactoryLock);
    else if (flags & bits.adminLocked)
        place(AccessPicture::imgIcon_Tree_Warn_AdminLock);
    return icons;
}

} // namespace

std::vector<PlacedIcon> PlaceTitleAccessIcons(uint8_t tableFlags, int textWidth, int labelHeight)
{
    const FlagBits bits{kTableMakerHidden, kTableAdminHidden, kTableMakerLocked, kTableAdminLocked};
    const int y = (labelHeight - kScreenHeight + 1) / 2;
    return PlaceInRow(tableFlags, bits, textWidth + kScreenMargin, y, {kScreenWidth, kScreenHeight}, false);
}

int CellAccessIconsWidth() { return 2 * kScreenWidth + 1 + kScreenMargin + 1; }

std::vector<PlacedIcon> PlaceCellAccessIcons(const CellIconRequest& request)
{
    const platform::PaintRect& r = request.cell;
    const int rowHeight = request.area.Height();
    const IconSize size = SizeOf(request.printing, rowHeight);
    const int margin = request.printing ? rowHeight / 2 : kScreenMargin;
    int placement = request.placement;
    if (placement == 0)
        placement = request.rightAligned ? 1 : 3;
    const int atRightEdge = std::max(r.left, r.right - margin - 1);
    int x = atRightEdge;
    if (placement == 1)
        x = r.left + margin / 8;
    else if (placement == 3 && request.penX < r.right - margin - 1)
        x = request.penX;
    const int y = request.area.top + (rowHeight - size.height + 1) / 2;
    const FlagBits bits{kCellMakerHidden, kCellAdminHidden, kCellMakerLocked, kCellAdminLocked};
    return PlaceInRow(request.flags, bits, x, y, size, request.printing);
}
