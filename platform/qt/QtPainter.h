#pragma once
#include "platform/Painter.h"
#include "platform/qt/QtTextCache.h"

#include <QPalette>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <optional>

class QPainter;

namespace platform {

// The painter port over a QPainter: the grid's viewport, a printer page or a preview
// image. System colours come from the palette it is given.
class QtPainter final : public Painter {
public:
    // Where pictures come from; the image lists belong to the caller. An unset source
    // or a null pixmap draws nothing.
    struct Pictures {
        std::function<QPixmap(int index)> listImage; // the sheet's image list
        std::function<QPixmap(int imageId)> picture; // the program's pictures by id
    };

    // With a text cache, text is measured and laid out once and drawn from the cache
    // after; the cache must serve this painter's device.
    QtPainter(QPainter& painter, const QPalette& palette, Pictures pictures = {}, QtTextCache* texts = nullptr);

    uint32_t FontColor() const override { return fontColor_; }
    void SetFontColor(uint32_t color) override { fontColor_ = color; }
    void SetFont(const FontSpec& font) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void FillRect(const PaintRect& rect, uint32_t colour) override;
    void Line(int x1, int y1, int x2, int y2, uint32_t colour) override;
    void DrawText(int x, int y, std::string_view text, const PaintRect& clip) override;
    void FillPolygon(std::span<const PaintPoint> points, uint32_t colour) override;
    void DrawListImage(int index, int x, int bottom) override;
    int ListImageWidth(int index) override;
    void StretchImage(int imageId, const PaintRect& rect) override;
    void SetClipRect(const PaintRect& rect) override;
    void ClearClip() override;
    uint32_t SystemColour(uint32_t colour) const override;
    int PixelsPerInch() const override;

private:
    QColor Colour(uint32_t colour) const;
    void ApplyClip();
    static QPixmap Picture(const std::function<QPixmap(int)>& source, int id);

    QPainter& painter_;
    QPalette palette_;
    Pictures pictures_;
    uint32_t fontColor_;
    QtTextCache* texts_;
    QtTextCache::Font* font_ = nullptr; // the cache's entry of the current font
    std::optional<QRect> clip_; // the caller's clip; text narrows it for a moment
};

} // namespace platform
