/*
 * Paints single cells through the platform painter: PaintBackground fills and frames a cell and
 * returns the fill, which ReadableTextColour uses to pick a text colour, while LayOutText places
 * the text lines and DrawMark the warning or error mark. The selection colours are blends of the
 * desktop text and window colours, cached by RefreshSelectionColours, and PaintBackground and
 * ReadableTextColour read that cache.
 */
#include "sheets/SheetPainter.h"

#include "foundation/ColorNames.h"
#include "platform/Painter.h"

#include <algorithm>
#include <array>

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
    // Weighted average per channel, rounded by adding half the total; e.g. channel values 0 and
    // 255 with weights 1 and 3 give (0 + 765 + 2) / 4 = 191.
    const int total = weightA + weightB;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t x = (a >> shift) & 0xFF;
        const uint32_t y = (b >> shift) & 0xFF;
        result |= ((x * weightA + y * weightB + total / 2) / total) << shift;
    }
    return result;
}

// Paper-like cell colours: the system window colour or plain white; these get grey or black frame
// lines rather than white ones.
bool IsPaper(uint32_t colour) { return colour == clWindow || colour == kWhite; }

// Rounds a non-negative value to the nearest int, halves up; e.g. Half(1.5) is 2.
int Half(double value) { return static_cast<int>(value + 0.5); }

} // namespace

SheetPainter::SelectionColours SheetPainter::CalcSelectionColors(uint32_t windowText, uint32_t window)
{
    // Text weight 1 against window weight 3 or 7: black on white gives 0xBFBFBF for the unfocused
    // selection and the lighter 0xDFDFDF for the current row.
    return {Blend(windowText, 1, window, 3), Blend(windowText, 1, window, 7)};
}

void SheetPainter::RefreshSelectionColours(platform::Painter& painter)
{
    const uint32_t text = painter.SystemColour(clWindowText);
    const uint32_t window = painter.SystemColour(clWindow);
    if (text == colourText_ && window == colourWindow_)
        return;
    colourText_ = text;
    colourWindow_ = window;
    selection_ = CalcSelectionColors(text, window);
}

SheetPainter::Background SheetPainter::PaintBackground(const CellRect& r, const cmcCellObj& cell,
                                                       const CellState& state, platform::Painter& painter) const
{
    Background background{cell.Color, false};
    // Printing ignores selection: paper colours print white, any other fill prints grey and is
    // flagged so the text turns white.
    if (state.printing) {
        background.greyed = !IsPaper(cell.Color);
        background.colour = background.greyed ? kPrintGrey : kWhite;
    } else if (!state.selected) {
        if (state.currentRow)
            background.colour = selection_.row;
    } else {
        background.colour = (!state.focused && !state.popup) ? selection_.unfocused : clHighlight;
    }
    painter.FillRect(platform::PaintRect{r.left, r.top, r.right, r.bottom}, background.colour);

    // The line colour follows the cell's own colour, not the fill, so a selected white cell keeps
    // grey lines on screen.
    const uint32_t lineColour = IsPaper(cell.Color) ? (state.printing ? kBlack : kLineGrey) : kWhite;
    if (cell.HasFlag(kCellFlagB))
        painter.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, lineColour);
    if (cell.XQ() == 1)
        painter.Line(r.right - 1, r.top, r.right - 1, r.bottom, lineColour);
    else if (cell.XQ() == 2)
        painter.Line(r.right - 1, r.top + (r.bottom - r.top) * 7 / 10, r.right - 1, r.bottom, lineColour);
    return background;
}

uint32_t SheetPainter::ReadableTextColour(uint32_t textColour, const Background& background, bool printing) const
{
    if (printing)
        return background.greyed ? kWhite : kBlack;
    // Greyish text would vanish on the unfocused selection colour, so there it is replaced by
    // clWindow.
    if (background.colour == selection_.unfocused &&
        (textColour == clBtnFace || textColour == clGrayText || textColour == kSilver ||
         textColour == selection_.unfocused))
        return clWindow;
    return textColour;
}

std::vector<SheetPainter::PlacedLine> SheetPainter::LayOutText(const CellRect& r, const cmcCellObj& cell,
                                                               std::string_view text, double scale,
                                                               platform::Painter& painter)
{
    std::vector<PlacedLine> lines;
    for (;;) {
        const size_t feed = text.find('\n');
        lines.push_back({0, 0, text.substr(0, feed)});
        if (feed == std::string_view::npos)
            break;
        text.remove_prefix(feed + 1);
    }
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    int textHeight = 0;
    for (const PlacedLine& line : lines)
        textHeight += painter.TextHeight(line.text);
    // Top placement pads by the scale; centred placement splits the spare height, e.g. height 20
    // and text height 14 give top + (21 - 14) / 2 = top + 3.
    int y = r.top + Half(scale);
    if (cell.VertPlacement() == 1)
        y = r.top + (height + 1 - textHeight) / 2;
    else if (cell.VertPlacement() == 2)
        y = r.top + (height + 1 - textHeight) - Half(scale) - 1;
    for (PlacedLine& line : lines) {
        const int lineWidth = painter.TextWidth(line.text);
        // Left and right placement pad by four units times the scale; a line wider than the cell
        // is clamped to start at its left edge and overflows to the right.
        int x = r.left + Half(4 * scale);
        if (cell.HorzPlacement() == 1)
            x = r.left + (width + 1 - lineWidth) / 2;
        else if (cell.HorzPlacement() == 2)
            x = r.left + (width + 1 - lineWidth) - Half(4 * scale);
        line.x = std::max(x, r.left);
        line.y = y;
        y += painter.TextHeight(line.text);
    }
    return lines;
}

void SheetPainter::DrawMark(const CellRect& r, int mark, int position, int textEnd, bool printing,
                            platform::Painter& painter)
{
    const int image = mark == 4 ? kImageWarning : kImageError;
    // On paper the mark is half the cell height; on screen the list image's width sets it.
    const int size = printing ? (r.bottom - r.top) / 2 : painter.ListImageWidth(image);
    // Any position other than 1 or 3, and position 3 when the text reaches too far right, uses the
    // right edge.
    int x = std::max<int>(r.left, r.right - size - 1);
    if (position == 1)
        x = r.left + size / 8;
    else if (position == 3 && textEnd < r.right - size - 1)
        x = textEnd;
    if (!printing) {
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
    // The arms run between a quarter and three quarters of the size; e.g. size 16 gives a = 4 and
    // b = 12.
    const int b = size * 3 / 4;
    const std::array<platform::PaintPoint, 12> cross{{{x + a, top}, {x + b, top}, {x + b, top + a}, {x + size, top + a},
                                                      {x + size, top + b}, {x + b, top + b}, {x + b, bottom},
                                                      {x + a, bottom}, {x + a, top + b}, {x, top + b}, {x, top + a},
                                                      {x + a, top + a}}};
    painter.FillPolygon(cross, colour);
}
