// How a sheet paints its cells: on the screen, on a printer page or a preview, all
// through the painter port.
#include "sheets/cuiSheet.h"

#include "foundation/ColorNames.h"
#include "foundation/cmcGTex.h"
#include "platform/Painter.h"

#include <algorithm>

cuiSheet::SelectionColours cuiSheet::CalcSelectionColors(uint32_t windowText, uint32_t window)
{
    return SheetPainter::CalcSelectionColors(windowText, window);
}

// A continuation is painted with its origin when the origin is painted in the same
// area of the grid; painting it again would ask the cell procedure twice.
bool cuiSheet::OriginPaintsCell(int col, int row) const
{
    const GridCoord origin = FindCellOrigin(col, row);
    if (origin.col == col || grid_.GetCellRect(origin.col, row) == CellRect{})
        return false;
    return (origin.col < grid_.FixedCols()) == (col < grid_.FixedCols());
}

void cuiSheet::DrawCell(int col, int row, const CellRect& rect, platform::Painter& painter)
{
    if (building_ || !Contains(col, row) || grid_.ColWidth(col) < 1 || grid_.RowHeight(row) < 1)
        return;
    const bool continuation = slots_.At(col, row).Cell.HasFlag(kCellFlagPlus);
    if (continuation && OriginPaintsCell(col, row))
        return;
    cellPainter_.RefreshSelectionColours(painter);
    const bool focused = Display().GridHasFocus();

    // The cell with its continuations is one rectangle, drawn from the origin.
    CellRect r = rect;
    int origin = col;
    if (continuation) {
        origin = FindCellOrigin(col, row).col;
        for (int c = origin; c < col; ++c)
            r.left -= grid_.ColWidth(c);
    }
    int last = col;
    while (last + 1 < grid_.ColCount() && slots_.At(last + 1, row).Cell.HasFlag(kCellFlagPlus))
        r.right += grid_.ColWidth(++last);
    cmcCellObj& cell = slots_.At(origin, row).Cell;
    const bool real = cell.Label != kLabelNone;

    bool selected = IsCellSelected(origin, row);
    if (!selected && cell.HasSecondFlag(kCellFlagT) && row == grid_.Row())
        selected = IsCellSelected(FindCellOrigin(origin, row).col, row);

    const SheetPainter::CellState state{
        printing_, selected && !editor_.Visible(),
        style_.Has(kSheetColorSelectLine) && row == grid_.Row() && col >= grid_.FixedCols() && !IsPopup(), focused,
        IsPopup()};
    const SheetPainter::Background background = cellPainter_.PaintBackground(r, cell, state, painter);

    const FontSpec font = EffectiveFont(cell);
    painter.SetFont(font);
    uint32_t textColour = background.colour == clHighlight ? clHighlightText : font.colour;
    painter.SetFontColor(textColour);

    std::string text = cell.Text();
    int mark = 0;
    int markPosition = 0;
    cmcCellCapsule capsule;
    if (real) {
        FillCellCapsule(origin, row, capsule);
        capsule.Canvas = &painter;
        capsule.Rect = r;
        capsule.Command = kCommandShow;
        // Notify 0: the change report of a painted cell would invalidate it again.
        notify_(capsule, CellNotify::Quiet);
        text = capsule.DisplayText;
        textColour = painter.FontColor();
        mark = (capsule.Flags & kCapsuleWarning) ? 4 : (capsule.Flags & kCapsuleError) ? 8 : 0;
        markPosition = capsule.MarkWord & 3;
    } else if (text.empty()) {
        text.assign(1, ' ');
    }
    painter.SetFontColor(cellPainter_.ReadableTextColour(textColour, background, printing_));

    int textEnd = r.left;
    for (const SheetPainter::PlacedLine& line : SheetPainter::LayOutText(r, cell, text, printScale_, painter))
        textEnd = DrawTextLine(line.x, line.y, line.text, r, painter);
    DrawAfterText({r, rect, std::min<int>(textEnd, r.right), cell.HorzPlacement() == 2}, capsule, painter);
    if (mark != 0) {
        if (markPosition == 0)
            markPosition = cell.HorzPlacement() == 2 ? 1 : 3;
        SheetPainter::DrawMark(r, mark, markPosition, textEnd, printing_, painter);
    }
}

std::string cuiSheet::MarkReasonAt(int x, int y)
{
    if (!built_ || building_ || closing_)
        return {};
    const GridCoord under = grid_.MouseToCell(x, y);
    if (!Contains(under.col, under.row))
        return {};
    const GridCoord origin = FindCellOrigin(under.col, under.row);
    if (slots_.At(origin.col, origin.row).Cell.Label == kLabelNone)
        return {};
    cmcCellCapsule capsule;
    FillCellCapsule(origin.col, origin.row, capsule);
    capsule.Command = kCommandShow;
    notify_(capsule, CellNotify::Quiet);
    // A warning or error mark, or access marks that say why.
    if (!(capsule.Flags & (kCapsuleWarning | kCapsuleError | kCapsuleRightsMarks)) || !capsule.MarkReason)
        return {};
    return GTexService::Current().GetText(capsule.MarkReason);
}

// The plain sheet draws nothing over its title or after its cells' text.
void cuiSheet::DrawOverTitle(platform::Painter&, int, int) {}

void cuiSheet::DrawAfterText(const DrawnCell&, cmcCellCapsule&, platform::Painter&) {}

void cuiSheet::InvalidateTitle() { Display().InvalidateTitle(); }

int cuiSheet::DrawTextLine(int x, int y, std::string_view line, const CellRect& r, platform::Painter& painter)
{
    painter.DrawText(x, y, line, platform::PaintRect{r.left, r.top, r.right, r.bottom});
    return x + painter.TextWidth(line);
}
