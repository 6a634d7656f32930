// The strip tool bar paints the very pixels a plain tool bar paints, narrow and across a
// wide window, and paints as a plain bar does under a style that draws its panel
// unevenly across.
#include "sheets/widgets/StripToolBar.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A style whose bar panel has a mark in one place, so its columns differ.
class MarkedPanelStyle final : public QProxyStyle {
public:
    MarkedPanelStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ToolBar)
            painter->fillRect(QRect(option->rect.left() + 5, option->rect.top(), 2, option->rect.height()), Qt::red);
    }
};

// What a bar alone in the top area of a window `width` wide paints of its own.
template <typename Bar>
QImage OwnPaint(int width, QStyle* style)
{
    QMainWindow window;
    if (style != nullptr)
        window.setStyle(style);
    auto* bar = new Bar(&window);
    if (style != nullptr)
        bar->setStyle(style);
    bar->setMovable(false);
    bar->addAction("A");
    window.addToolBar(Qt::TopToolBarArea, bar);
    window.resize(width, 200);
    window.show();
    QApplication::processEvents();
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    bar->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

struct StripCase {
    const char* name;
    int width;
    bool markedStyle;
};

class StripToolBarTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripToolBarTest, PaintsWhatAPlainBarPaints)
{
    const StripCase& c = GetParam();
    std::unique_ptr<QStyle> style(c.markedStyle ? new MarkedPanelStyle : nullptr);
    const QImage plain = OwnPaint<QToolBar>(c.width, style.get());
    const QImage strip = OwnPaint<StripToolBar>(c.width, style.get());
    ASSERT_EQ(strip.size(), plain.size());
    ASSERT_GE(plain.width(), c.width - 20);
    EXPECT_TRUE(strip == plain);
    if (c.markedStyle) {
        EXPECT_EQ(strip.pixel(6, strip.height() / 2), qRgb(255, 0, 0)) << "the mark stays where the style put it";
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, StripToolBarTest,
                         testing::Values(StripCase{"narrow", 60, false}, StripCase{"wide", 1500, false},
                                         StripCase{"unevenStyleWide", 1500, true}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

} // namespace
