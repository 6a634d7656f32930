#include "app/cuiPreview.h"

#include "platform/Painter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A job of `pages` pages at 10 points, one fewer at 8; the page code paints a black block whose width is the
// page number, so the shown image tells which page was drawn.
class PreviewWindowTest : public testing::Test {
protected:
    std::unique_ptr<cuiPreview> Window(int pages)
    {
        core = std::make_unique<PreviewCore>([this, pages] {
            // A smaller font needs fewer pages.
            std::vector<PageRecord> records;
            for (int i = 0; i < (fontPoints == 8 ? pages - 1 : pages); ++i)
                records.push_back({"[St_Test]S,", {}, {}, {1, 1 + i, 1, 1}});
            return records;
        });
        return std::make_unique<cuiPreview>(nullptr, "Preview", *core, QSize(210, 297),
                                            [this](platform::Painter& canvas, const PageRecord& record) {
                                                rendered.push_back(record.band.firstRow);
                                                canvas.FillRect({10, 10, 10 + 10 * record.band.firstRow, 20}, 0);
                                            });
    }
    static QToolButton* Button(cuiPreview& window, const QString& tip)
    {
        for (QToolButton* button : window.findChildren<QToolButton*>())
            if (button->toolTip() == tip)
                return button;
        return nullptr;
    }
    // Runs the window modally, doing `steps` inside its loop; answers exec()'s answer.
    static int Exec(cuiPreview& window, std::function<void()> steps)
    {
        QTimer::singleShot(0, &window, [&window, steps] {
            steps();
            if (window.isVisible())
                window.reject();
        });
        return window.exec();
    }

    std::unique_ptr<PreviewCore> core;
    int fontPoints = 10;
    std::vector<int> rendered;
};

