// The main window's picture lists under the offscreen platform: counts, sizes, the theme
// found without a desktop, the style standing in for a missing theme, and the warning
// overlays that must leave the tree picture beneath them visible.
#include "app/PictureLists.h"

#include <QColor>
#include <QImage>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tree = PictureLists::TreePicture;
using Tool = PictureLists::ToolPicture;

struct ListCase {
    const char* name;
    std::function<QList<QIcon>()> build;
    qsizetype count;
    int size;
};

const ListCase kLists[] = {
    {"tree", PictureLists::Tree, 13, PictureLists::kTreeIconSize},
    {"tool bar", PictureLists::ToolBar, 21, PictureLists::kToolIconSize},
};

const qreal kRatios[] = {1.0, 2.0};

QImage Render(const QIcon& icon, int size, qreal ratio = 1.0)
{
    return icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

// Every picture draws something at its list's size, on normal and high-DPI screens. A
// style's stand-in may come smaller (Qt never enlarges one), so only the theme's pictures
// and the drawn ones must fill the size exactly.
void ExpectEveryPictureDraws(bool exactSize)
{
    for (const ListCase& list : kLists) {
        const QList<QIcon> icons = list.build();
        ASSERT_EQ(icons.size(), list.count) << list.name;
        for (qsizetype i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(std::string(list.name) + " picture " + std::to_string(i));
            ASSERT_FALSE(icons[i].isNull());
            for (const qreal ratio : kRatios) {
                const QImage image = Render(icons[i], list.size, ratio);
                const QSize full = QSize(list.size, list.size) * ratio;
                if (exactSize)
                    EXPECT_EQ(image.size(), full);
                else
                    EXPECT_TRUE(image.width() <= full.width() && image.height() <= full.height());
                EXPECT_TRUE(HasInk(image)) << "ratio " << ratio;
            }
        }
    }
}

// Sets an icon theme for one test and puts the previous one back.
class ScopedIconTheme {
public:
    explicit ScopedIconTheme(const QString& name) : previous_(QIcon::themeName()) { QIcon::setThemeName(name); }
    ~ScopedIconTheme() { QIcon::setThemeName(previous_); }
    ScopedIconTheme(const ScopedIconTheme&) = delete;
    ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

private:
    QString previous_;
};

TEST(PictureListsTest, EveryPictureOfBothListsDrawsAtItsSize)
{
    ExpectEveryPictureDraws(true);
}

// Offscreen reports no theme; the lists must still reach the installed one.
TEST(PictureListsTest, FindsTheInstalledThemeWhenThePlatformNamesNone)
{
    if (!QIcon::themeName().isEmpty())
        GTEST_SKIP() << "the platform chose the theme " << QIcon::themeName().toStdString();
    PictureLists::Tree();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-new")));
}

// A desktop whose theme lacks the names still gets a picture for every index.
TEST(PictureListsTest, StyleIconsStandInWithoutATheme)
{
    const ScopedIconTheme missing(QStringLiteral("r5520-no-such-theme"));
    ASSERT_FALSE(QIcon::hasThemeIcon(QStringLiteral("document-new")));
    ExpectEveryPictureDraws(false);
}

// The window's style for one test, counting the standard icons asked of it; the
// previous style comes back after.
class CountingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        ++asked;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable int asked = 0;
};

class ScopedCountingStyle {
public:
    ScopedCountingStyle() : previous_(QApplication::style()->name()), style_(new CountingStyle)
    {
        QApplication::setStyle(style_);
    }
    ~ScopedCountingStyle() { QApplication::setStyle(previous_); }
    ScopedCountingStyle(const ScopedCountingStyle&) = delete;
    ScopedCountingStyle& operator=(const ScopedCountingStyle&) = delete;
    int Asked() const { return style_ ? style_->asked : 0; }

private:
    QString previous_;
    QPointer<CountingStyle> style_;
};

