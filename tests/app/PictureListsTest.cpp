// The main window's picture lists under the offscreen platform: counts, sizes, the theme
// chosen when the current one lacks the names, the style standing in for a missing theme,
// and the warning overlays that must leave the tree picture beneath them visible.
#include "app/PictureLists.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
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

// Sets an icon theme and, when given, the folders searched for themes, for one test;
// puts the previous ones back.
class ScopedIconTheme {
public:
    explicit ScopedIconTheme(const QString& name, std::optional<QStringList> paths = std::nullopt)
        : previous_(QIcon::themeName()), previousPaths_(QIcon::themeSearchPaths())
    {
        if (paths)
            QIcon::setThemeSearchPaths(*paths);
        QIcon::setThemeName(name);
    }
    ~ScopedIconTheme()
    {
        QIcon::setThemeSearchPaths(previousPaths_);
        QIcon::setThemeName(previous_);
    }
    ScopedIconTheme(const ScopedIconTheme&) = delete;
    ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

private:
    QString previous_;
    QStringList previousPaths_;
};

// A folder of icon themes, empty until themes are added: each holds the program's names but the ones left out, as
// 16 px pictures of one colour.
class ThemeFolder {
public:
    void Add(const QString& theme, qsizetype leftOut)
    {
        const QDir root(QString::fromStdString(folder_.Path().string()));
        const QString pictures = root.filePath(theme + QStringLiteral("/16x16/actions"));
        ASSERT_TRUE(QDir().mkpath(pictures));
        QFile index(root.filePath(theme + QStringLiteral("/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + theme.toUtf8() +
                    "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        const QStringList& names = PictureLists::ThemeNames();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        for (qsizetype i = leftOut; i < names.size(); ++i)
            ASSERT_TRUE(picture.save(pictures + QLatin1Char('/') + names[i] + QStringLiteral(".png")));
    }
    QStringList Paths() const { return {QString::fromStdString(folder_.Path().string())}; }

private:
    testing_support::TempFolder folder_;
};

TEST(PictureListsTest, EveryPictureOfBothListsDrawsAtItsSize)
{
    ExpectEveryPictureDraws(true);
}

// Whatever the platform named (nothing offscreen, "hicolor" under a bare window manager,
// a theme that is not installed), the lists reach the installed theme with the names.
TEST(PictureListsTest, ChoosesTheInstalledThemeWhenTheCurrentOneLacksTheNames)
{
    for (const QString& named : {QString(), QStringLiteral("hicolor"), QStringLiteral("r5520-no-such-theme")}) {
        SCOPED_TRACE(named.toStdString());
        const ScopedIconTheme theme(named);
        PictureLists::Tree();
        EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
        for (const QString& name : PictureLists::ThemeNames())
            EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name.toStdString();
    }
}

struct ChoiceCase {
    const char* current;
    std::vector<std::pair<const char*, qsizetype>> themes; // name, names left out
    const char* chosen;
};

// The choice among installed themes: a theme with every name stays; otherwise the one
// with the most names, the current one on a tie.
TEST(PictureListsTest, ChoosesTheThemeWithTheMostNames)
{
    const ChoiceCase cases[] = {
        {"bare", {{"bare", 20}, {"full", 0}}, "full"},
        {"hicolor", {{"hicolor", 20}, {"partly", 5}, {"full", 0}}, "full"},
        {"partly", {{"partly", 1}, {"full", 0}}, "full"},
        {"full", {{"full", 0}, {"other", 0}}, "full"},
        {"not-installed", {{"less", 9}, {"more", 2}}, "more"},
        {"partly", {{"partly", 3}, {"less", 7}}, "partly"},
        {"bare", {{"bare", 20}}, "bare"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string("current ") + c.current);
        ThemeFolder folder;
        for (const auto& [name, leftOut] : c.themes)
            folder.Add(QString::fromLatin1(name), leftOut);
        const ScopedIconTheme theme(QString::fromLatin1(c.current), folder.Paths());
        PictureLists::ToolBar();
        EXPECT_EQ(QIcon::themeName(), QString::fromLatin1(c.chosen));
    }
}

// Where no installed theme has the names, every index still gets a picture.
TEST(PictureListsTest, StyleIconsStandInWithoutATheme)
{
    const ThemeFolder none;
    const ScopedIconTheme missing(QStringLiteral("r5520-no-such-theme"), none.Paths());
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

// The style's stand-ins are made only for a picture that is drawn and that the theme
// lacks (making one decodes the style's pictures): none where the theme has every name,
// none while the lists are built without a theme, one for the one picture drawn.
TEST(PictureListsTest, StyleIconsAreMadeOnlyForADrawnPictureTheThemeLacks)
{
    PictureLists::UseIconTheme();
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new")))
        GTEST_SKIP() << "no icon theme is installed";
    {
        const ScopedCountingStyle style;
        for (const ListCase& list : kLists)
            for (const QIcon& icon : list.build())
                Render(icon, list.size);
        EXPECT_EQ(style.Asked(), 0);
    }
    const ThemeFolder none;
    const ScopedIconTheme missing(QStringLiteral("r5520-no-such-theme"), none.Paths());
    const ScopedCountingStyle style;
    const QList<QIcon> tree = PictureLists::Tree();
    const QList<QIcon> tools = PictureLists::ToolBar();
    EXPECT_EQ(style.Asked(), 0);
    Render(tools[int(Tool::imgIcon_Bar_File_Open)], PictureLists::kToolIconSize);
    EXPECT_EQ(style.Asked(), 1);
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
