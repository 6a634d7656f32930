/*
 * Forwards the painting port to a QPainter it does not own, resolving colours through the palette.
 * With a text cache, font_ holds the current cache entry, and text is measured and drawn from it.
 * Without one, font_ stays null and the painter's font metrics serve. clip_ holds the caller's
 * clip, which ApplyClip re-imposes after DrawText narrows clipping for one string.
 */
#include "platform/qt/QtPainter.h"

#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"
#include "platform/qt/QtFontSpec.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

QRect ToQRect(const PaintRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int Sign(int value) { return (value > 0) - (value < 0); }

} // namespace

QtPainter::QtPainter(QPainter& painter, const QPalette& palette, Pictures pictures, QtTextCache* texts)
    : painter_(painter), palette_(palette), pictures_(std::move(pictures)), fontColor_(clWindowText), texts_(texts)
{
}

QColor QtPainter::Colour(uint32_t colour) const { return ToQColor(colour, palette_); }

// Cells set their font one after another, mostly the same one: the painter's font
// changes only when the cache's entry does.
void QtPainter::SetFont(const FontSpec& font)
{
    if (!texts_) {
        painter_.setFont(ToQFont(font));
        return;
    }
    QtTextCache::Font* entry = &texts_->FontOf(font, painter_.device());
    if (entry != font_)
        painter_.setFont(entry->QtFont());
    font_ = entry;
}

int QtPainter::TextWidth(std::string_view text)
{
    if (font_)
        return texts_->LineOf(*font_, text).width;
    return painter_.fontMetrics().horizontalAdvance(ToQString(text));
}

// The text is unused: the height is the font's line height whatever the string.
int QtPainter::TextHeight(std::string_view)
{
    return font_ ? font_->Height() : painter_.fontMetrics().height();
}

void QtPainter::FillRect(const PaintRect& rect, uint32_t colour)
{
    if (!rect.IsEmpty())
        painter_.fillRect(ToQRect(rect), Colour(colour));
}

void QtPainter::Line(int x1, int y1, int x2, int y2, uint32_t colour)
{
    if (x1 == x2 && y1 == y2)
        return;
    // Straight lines are filled spans, exact on any device and at any scale.
    if (y1 == y2 || x1 == x2) {
        // This builds a half-open rectangle covering the start but not the end. From (2,5) to
        // (6,5) it fills x 2 to 5, one pixel tall; from (6,5) back to (2,5) it fills x 3 to 6.
        FillRect({std::min(x1, x2 + 1), std::min(y1, y2 + 1), std::max(x1 + 1, x2), std::max(y1 + 1, y2)}, colour);
        return;
    }
    // The toolkit draws a line's last point; step back one pixel along the line's
    // longer axis so the end stays out, as for the straight ones.
    const int dx = x2 - x1, dy = y2 - y1;
    // A line from (0,0) to (10,4) has dx dominant, so it ends at (9,4); at exactly 45 degrees both
    // coordinates step back, so (0,0) to (5,5) ends at (4,4).
    const int endX = x2 - (std::abs(dx) >= std::abs(dy) ? Sign(dx) : 0);
    const int endY = y2 - (std::abs(dy) >= std::abs(dx) ? Sign(dy) : 0);
    painter_.setPen(QPen(Colour(colour), 0));
    painter_.drawLine(x1, y1, endX, endY);
}

void QtPainter::DrawText(int x, int y, std::string_view text, const PaintRect& clip)
{
    // The text is clipped to whichever of the caller's clip and the given clip is narrower, their
    // intersection.
    const QRect textClip = clip_ ? clip_->intersected(ToQRect(clip)) : ToQRect(clip);
    if (textClip.isEmpty() || text.empty())
        return;
    painter_.setClipRect(textClip);
    painter_.setPen(Colour(fontColor_));
    // Cached static text is placed by its top-left corner, so y is used as is; plain drawText
    // takes a baseline, hence the ascent is added.
    if (font_)
        painter_.drawStaticText(x, y, texts_->LineOf(*font_, text).layout);
    else
        painter_.drawText(x, y + painter_.fontMetrics().ascent(), ToQString(text));
    // This restores the caller's clip, or switches clipping off, instead of leaving the text's
    // clip behind.
    ApplyClip();
}

void QtPainter::FillPolygon(std::span<const PaintPoint> points, uint32_t colour)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PaintPoint& point : points)
        polygon << QPoint(point.x, point.y);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Colour(colour));
    painter_.drawPolygon(polygon);
    painter_.setBrush(Qt::NoBrush);
}

QPixmap QtPainter::Picture(const std::function<QPixmap(int)>& source, int id)
{
    return source ? source(id) : QPixmap();
}

void QtPainter::DrawListImage(int index, int x, int bottom)
{
    const QPixmap image = Picture(pictures_.listImage, index);
    // The image is placed by its bottom edge: a 16-high image with bottom 40 is drawn from y 24,
    // using device-independent pixels.
    if (!image.isNull())
        painter_.drawPixmap(QPoint(x, bottom - static_cast<int>(image.deviceIndependentSize().height())), image);
}

int QtPainter::ListImageWidth(int index)
{
    return static_cast<int>(Picture(pictures_.listImage, index).deviceIndependentSize().width());
}

void QtPainter::StretchImage(int imageId, const PaintRect& rect)
{
    const QPixmap image = Picture(pictures_.picture, imageId);
    if (!image.isNull() && !rect.IsEmpty())
        painter_.drawPixmap(ToQRect(rect), image);
}

void QtPainter::SetClipRect(const PaintRect& rect)
{
    clip_ = ToQRect(rect);
    ApplyClip();
}

void QtPainter::ClearClip()
{
    clip_.reset();
    ApplyClip();
}

void QtPainter::ApplyClip()
{
    if (clip_)
        painter_.setClipRect(*clip_);
    else
        painter_.setClipping(false);
}

uint32_t QtPainter::SystemColour(uint32_t colour) const
{
    const QColor qcolour = Colour(colour);
    // Packs the resolved colour back as blue-green-red, with red in the low byte.
    return static_cast<uint32_t>(qcolour.red()) | static_cast<uint32_t>(qcolour.green()) << 8 |
           static_cast<uint32_t>(qcolour.blue()) << 16;
}

int QtPainter::PixelsPerInch() const
{
    const QPaintDevice* device = painter_.device();
    return device ? device->logicalDpiY() : 96;
}

} // namespace platform