TEST_F(PreviewWindowTest, EnterInThePageEditGoesToThePageAndNeverPrints)
{
    auto window = Window(3);
    bool stillOpen = false;
    const int answer = Exec(*window, [&] {
        EXPECT_EQ(window->StatusText(), " 1 / 3");
        window->PageEdit()->clear();
        QTest::keyClicks(window->PageEdit(), "99");
        QTest::keyClick(window->PageEdit(), Qt::Key_Return);
        EXPECT_EQ(window->StatusText(), " 3 / 3");
        EXPECT_EQ(window->PageEdit()->text(), "3");
        QTest::keyClick(window->PageEdit(), Qt::Key_Enter);
        stillOpen = window->isVisible();
        // Letters never reach the page edit, '.' and '!' to '(' do; Page Up goes back a page.
        QTest::keyClicks(window->PageEdit(), "x)");
        EXPECT_EQ(window->PageEdit()->text(), "3");
        window->PageEdit()->clear();
        QTest::keyClicks(window->PageEdit(), ".#(");
        EXPECT_EQ(window->PageEdit()->text(), ".#(");
        QTest::keyClick(window->PageEdit(), Qt::Key_PageUp);
        EXPECT_EQ(window->StatusText(), " 2 / 3");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(rendered.back(), 2);
}

// A display delivers keys to the window before its widgets: the window lets them through
// to the page edit, which judges them, instead of swallowing the ones meant for it.
TEST_F(PreviewWindowTest, TheWindowLetsTheKeysThroughToThePageEdit)
{
    auto window = Window(3);
    window->show();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const auto& [key, text] : {std::pair{Qt::Key_3, "3"}, {Qt::Key_Period, "."}, {Qt::Key_X, "x"},
                                    {Qt::Key_PageDown, ""}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        EXPECT_FALSE(static_cast<QObject*>(window.get())->eventFilter(handle, &press)) << key;
    }
}

// The page is fitted to the window as it shows, before anything else resizes it: a
// window manager may never send another resize.
TEST_F(PreviewWindowTest, TheShownPageFitsTheWindow)
{
    auto window = Window(1);
    window->show();
    const auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const auto* image = qobject_cast<QLabel*>(scroll->widget());
    ASSERT_NE(image, nullptr);
    const auto expectFitted = [&] {
        const QSize viewport = scroll->viewport()->size();
        const QSize page = image->pixmap().size();
        const std::string sizes = std::to_string(page.width()) + "x" + std::to_string(page.height()) + " in " +
                                  std::to_string(viewport.width()) + "x" + std::to_string(viewport.height());
        EXPECT_TRUE(page.width() <= viewport.width() && page.height() <= viewport.height()) << sizes;
        EXPECT_TRUE(page.width() == viewport.width() || page.height() == viewport.height()) << sizes;
    };
    expectFitted();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    expectFitted();
    // Zoom shows the page pixel for pixel; back, it fits again.
    Button(*window, "Zoom")->click();
    EXPECT_EQ(image->pixmap().size(), QSize(210, 297));
    Button(*window, "Zoom")->click();
    expectFitted();
    window->resize(window->size() / 2);
    expectFitted();
}

TEST_F(PreviewWindowTest, PrintAnswersOneAndClosingAnswersZero)
{
    auto window = Window(2);
    EXPECT_EQ(Exec(*window, [&] { Button(*window, "Print")->click(); }), 1);
    auto closed = Window(2);
    EXPECT_EQ(Exec(*closed, [&] { closed->close(); }), 0);
}

TEST_F(PreviewWindowTest, TheShownImageIsTheCurrentPage)
{
    auto window = Window(3);
    Exec(*window, [&] {
        Button(*window, "Last Page")->click();
        EXPECT_FALSE(Button(*window, "Next Page")->isEnabled());
        EXPECT_TRUE(Button(*window, "Top Page")->isEnabled());
    });
    const QImage& page = window->PageImage();
    // Page 3's block is 30 pixels wide, from x 10.
    EXPECT_EQ(page.pixelColor(38, 15), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(41, 15), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(PreviewWindowTest, AJobWithNoPageShowsAWhitePageAndCannotPrint)
{
    auto window = Window(0);
    EXPECT_EQ(window->StatusText(), " 0 / 0");
    EXPECT_FALSE(Button(*window, "Print")->isEnabled());
    EXPECT_FALSE(window->PageEdit()->isEnabled());
    EXPECT_TRUE(rendered.empty());
    EXPECT_EQ(window->PageImage().pixelColor(20, 15), QColor(Qt::white));
}

// Chooses item `item` in the setting dialog, then OK or Cancel.
void AnswerSetting(int item, bool ok)
{
    QTimer::singleShot(0, [item, ok] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>()->setCurrentIndex(item);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == (ok ? "OK" : "Cancel"))
                button->click();
    });
}

// Print, then a separator, then Setting; without a setting to change neither Setting nor
// its separator shows.
TEST_F(PreviewWindowTest, ASeparatorStandsBetweenPrintAndSetting)
{
    auto window = Window(1);
    window->show();
    const auto shownItems = [&] {
        QStringList items;
        for (QAction* action : window->findChild<QToolBar*>()->actions()) {
            if (!action->isVisible())
                continue;
            if (action->isSeparator())
                items << "|";
            else if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
                items << widgetAction->defaultWidget()->toolTip();
            if (items.size() == 4)
                break;
        }
        return items;
    };
    EXPECT_EQ(shownItems(), (QStringList{"Print", "|", "Top Page", "Previous Page"}));
    window->EnableSetting({[] { return 10; }, [](int) {}, "OK", "Cancel", "WWWWWWWW"});
    EXPECT_EQ(shownItems(), (QStringList{"Print", "|", "Setting", "|"}));
}

TEST_F(PreviewWindowTest, SettingChangesThePrinterFontAndLaysTheJobOutAgain)
{
    auto window = Window(3);
    std::vector<int> stored;
    window->EnableSetting({[&] { return fontPoints; },
                           [&](int points) {
                               stored.push_back(points);
                               fontPoints = points;
                           },
                           "OK", "Cancel", "WWWWWWWW"});
    Exec(*window, [&] {
        QToolButton* setting = Button(*window, "Setting");
        ASSERT_NE(setting, nullptr);
        Button(*window, "Last Page")->click();
        AnswerSetting(3, false);
        setting->click();
        EXPECT_TRUE(stored.empty());
        EXPECT_EQ(window->StatusText(), " 3 / 3");

        AnswerSetting(0, true);
        setting->click();
        EXPECT_EQ(stored, std::vector<int>{8});
        EXPECT_EQ(window->StatusText(), " 1 / 2");
    });
}

} // namespace
