// The shipped main menu and tool bar build from the overlay without a fatal error and
// show what the definitions promise; a picture of them is written for a look.
#include "sheets/widgets/cuiMenu.h"
#include "sheets/widgets/cuiToolBar.h"

#include "tests/sheets/MenuFixture.h"
#include "tests/support/FatalCatcher.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace menu_tests;

namespace {

// Fixture that opens the English overlay and builds the main menu and tool bar in one main window;
// menu and toolBar are given the table before the body opens it, and Build and BuildButtons run
// only after Open.
class ShippedMenuTest : public ::testing::Test {
protected:
    ShippedMenuTest()
    {
        table.Open((std::filesystem::path(R5520_DATA_DIR) / "KTR5520_ENG.OVL").string());
        menu.Build();
        toolBar.BuildButtons();
        // These refresh events go out after building, so the tests see the items as refreshed.
        host.bus.Send(EV_RefreshMenus);
        host.bus.Send(EV_RefreshToolBar);
    }

    testing_support::FatalCatcher fatal;
    cmcGTex table;
    GTexService::Scoped installed{table};
    testing_support::FakeCellHost host;
    QMainWindow window;
    // There are 21 numbered pictures for the menu and tool bar items to draw their icons from.
    QList<QIcon> pictures = NumberedPictures(21);
    cuiMenu menu{window.menuBar(), &window, table, "GI_Menu_Main", pictures, host.bus};
    cuiToolBar toolBar{window, table, "GI_ToolBar_Main", pictures, host.bus};
};

TEST_F(ShippedMenuTest, TheMainMenuHasItsMenusAndShortcuts)
{
    QStringList captions;
    for (const QAction* action : window.menuBar()->actions())
        captions.push_back(action->text());
    EXPECT_EQ(captions, (QStringList{"&File", "&Edit", "&View", "&Communication", "&Radio", "&Model", "&Options",
                                     "&Help"}));
    // The items are found by object name, which is the item's label name.
    auto* save = window.menuBar()->findChild<QAction*>("CL_Menu_File_Save");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The recent-files items share exactly one plain name, with indexed names such as [9]
    // alongside it.
    EXPECT_EQ(window.menuBar()->findChildren<QAction*>("CL_Menu_File_Recent").size(), 1);
    EXPECT_NE(window.menuBar()->findChild<QAction*>("CL_Menu_File_Recent[9]"), nullptr);
    EXPECT_NE(window.menuBar()->findChild<QAction*>("CL_Menu_Edit_Top"), nullptr);
}

TEST_F(ShippedMenuTest, TheToolBarHasTenButtonsWithPicturesAndTwoSeparators)
{
    int buttons = 0;
    int separators = 0;
    // The buttons and separators are counted across every bar the tool bar built, not just one.
    for (QToolBar* bar : toolBar.Bars()) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) {
                ++separators;
                continue;
            }
            ++buttons;
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            EXPECT_FALSE(action->toolTip().isEmpty());
        }
    }
    EXPECT_EQ(buttons, 10);
    EXPECT_EQ(separators, 2);
}

// Writes the window with its menu bar and tool bar, and the File menu, for a look at
// them: build-test/tests/menu.png and menu_file.png.
TEST_F(ShippedMenuTest, RendersToAPicture)
{
    // The window takes ownership of the label, which gives the picture a central area.
    window.setCentralWidget(new QLabel("sheet area"));
    window.resize(640, 160);
    window.show();
    const QImage bar = window.grab().toImage();
    ASSERT_FALSE(bar.isNull());
    EXPECT_TRUE(bar.save(QDir::current().filePath("menu.png")));
    // The first menu bar action is File, as the caption test shows.
    auto* file = window.menuBar()->actions().front()->menu<QMenu*>();
    // The menu is never opened, so it is sized here to give the grab its real size.
    file->adjustSize();
    const QImage menuImage = file->grab().toImage();
    ASSERT_FALSE(menuImage.isNull());
    EXPECT_TRUE(menuImage.save(QDir::current().filePath("menu_file.png")));
}

} // namespace
