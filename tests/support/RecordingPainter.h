#pragma once
#include "platform/Painter.h"

#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// One step of a paint plan: what was asked of the canvas, with what it needs.
struct PaintOp {
    enum Kind { SetFont, FillRect, Line, Text, Polygon, ListImage, Stretch, Clip, ClearClip };

    Kind kind;
    platform::PaintRect rect{};            // FillRect, Stretch, Clip; Text: its clip
    std::vector<platform::PaintPoint> points{}; // Line: both ends; Polygon; Text and ListImage: the position
    uint32_t colour = 0;                   // FillRect, Line, Polygon; Text: the font colour
    std::string text{};                    // Text
    int id = 0;                            // ListImage: the index; Stretch: the picture
    FontSpec font{};                       // SetFont; Text: the font in effect
};

// A canvas that draws nothing and records the paint plan. Text measures with fixed
// figures (charWidth per character, lineHeight per line), list images are
// listImageWidth wide, and system colours answer from a small fixed desktop.
class RecordingPainter final : public platform::Painter {
public:
    uint32_t FontColor() const override { return fontColor; }
    void SetFontColor(uint32_t color) override
    {
        fontColor = color;
        fontColors.push_back(color);
    }

    void SetFont(const FontSpec& spec) override
    {
        font = spec;
        Record({.kind = PaintOp::SetFont, .font = spec});
    }
    int TextWidth(std::string_view text) override { return charWidth * CharacterCount(text); }
    int TextHeight(std::string_view) override { return lineHeight; }

    void FillRect(const platform::PaintRect& rect, uint32_t colour) override
    {
        Record({.kind = PaintOp::FillRect, .rect = rect, .colour = colour});
    }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour) override
    {
        Record({.kind = PaintOp::Line, .points = {{x1, y1}, {x2, y2}}, .colour = colour});
    }
    void DrawText(int x, int y, std::string_view text, const platform::PaintRect& clip) override
    {
        Record({.kind = PaintOp::Text, .rect = clip, .points = {{x, y}}, .colour = fontColor,
                .text = std::string(text), .font = font});
    }
    void FillPolygon(std::span<const platform::PaintPoint> points, uint32_t colour) override
    {
        Record({.kind = PaintOp::Polygon, .points = {points.begin(), points.end()}, .colour = colour});
    }
    void DrawListImage(int index, int x, int bottom) override
    {
        Record({.kind = PaintOp::ListImage, .points = {{x, bottom}}, .id = index});
    }
    int ListImageWidth(int) override { return listImageWidth; }
    void StretchImage(int imageId, const platform::PaintRect& rect) override
    {
        Record({.kind = PaintOp::Stretch, .rect = rect, .id = imageId});
    }
    void SetClipRect(const platform::PaintRect& rect) override { Record({.kind = PaintOp::Clip, .rect = rect}); }
    void ClearClip() override { Record({.kind = PaintOp::ClearClip}); }

    uint32_t SystemColour(uint32_t colour) const override
    {
        const auto found = systemColours.find(colour);
        return found != systemColours.end() ? found->second : colour;
    }
    int PixelsPerInch() const override { return pixelsPerInch; }

    // The steps of one kind, in order.
    std::vector<PaintOp> OpsOf(PaintOp::Kind kind) const
    {
        std::vector<PaintOp> found;
        for (const PaintOp& op : ops)
            if (op.kind == kind)
                found.push_back(op);
        return found;
    }

    uint32_t fontColor = clWindowText;
    std::vector<uint32_t> fontColors; // every colour set, in order
    FontSpec font{};                  // the font in effect
    std::vector<PaintOp> ops;         // the paint plan

    int charWidth = 7;
    int lineHeight = 13;
    int listImageWidth = 16;
    int pixelsPerInch = 96;
    std::map<uint32_t, uint32_t> systemColours = {
        {clWindow, 0xFFFFFF},     {clWindowText, 0x000000}, {clBtnFace, 0xF0F0F0},
        {clHighlight, 0xD77800},  {clHighlightText, 0xFFFFFF}, {clGrayText, 0x6D6D6D},
    };

private:
    void Record(PaintOp op) { ops.push_back(std::move(op)); }

    // UTF-8 characters, so a measured "µ" is one character wide, as on the screen.
    static int CharacterCount(std::string_view text)
    {
        int count = 0;
        for (const char c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return count;
    }
};

} // namespace testing_support
