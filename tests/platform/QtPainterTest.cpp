/*
 * Checks platform::QtPainter by painting onto a white 60 x 40 RGB32 QImage through a real
 * QPainter, then counting or sampling pixels. The fixture opens a QPainter on the image and builds
 * the QtPainter over it, with the palette and two picture sources. Tests draw through the
 * QtPainter and call Painted() or Marked() last; these destroy both painters so the image holds
 * the finished pixels. Tests that need painters of their own first release the fixture's, because
 * an image takes only one active QPainter at a time.
 */
#include "platform/qt/QtPainter.h"

#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"
#include "platform/qt/QtFontSpec.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Colours are passed to the painter with red in the low byte, so 0x0000FF is pure red on the
// image.
constexpr uint32_t kRed = 0x0000FF; // blue-green-red

// A white 60 x 40 image to paint on; list image 3 and picture 7 are red 8 x 6 blocks.
class QtPainterTest : public testing::Test {
protected:
    QtPainterTest() : image(60, 40, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // Base is set to (10, 20, 30) so that clWindow resolves to a colour the tests can
        // recognise.
        palette.setColor(QPalette::Base, QColor(10, 20, 30));
        qpainter = std::make_unique<QPainter>(&image);
        // The QtPainter is built over *qpainter, so the QPainter object must outlive it; Painted()
        // resets them in that order.
        painter = std::make_unique<platform::QtPainter>(*qpainter, palette, Pictures());
    }

    static platform::QtPainter::Pictures Pictures()
    {
        // The returned source gives a red 8 x 6 pixmap for the wanted id and a null QPixmap for
        // any other id, which the painter treats as having no picture.
        const auto block = [](int wanted) {
            return [wanted](int id) {
                QPixmap pixmap;
                if (id == wanted) {
                    pixmap = QPixmap(8, 6);
                    pixmap.fill(Qt::red);
                }
                return pixmap;
            };
        };
        // The first source answers list image 3 and the second answers picture 7.
        return {block(3), block(7)};
    }

    // The finished image: the painter lets go of it first.
    const QImage& Painted()
    {
        // The QtPainter goes first because it was built over the QPainter; destroying the QPainter
        // then ends painting on the image.
        painter.reset();
        qpainter.reset();
        return image;
    }

    // Pixels that are not white inside the rectangle [left, right) x [top, bottom).
    int Marked(int left, int top, int right, int bottom)
    {
        // After this call the fixture painters are gone, so Marked() can only be the last drawing
        // step of a test.
        const QImage& done = Painted();
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += done.pixelColor(x, y) != QColor(Qt::white);
        return count;
    }

    QImage image;
    QPalette palette;
    std::unique_ptr<QPainter> qpainter;
    std::unique_ptr<platform::QtPainter> painter;
};

TEST_F(QtPainterTest, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        int x1, y1, x2, y2;
        int firstX, firstY, lastX, lastY; // the line's end pixels; no pixel when first > last
    };
    const Case cases[] = {
        {2, 5, 10, 5, 2, 5, 9, 5},   // right
        {10, 5, 2, 5, 3, 5, 10, 5},  // left: the start pixel is drawn, the end not
        {4, 1, 4, 9, 4, 1, 4, 8},    // down
        {4, 9, 4, 1, 4, 2, 4, 9},    // up
        {6, 6, 6, 6, 1, 1, 0, 0},    // a point: nothing
    };
    // Ending (rather than destroying) the QPainter keeps the QtPainter's QPainter valid, so each
    // case can begin again on a freshly filled image.
    qpainter->end(); // each line on a fresh image
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        image.fill(Qt::white);
        qpainter->begin(&image);
        painter->Line(c.x1, c.y1, c.x2, c.y2, kRed);
        // Rectangle area of the expected pixels: rightward 2..9 on row 5 gives 8 x 1 = 8. The
        // point case has first 1 > last 0, which gives 0.
        const int expected = c.firstX > c.lastX ? 0 : (c.lastX - c.firstX + 1) * (c.lastY - c.firstY + 1);
        qpainter->end();
        int count = 0;
        // The whole image is counted so that no stray red pixel outside the line goes unnoticed.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                count += image.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_EQ(count, expected);
        if (expected) {
            EXPECT_EQ(image.pixelColor(c.firstX, c.firstY), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(c.lastX, c.lastY), QColor(Qt::red));
        }
    }
}

