/*
 * Adds access icons to the plain sheet's painting. The title icons come from the flag byte of the
 * default cell's table, supplied by the injected function or by the current cell host's model.
 * Cell icons are drawn after a cell's text when its display answer carries rights marks. Columns
 * holding the rights label are widened to fit the icons, both after sizing and after loading
 * stored widths. The title is invalidated on the channel-list repaint event, before the base
 * handles that event too.
 */
#include "sheets/iuiSh_Channels.h"

#include "cells/CellHost.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/ModelData.h"
#include "platform/Painter.h"
#include "sheets/AccessIcons.h"

#include <algorithm>
#include <ranges>

namespace {

// Same four edges, in the painter's rectangle type.
platform::PaintRect ToPaintRect(const CellRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Each placed icon's picture is stretched into the rectangle that the placement gave it.
void Draw(const std::vector<PlacedIcon>& icons, platform::Painter& painter)
{
    for (const PlacedIcon& icon : icons)
        painter.StretchImage(static_cast<int>(icon.picture), icon.rect);
}

} // namespace

iuiSh_Channels::iuiSh_Channels(const SheetContext& context, cmcGTex& table, std::string key, TableFlags tableFlags)
    : cuiSheet(context, table, std::move(key)), tableFlags_(std::move(tableFlags))
{
    // The default looks up the model through CellHostService::Current() on every call, so it
    // follows whichever host is installed when painting.
    if (!tableFlags_)
        tableFlags_ = [](int32_t category) { return CellHostService::Current().Model().GetOwnTableFlag(category); };
}

void iuiSh_Channels::OnEvent(const cmcEvent& event)
{
    // Only a built sheet that is not closing repaints its title; the base sees the event in every
    // case.
    if (event.Id == EV_RepaintChannelList && IsBuilt() && !IsClosing())
        InvalidateTitle();
    cuiSheet::OnEvent(event);
}

void iuiSh_Channels::FitCellSizes(const std::string& cellsKey)
{
    cuiSheet::FitCellSizes(cellsKey);
    WidenRightsColumns();
}

// Widths kept from an earlier run may be the narrow ones of before.
void iuiSh_Channels::LoadColumnWidths()
{
    cuiSheet::LoadColumnWidths();
    WidenRightsColumns();
}

void iuiSh_Channels::WidenRightsColumns()
{
    GridGeometry& grid = Grid();
    for (int col = 0; col < grid.ColCount(); ++col) {
        const auto rows = std::views::iota(0, grid.RowCount());
        // A column counts if any row has a CL_AR_ChNo cell; its width only grows, to at least the
        // icon width, and is never narrowed.
        if (std::ranges::any_of(rows, [&](int row) { return GetCell(col, row).Label == CL_AR_ChNo; }))
            grid.SetColWidth(col, std::max(grid.ColWidth(col), CellAccessIconsWidth()));
    }
}

// The table is the category of the sheet's default cell: the one its rows belong to.
void iuiSh_Channels::DrawOverTitle(platform::Painter& painter, int textWidth, int labelHeight)
{
    Draw(PlaceTitleAccessIcons(tableFlags_(DefaultCell().Category), textWidth, labelHeight), painter);
}

void iuiSh_Channels::DrawAfterText(const DrawnCell& drawn, cmcCellCapsule& answer, platform::Painter& painter)
{
    // Only the rights-mark bits matter here; zero means the cell asked for no icons.
    const auto flags = static_cast<uint8_t>(answer.Flags & kCapsuleRightsMarks);
    if (flags == 0)
        return;
    // A cell drawn with its continuations reaches beyond what the grid repaints; its
    // icons must stay inside that.
    const bool clipped = drawn.cell != drawn.area;
    // The clip is set only when the drawn cell spans its continuations, and it is cleared again
    // afterwards, so later drawing is not cut short.
    if (clipped)
        painter.SetClipRect(ToPaintRect(drawn.area));
    Draw(PlaceCellAccessIcons({.flags = flags,
                               .placement = answer.MarkWord & 3,
                               .rightAligned = drawn.rightAligned,
                               .cell = ToPaintRect(drawn.cell),
                               .area = ToPaintRect(drawn.area),
                               .penX = drawn.penX,
                               .printing = IsPrinting()}),
         painter);
    if (clipped)
        painter.ClearClip();
    // The rights bits are taken off the answer once their icons are drawn, so later readers of the
    // same capsule no longer see them.
    answer.Flags &= static_cast<uint8_t>(~kCapsuleRightsMarks);
}