// Where the theme has every picture, the style's stand-ins are never made (making one
// decodes the style's pictures); without a theme every themed picture asks for one.
TEST(PictureListsTest, StyleIconsAreMadeOnlyWhereTheThemeLacksThePicture)
{
    PictureLists::UseIconTheme();
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new")))
        GTEST_SKIP() << "no icon theme is installed";
    {
        const ScopedCountingStyle style;
        PictureLists::Tree();
        PictureLists::ToolBar();
        EXPECT_EQ(style.Asked(), 0);
    }
    const ScopedIconTheme missing(QStringLiteral("r5520-no-such-theme"));
    const ScopedCountingStyle style;
    PictureLists::ToolBar();
    EXPECT_GT(style.Asked(), 0);
}

// Each index shows its own picture, so a shifted or repeated entry shows up. The one
// picture both lists hold, the adjustment rig, is the same in both.
TEST(PictureListsTest, PicturesOfAListDifferAndTheSharedOneMatches)
{
    for (const ListCase& list : kLists) {
        const QList<QIcon> icons = list.build();
        std::vector<QImage> images;
        for (const QIcon& icon : icons)
            images.push_back(Render(icon, list.size));
        for (std::size_t a = 0; a < images.size(); ++a)
            for (std::size_t b = a + 1; b < images.size(); ++b)
                EXPECT_NE(images[a], images[b]) << list.name << " pictures " << a << " and " << b;
    }
    // 48 device pixels: the tree's size on a 3x screen, the tool bar's on a 2x one.
    EXPECT_EQ(Render(PictureLists::Tree()[int(Tree::imgIcon_ADJTree_Rig)], PictureLists::kTreeIconSize, 3.0),
              Render(PictureLists::ToolBar()[int(Tool::imgIcon_ADJTree_Rig)], PictureLists::kToolIconSize, 2.0));
}

struct OverlayCase {
    Tree picture;
    std::function<bool(const QColor&)> badgeColour; // of one pixel of the badge's ground
};

// Composed over a tree picture, a warning overlay changes only the right-bottom corner,
// where its badge is: the picture stays recognisable beneath.
TEST(PictureListsTest, WarningOverlaysKeepThePictureBeneathOutsideTheirBadge)
{
    const OverlayCase cases[] = {
        {Tree::imgIcon_Tree_WarnW_RB, [](const QColor& c) { return c.red() > 200 && c.green() > 150 && c.blue() < 80; }},
        {Tree::imgIcon_Tree_WarnE_RB, [](const QColor& c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }},
    };
    const QList<QIcon> tree = PictureLists::Tree();
    const int size = PictureLists::kTreeIconSize;
    for (const OverlayCase& c : cases) {
        for (const qreal ratio : kRatios) {
            SCOPED_TRACE("picture " + std::to_string(int(c.picture)) + " ratio " + std::to_string(ratio));
            const QImage overlay = Render(tree[int(c.picture)], size, ratio);
            const QImage folder = Render(tree[int(Tree::imgIcon_Tree_Folder01)], size, ratio);
            QImage composed = folder;
            QPainter(&composed).drawImage(0, 0, overlay);

            // The badge keeps to the right-bottom 10 of 16 units.
            const int clear = qRound(6 * overlay.width() / 16.0);
            int changedInCorner = 0;
            int badgeColoured = 0;
            for (int y = 0; y < overlay.height(); ++y) {
                for (int x = 0; x < overlay.width(); ++x) {
                    const QColor pixel = overlay.pixelColor(x, y);
                    if (x < clear || y < clear) {
                        ASSERT_EQ(pixel.alpha(), 0) << "at " << x << "," << y;
                        ASSERT_EQ(composed.pixel(x, y), folder.pixel(x, y)) << "at " << x << "," << y;
                        continue;
                    }
                    changedInCorner += composed.pixel(x, y) != folder.pixel(x, y);
                    badgeColoured += pixel.alpha() == 255 && c.badgeColour(pixel);
                }
            }
            const int corner = (overlay.width() - clear) * (overlay.height() - clear);
            EXPECT_GT(changedInCorner, corner / 2);
            EXPECT_GT(badgeColoured, corner / 5);
        }
    }
}

} // namespace
