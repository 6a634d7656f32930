/*
 * Paints a horizontal, docked tool bar by drawing the style's panel once into a narrow sample,
 * checking that each row is one colour from left to right, and stretching a one-pixel column of it
 * over the bar. paintEvent picks between that and the plain paint. Column caches the result under
 * a key of style, height, pixel ratio, state, palette and bar position, and draws again only when
 * the key changes. The grip is drawn over the stretched column.
 */
#include "sheets/widgets/StripToolBar.h"

#include <QPainter>
#include <QStyle>

namespace {

// The width the panel is drawn at to see whether its columns are alike.
constexpr int kSampleWidth = 32;

// True when every scan line holds one value throughout; an image one pixel wide or with no rows
// passes at once.
bool ColumnsAlike(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        // The sample is 32-bit premultiplied ARGB, so each pixel is one QRgb and the test is exact
        // equality of raw values.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 1; x < image.width(); ++x)
            if (line[x] != line[0])
                return false;
    }
    return true;
}

} // namespace

void StripToolBar::paintEvent(QPaintEvent* event)
{
    QStyleOptionToolBar option;
    initStyleOption(&option);
    // A floating bar is its own window and is painted plainly, as is an upright one.
    const bool across = (option.state & QStyle::State_Horizontal) && !isWindow();
    if (!across || Column(option).isNull()) {
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The one-pixel-wide column is stretched over the whole rect, so every column of the bar
    // repeats it.
    painter.drawImage(rect(), column_);
    // A movable bar's grip, as a plain bar draws it.
    option.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    if (option.rect.isValid())
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}

const QImage& StripToolBar::Column(const QStyleOptionToolBar& option)
{
    const ColumnKey key{.style = style(),
                        .height = height(),
                        .pixelRatio = devicePixelRatio(),
                        .state = option.state,
                        .palette = palette().cacheKey(),
                        .area = option.toolBarArea,
                        .line = option.positionOfLine,
                        .within = option.positionWithinLine,
                        .features = option.features};
    // Same key: the cached column, or the cached null for an uneven style, is reused without
    // drawing.
    if (key == columnKey_)
        return column_;
    // The key is stored before drawing, so a null result is cached too and the sample is not drawn
    // again on each paint.
    columnKey_ = key;
    // Drawn over nothing and laid over the bar as the style's own strokes would be.
    QImage sample(QSize(kSampleWidth, height()) * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    sample.setDevicePixelRatio(devicePixelRatio());
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        QStyleOptionToolBar narrow = option;
        narrow.rect = QRect(0, 0, kSampleWidth, height());
        style()->drawControl(QStyle::CE_ToolBar, &narrow, &painter, this);
    }
    // Cut in device pixels: one column, the sample's full device height.
    column_ = ColumnsAlike(sample) ? sample.copy(0, 0, 1, sample.height()) : QImage();
    // With the ratio set, drawImage maps the column to the bar's logical height.
    if (!column_.isNull())
        column_.setDevicePixelRatio(devicePixelRatio());
    return column_;
}
