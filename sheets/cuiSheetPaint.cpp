// How a sheet paints its cells: on the screen, on a printer page or a preview, all
// through the painter port.
#include "sheets/cuiSheet.h"

#include "foundation/ColorNames.h"
#include "platform/Painter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPrintGrey = 0x606060;
constexpr uint32_t kLineGrey = 0x808080;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr int kImageWarning = 10; // mark 4
constexpr int kImageError = 11;   // mark 8

// One 8-bit channel at a time, so the blend never carries into the next.
uint32_t Blend(uint32_t a, int weightA, uint32_t b, int weightB)
{
    const int total = weightA + weightB;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t x = (a >> shift) & 0xFF;
        const uint32_t y = (b >> shift) & 0xFF;
        result |= ((x * weightA + y * weightB + total / 2) / total) << shift;
    }
    return result;
}

bool IsPaper(uint32_t colour) { return colour == clWindow || colour == kWhite; }

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const size_t feed = text.find('\n');
        lines.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            return lines;
        text.remove_prefix(feed + 1);
    }
}

int Half(double value) { return static_cast<int>(value + 0.5); }

} // namespace

cuiSheet::SelectionColours cuiSheet::CalcSelectionColors(uint32_t windowText, uint32_t window)
{
    return {Blend(windowText, 1, window, 3), Blend(windowText, 1, window, 7)};
}

void cuiSheet::RefreshSelectionColours(platform::Painter& painter)
{
    const uint32_t text = painter.SystemColour(clWindowText);
    const uint32_t window = painter.SystemColour(clWindow);
    if (text == colourText_ && window == colourWindow_)
        return;
    colourText_ = text;
    colourWindow_ = window;
    selection_ = CalcSelectionColors(text, window);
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
    RefreshSelectionColours(painter);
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
    const bool real = cell.Label != 2049;

    bool selected = IsCellSelected(origin, row);
    if (!selected && cell.HasSecondFlag(kCellFlagT) && row == grid_.Row())
        selected = IsCellSelected(FindCellOrigin(origin, row).col, row);

    uint32_t background = cell.Color;
    bool greyed = false;
    if (printing_) {
        greyed = !IsPaper(cell.Color);
        background = greyed ? kPrintGrey : kWhite;
    } else if (!selected || editor_.Visible()) {
        if (style_.Has(kSheetColorSelectLine) && row == grid_.Row() && col >= grid_.FixedCols() && !IsPopup())
            background = selection_.row;
    } else {
        background = (!focused && !IsPopup()) ? selection_.unfocused : clHighlight;
    }
    const platform::PaintRect area{r.left, r.top, r.right, r.bottom};
    painter.FillRect(area, background);

    const uint32_t lineColour = IsPaper(cell.Color) ? (printing_ ? kBlack : kLineGrey) : kWhite;
    if (cell.HasFlag(kCellFlagB))
        painter.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, lineColour);
    if (cell.XQ() == 1)
        painter.Line(r.right - 1, r.top, r.right - 1, r.bottom, lineColour);
    else if (cell.XQ() == 2)
        painter.Line(r.right - 1, r.top + (r.bottom - r.top) * 7 / 10, r.right - 1, r.bottom, lineColour);

    const FontSpec font = EffectiveFont(cell);
    painter.SetFont(font);
    uint32_t textColour = background == clHighlight ? clHighlightText : font.colour;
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
        notify_(capsule, 0);
        text = capsule.DisplayText;
        textColour = painter.FontColor();
        mark = (capsule.Flags & kCapsuleWarning) ? 4 : (capsule.Flags & kCapsuleError) ? 8 : 0;
        markPosition = capsule.MarkWord & 3;
    } else if (text.empty()) {
        text.assign(1, ' ');
    }
    if (printing_) {
        textColour = greyed ? kWhite : kBlack;
    } else if (background == selection_.unfocused &&
               (textColour == clBtnFace || textColour == clGrayText || textColour == kSilver ||
                textColour == selection_.unfocused)) {
        textColour = clWindow;
    }
    painter.SetFontColor(textColour);

    int textEnd = r.left;
    DrawCellText(r, cell, text, painter, textEnd);
    DrawAfterText({r, rect, std::min<int>(textEnd, r.right), cell.HorzPlacement() == 2}, capsule, painter);
    if (mark != 0) {
        if (markPosition == 0)
            markPosition = cell.HorzPlacement() == 2 ? 1 : 3;
        DrawMark(r, mark, markPosition, textEnd, painter);
    }
}

