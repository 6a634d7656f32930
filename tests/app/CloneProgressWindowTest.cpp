// The progress window under the offscreen platform: it shows over its owner, paints the
// bar from the progress core and cannot be closed by the user.
#include "app/CloneProgressWindow.h"
#include "clone/CloneProgress.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

class CloneProgressWindowTest : public testing::Test {
protected:
    CloneProgressWindowTest() : window(&owner)
    {
        owner.resize(800, 600);
        owner.show();
    }

    // The colour at a pixel of the bar, seen in a rendering of the window.
    QColor BarPixel(int x, int y = clone_progress::kHeight / 2)
    {
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        const QRect bar = window.findChild<QFrame*>()->contentsRect().translated(window.findChild<QFrame*>()->pos());
        return image.pixelColor(bar.left() + x, bar.top() + y);
    }

    QMainWindow owner;
    CloneProgressWindow window;
};

TEST_F(CloneProgressWindowTest, ShowsAToolWindowWithoutCloseButtonOverItsOwner)
{
    window.ShowProgress(clone_progress::kSearchingCaption);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), " Searching");
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowSystemMenuHint));
    const QFrame* frame = window.findChild<QFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->contentsRect().size(), QSize(clone_progress::kWidth, clone_progress::kHeight));
    EXPECT_EQ(frame->pos(), QPoint(16, 8));
    EXPECT_EQ(window.size(), frame->size() + QSize(32, 32));
    const QPoint offCentre = window.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2); // centred, give or take the rounding
}

TEST_F(CloneProgressWindowTest, PaintsTheFilledSegmentsInTheHighlightColour)
{
    window.ShowProgress(clone_progress::kCloningCaption);
    const QColor highlight = window.palette().highlight().color();
    const QColor base = window.palette().base().color();
    EXPECT_EQ(BarPixel(3), base); // an empty bar at first
    window.RepaintProgress(3);
    EXPECT_EQ(window.Filled(), 3);
    EXPECT_EQ(BarPixel(0), highlight);
    EXPECT_EQ(BarPixel(6), highlight);
    EXPECT_EQ(BarPixel(7), base); // the gap after segment 0
    EXPECT_EQ(BarPixel(2 * 8 + 6), highlight);
    EXPECT_EQ(BarPixel(3 * 8), base);
    window.RepaintProgress(99); // beyond the bar: full
    EXPECT_EQ(window.Filled(), clone_progress::kSegments);
    EXPECT_EQ(BarPixel(31 * 8 + 6), highlight);
    EXPECT_EQ(BarPixel(31 * 8 + 7), base);
}

TEST_F(CloneProgressWindowTest, TheUserCannotCloseItOnlyTheManagerHidesIt)
{
    window.ShowProgress(clone_progress::kCloningCaption);
    EXPECT_FALSE(window.close());
    window.reject();
    EXPECT_TRUE(window.isVisible());
    window.HideProgress();
    EXPECT_FALSE(window.isVisible());
    window.ShowProgress(clone_progress::kCloningCaption); // shown again for the next request, empty
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Filled(), 0);
}

} // namespace
