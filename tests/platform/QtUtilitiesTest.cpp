/*
 * Tests the Qt conversion and placement helpers. Colours come either from a packed integer or, for
 * system colour constants, from a given palette; fonts are built from a FontSpec. Multi-line text
 * is measured through a QtTextMeasurer, and forms are placed against the primary screen's
 * available geometry. The placement tests use real widgets and screens, so they need a running
 * QGuiApplication.
 */
#include "foundation/MeasureMultiLineText.h"
#include "platform/qt/QtFontSpec.h"
#include "platform/qt/QtTextMeasurer.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(QtFontSpec, ToQColorReadsBlueGreenRed)
{
    const QPalette palette;
    // The low byte is red and the high byte blue: 0x123456 gives red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(platform::ToQColor(0x0000FF, palette), QColor(255, 0, 0));
    EXPECT_EQ(platform::ToQColor(0x123456, palette), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(platform::ToQColor(0x000000, palette), QColor(0, 0, 0));
}

TEST(QtFontSpec, ToQColorTakesSystemColoursFromThePalette)
{
    struct Case {
        uint32_t colour;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {clWindow, QPalette::Base},           {clWindowText, QPalette::Text},
        {clBtnFace, QPalette::Button},        {clBtnText, QPalette::ButtonText},
        {clHighlight, QPalette::Highlight},   {clHighlightText, QPalette::HighlightedText},
        {clGrayText, QPalette::PlaceholderText}, {clBtnShadow, QPalette::Dark},
        {clBtnHighlight, QPalette::Light},    {clMenu, QPalette::Window},
        {clMenuText, QPalette::WindowText},   {clInactiveCaption, QPalette::Mid},
    };
    // Every role a colour of its own, so a wrong role cannot match by chance.
    QPalette palette;
    // Red rises by 9 and green falls by 9 per role, so no two roles share a colour.
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(role * 9, 255 - role * 9, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        EXPECT_EQ(platform::ToQColor(c.colour, palette), palette.color(c.role));
    }
}

TEST(QtFontSpec, ToQFontMapsStylesPitchAndPixelSize)
{
    struct Case {
        FontSpec font;
        int pixelSize;
    };
    // Negative and positive heights both become a positive pixel size: -17 gives 17 and 20 gives
    // 20. A charset or variable pitch alone sets no fixed pitch.
    const Case cases[] = {
        {{.height = -17, .style = fsBold | fsUnderline}, 17},
        {{.face = "DejaVu Sans", .height = 20, .style = fsItalic | fsStrikeOut, .pitch = fpFixed}, 20},
        {{.charset = 128, .height = -11, .pitch = fpVariable}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.height);
        const QFont font = platform::ToQFont(c.font);
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.bold(), (c.font.style & fsBold) != 0);
        EXPECT_EQ(font.italic(), (c.font.style & fsItalic) != 0);
        EXPECT_EQ(font.underline(), (c.font.style & fsUnderline) != 0);
        EXPECT_EQ(font.strikeOut(), (c.font.style & fsStrikeOut) != 0);
        EXPECT_EQ(font.fixedPitch(), c.font.pitch == fpFixed);
        EXPECT_EQ(font.styleHint() == QFont::Monospace, c.font.pitch == fpFixed);
        // The family is checked only when a face is named, since an empty face leaves Qt's default
        // family.
        if (!c.font.face.empty()) {
            EXPECT_EQ(font.family().toStdString(), c.font.face);
        }
    }
}

TEST(QtTextMeasurer, LinesAddUpWhateverTheFont)
{
    platform::QtTextMeasurer measurer;
    const FontSpec font{.height = -13};
    int oneWidth = 0;
    int oneHeight = 0;
    MeasureMultiLineText(measurer, font, "R5520 clone", oneWidth, oneHeight);
    int width = 0;
    int height = 0;
    // The widest of the three lines is the single line measured above. So the width equals that
    // line's width, and the heights add up to three line heights.
    MeasureMultiLineText(measurer, font, "R5\nR5520 clone\nclone", width, height);
    EXPECT_GT(oneWidth, 0);
    EXPECT_GT(oneHeight, 0);
    EXPECT_EQ(width, oneWidth);
    EXPECT_EQ(height, 3 * oneHeight);
}

TEST(QtWindowPlacement, FormsAreMovedIntoTheWorkArea)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const Rect workArea = platform::GetMainWorkArea();
    EXPECT_EQ(workArea, (Rect{area.x(), area.y(), area.width(), area.height()}));
    // A rect 100000 pixels right of the area lies on no screen, so the primary's work area is
    // answered.
    EXPECT_EQ(platform::GetWorkAreaOfRect({area.x() + 100000, 0, 10, 10}), workArea); // nowhere: the primary

    QWidget form;
    // The form starts 500 pixels past the area's bottom-right corner and must be moved back so its
    // frame's bottom-right corner meets that corner.
    form.setGeometry(area.right() + 500, area.bottom() + 500, 120, 80);
    platform::KeepFormInWorkArea(form);
    EXPECT_EQ(form.frameGeometry().bottomRight(), area.bottomRight());

    QWidget over;
    over.setGeometry(area.x() + 10, area.y() + 20, 301, 201);
    platform::CenterFormOnForm(form, over);
    // Centering truncates the halves: (301 - 120) / 2 = 90 and (201 - 80) / 2 = 60.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(over.x() + 90, over.y() + 60));
}