// The plain sheet draws nothing over its title or after its cells' text.
void cuiSheet::DrawOverTitle(platform::Painter&, int, int) {}

void cuiSheet::DrawAfterText(const DrawnCell&, cmcCellCapsule&, platform::Painter&) {}

void cuiSheet::InvalidateTitle() { Display().InvalidateTitle(); }

void cuiSheet::DrawCellText(const CellRect& r, const cmcCellObj& cell, const std::string& text,
                            platform::Painter& painter, int& textEnd)
{
    const double s = printScale_;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const std::vector<std::string_view> lines = SplitLines(text);
    int textHeight = 0;
    for (const std::string_view line : lines)
        textHeight += painter.TextHeight(line);
    int y = r.top + Half(s);
    if (cell.VertPlacement() == 1)
        y = r.top + (height + 1 - textHeight) / 2;
    else if (cell.VertPlacement() == 2)
        y = r.top + (height + 1 - textHeight) - Half(s) - 1;
    for (const std::string_view line : lines) {
        const int lineWidth = painter.TextWidth(line);
        int x = r.left + Half(4 * s);
        if (cell.HorzPlacement() == 1)
            x = r.left + (width + 1 - lineWidth) / 2;
        else if (cell.HorzPlacement() == 2)
            x = r.left + (width + 1 - lineWidth) - Half(4 * s);
        x = std::max(x, r.left);
        textEnd = DrawTextLine(x, y, line, r, painter);
        y += painter.TextHeight(line);
    }
}

int cuiSheet::DrawTextLine(int x, int y, std::string_view line, const CellRect& r, platform::Painter& painter)
{
    painter.DrawText(x, y, line, platform::PaintRect{r.left, r.top, r.right, r.bottom});
    return x + painter.TextWidth(line);
}

// A warning or error mark: the list image on the screen, a drawn shape on paper.
void cuiSheet::DrawMark(const CellRect& r, int mark, int position, int textEnd, platform::Painter& painter)
{
    const int image = mark == 4 ? kImageWarning : kImageError;
    const int size = printing_ ? (r.bottom - r.top) / 2 : painter.ListImageWidth(image);
    int x = std::max<int>(r.left, r.right - size - 1);
    if (position == 1)
        x = r.left + size / 8;
    else if (position == 3 && textEnd < r.right - size - 1)
        x = textEnd;
    if (!printing_) {
        painter.DrawListImage(image, x, r.bottom - 1);
        return;
    }
    const int bottom = r.bottom - size / 8;
    const int top = bottom - size;
    const uint32_t colour = kBlack;
    if (mark == 4) {
        // A triangle with an exclamation mark in it: the triangle and the mark's two parts.
        const std::array<platform::PaintPoint, 3> triangle{{{x, bottom}, {x + size / 2, top}, {x + size, bottom}}};
        const int mid = x + size / 2;
        const int w = std::max(1, size / 10);
        const std::array<platform::PaintPoint, 4> stroke{
            {{mid - w, top + size * 3 / 8}, {mid + w, top + size * 3 / 8}, {mid + w, top + size * 3 / 4}, {mid - w, top + size * 3 / 4}}};
        const std::array<platform::PaintPoint, 4> dot{
            {{mid - w, bottom - size / 8 - 2 * w}, {mid + w, bottom - size / 8 - 2 * w}, {mid + w, bottom - size / 8}, {mid - w, bottom - size / 8}}};
        painter.FillPolygon(triangle, colour);
        painter.FillPolygon(stroke, kWhite);
        painter.FillPolygon(dot, kWhite);
        return;
    }
    // A cross of twelve corners.
    const int a = size / 4;
    const int b = size * 3 / 4;
    const std::array<platform::PaintPoint, 12> cross{{{x + a, top}, {x + b, top}, {x + b, top + a}, {x + size, top + a},
                                                      {x + size, top + b}, {x + b, top + b}, {x + b, bottom},
                                                      {x + a, bottom}, {x + a, top + b}, {x, top + b}, {x, top + a},
                                                      {x + a, top + a}}};
    painter.FillPolygon(cross, colour);
}