TEST_F(QtPainterTest, ADiagonalLineStopsOnePixelShort)
{
    painter->Line(0, 0, 10, 10, kRed);
    const QImage& done = Painted();
    EXPECT_EQ(done.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(done.pixelColor(9, 9), QColor(Qt::red));
    // The end point (10, 10) stays white, just as horizontal and vertical lines leave out their
    // end pixel.
    EXPECT_EQ(done.pixelColor(10, 10), QColor(Qt::white));
}

TEST_F(QtPainterTest, ColoursAreBlueGreenRedOrTheSystemsFromThePalette)
{
    painter->FillRect({0, 0, 10, 10}, kRed);
    painter->FillRect({10, 0, 20, 10}, clWindow);
    // clWindow resolves to palette Base (10, 20, 30) with red in the low byte: 30 = 0x1E, 20 =
    // 0x14, 10 = 0x0A, which gives 0x1E140A. A plain colour comes back unchanged.
    EXPECT_EQ(painter->SystemColour(clWindow), 0x1E140Au);
    EXPECT_EQ(painter->SystemColour(0x123456), 0x123456u);
    const QImage& done = Painted();
    EXPECT_EQ(done.pixelColor(9, 9), QColor(Qt::red));
    // The clWindow fill starts at x = 10 in Base; x = 20 is its right edge, so it stays white.
    EXPECT_EQ(done.pixelColor(10, 0), QColor(10, 20, 30));
    EXPECT_EQ(done.pixelColor(20, 0), QColor(Qt::white)); // right edge left out
}

TEST_F(QtPainterTest, TextIsCutOffAtItsClipAndTheCallersClip)
{
    FontSpec font;
    font.height = -14;
    painter->SetFont(font);
    painter->SetFontColor(kRed);
    // Six W characters at 14 pixels run past x = 12, so every mark right of 12 proves the text's
    // own clip rectangle held.
    painter->DrawText(0, 0, "WWWWWW", {0, 0, 12, 40});
    painter->SetClipRect({0, 20, 6, 40});
    painter->DrawText(0, 20, "WWWWWW", {0, 20, 12, 40});
    // With the caller's clip {0, 20, 6, 40} restored after DrawText, this fill outside it must
    // leave no mark.
    painter->FillRect({40, 0, 50, 10}, kRed); // the caller's clip is back after the text
    painter->ClearClip();
    painter->FillRect({50, 30, 60, 40}, kRed);
    EXPECT_GT(Marked(0, 0, 12, 20), 0);
    EXPECT_EQ(Marked(12, 0, 60, 20), 0);
    EXPECT_GT(Marked(0, 20, 6, 40), 0);
    EXPECT_EQ(Marked(6, 20, 50, 40), 0);
    // ClearClip lifts the caller's clip, so the whole 10 x 10 block is painted: 100 pixels.
    EXPECT_EQ(Marked(50, 30, 60, 40), 100);
}

TEST_F(QtPainterTest, FontsMeasureAsTheDeviceDrawsAndKeepTheFontColour)
{
    FontSpec font;
    font.height = -20;
    font.colour = 0x00FF00;
    painter->SetFontColor(kRed);
    painter->SetFont(font);
    // SetFont leaves the colour set by SetFontColor alone, even though the font carries a colour
    // of its own.
    EXPECT_EQ(painter->FontColor(), kRed);
    // Metrics are taken against the image, the device being painted, so both sides measure as the
    // same device.
    const QFontMetrics metrics(platform::ToQFont(font), &image);
    EXPECT_EQ(painter->TextHeight("Ag"), metrics.height());
    EXPECT_EQ(painter->TextWidth("Wide µ"), metrics.horizontalAdvance(QStringLiteral("Wide µ")));
    EXPECT_GT(painter->TextWidth("WW"), painter->TextWidth("W"));
}

// A painter over a text cache draws and measures every text as one without it, in every
// font, and a changed text or font is laid out anew, never taken from another's entry.
TEST_F(QtPainterTest, ACachedTextDrawsAndMeasuresAsAnUncachedOne)
{
    struct Step {
        int height;
        int style;
        const char* text;
    };
    const Step steps[] = {
        {-14, 0, "145.500"}, {-14, 0, "145.525"}, {-14, fsBold, "145.525"}, {-20, 0, "145.525"},
        {-14, 0, "Wide µ"},  {-14, 0, "145.500"}, {-14, fsItalic, "Ag"},   {-14, 0, ""},
    };
    // One cache serves every step, so a later step may find entries left by earlier texts or
    // fonts.
    platform::QtTextCache cache;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.text) + " at " + std::to_string(step.height));
        QImage cached(60, 40, QImage::Format_RGB32);
        QImage plain(60, 40, QImage::Format_RGB32);
        int widths[2] = {};
        int heights[2] = {};
        int i = 0;
        // Each pass builds its own QPainter and QtPainter; only the first gets the cache, and the
        // second gets nullptr for no cache.
        for (QImage* target : {&cached, &plain}) {
            target->fill(Qt::white);
            QPainter qp(target);
            platform::QtPainter p(qp, palette, {}, target == &cached ? &cache : nullptr);
            FontSpec font;
            font.height = step.height;
            font.style = step.style;
            p.SetFont(font);
            p.SetFontColor(kRed);
            p.DrawText(3, 5, step.text, {0, 0, 60, 40});
            widths[i] = p.TextWidth(step.text);
            heights[i] = p.TextHeight(step.text);
            ++i;
        }
        // The images are compared whole, so a cached layout that differs by even one pixel fails
        // the step.
        EXPECT_EQ(cached, plain);
        EXPECT_EQ(widths[0], widths[1]);
        EXPECT_EQ(heights[0], heights[1]);
    }
}

// Painting the same texts again lays none out again; a new text is laid out once.
TEST_F(QtPainterTest, TheCacheLaysOutEachTextOnce)
{
    platform::QtTextCache cache;
    const auto paint = [&](const std::vector<std::string>& texts) {
        QPainter qp(&image);
        platform::QtPainter p(qp, palette, {}, &cache);
        p.SetFont(FontSpec{});
        for (const std::string& text : texts) {
            p.DrawText(0, 0, text, {0, 0, 60, 40});
            p.TextWidth(text);
        }
    };
    // The fixture's painter is released so that each paint() call can open its own QPainter on the
    // image.
    painter.reset();
    qpainter.reset();
    paint({"A", "B", "C"});
    // Each text is both drawn and measured, yet counted once: three texts, three layouts.
    EXPECT_EQ(cache.LaidOut(), 3u);
    paint({"C", "B", "A"});
    EXPECT_EQ(cache.LaidOut(), 3u);
    paint({"A", "D"});
    // Only "D" is new, so the count rises by one.
    EXPECT_EQ(cache.LaidOut(), 4u);
}

TEST_F(QtPainterTest, PicturesComeFromTheCallersSources)
{
    EXPECT_EQ(painter->ListImageWidth(3), 8);
    // Id 4 gets a null pixmap from the source, which the test expects to measure 0.
    EXPECT_EQ(painter->ListImageWidth(4), 0);
    painter->DrawListImage(3, 10, 20); // rows 14 to 19
    painter->DrawListImage(4, 30, 20); // none: nothing drawn
    painter->StretchImage(7, {40, 0, 60, 30});
    // The block is 8 x 6 = 48 pixels, columns 10 to 17 and rows 14 to 19, so the call's y of 20 is
    // the block's bottom edge.
    EXPECT_EQ(Marked(10, 14, 18, 20), 48);
    EXPECT_EQ(Marked(0, 0, 40, 14) + Marked(0, 20, 40, 40) + Marked(18, 0, 40, 40), 0);
    // The 8 x 6 picture is stretched over {40, 0, 60, 30}: row 29 is painted and row 30 is
    // outside.
    EXPECT_EQ(image.pixelColor(59, 29), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(59, 30), QColor(Qt::white));
}

TEST_F(QtPainterTest, PolygonsAreFilled)
{
    const std::array<platform::PaintPoint, 3> triangle{{{0, 0}, {30, 0}, {0, 30}}};
    painter->FillPolygon(triangle, kRed);
    const QImage& done = Painted();
    EXPECT_EQ(done.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(done.pixelColor(25, 25), QColor(Qt::white));
}

TEST_F(QtPainterTest, PixelsPerInchAreTheDevicesOwn)
{
    // Releases the fixture's painters so that a new QPainter can open on the image.
    Painted();
    // 4724 dots per metre x 0.0254 m per inch = 119.99, which the painter is expected to report as
    // 120.
    image.setDotsPerMeterX(4724); // 120 per inch
    image.setDotsPerMeterY(4724);
    QPainter onImage(&image);
    const platform::QtPainter scaled(onImage, palette);
    EXPECT_EQ(scaled.PixelsPerInch(), 120);
}

} // namespace
