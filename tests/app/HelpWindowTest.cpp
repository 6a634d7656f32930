// Help and About through the real main window: the Help menu, a cell's pop-up Help, the
// About dialog on its event, and the help following the language.
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "app/AboutDialog.h"
#include "app/cuiHtmlHelp.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/indEnviron.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramHarness;

// Help pages in the program's data folder; the German pages sit in its "de" subfolder.
const fs::path kHelpFolder = fs::path(R5520_DATA_DIR) / "help";

class HelpWindowTest : public testing::Test {
protected:
    // Finds a menu bar action by its object name; a missing one throws, so the test fails with
    // that name.
    QAction& MenuItem(const char* name)
    {
        auto* action = program.Form().menuBar()->findChild<QAction*>(name);
        if (!action)
            throw std::logic_error(std::string("no menu item ") + name);
        return *action;
    }
    static fs::path SourceOf(const QTextBrowser* browser)
    {
        // Normalised lexically, so a source path holding . or .. segments still equals one built
        // from kHelpFolder.
        return browser ? fs::path(browser->source().toLocalFile().toStdString()).lexically_normal() : fs::path();
    }
    // A pop-up menu is a top-level widget, so the first visible one is the menu just opened; the
    // result is null when none is shown.
    static QMenu* ShownMenu()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    // Saves the widget's picture when R5520_SCREENSHOT_DIR names a folder.
    static void Screenshot(const char* name, QWidget& widget)
    {
        if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
            widget.grab().save(QString::fromUtf8(folder) + "/" + name);
    }
    // Counts dialogs still among the form's children, so a closed dialog counts until it is
    // deleted.
    int AboutDialogs() { return static_cast<int>(program.Form().findChildren<AboutDialog*>().size()); }
    void SwitchLanguage(int language)
    {
        program.ShowLanguage(language);
    }
    // The right button on a channel's receive frequency, then Help in its pop-up menu.
    void ChooseHelpOnTheReceiveFrequency()
    {
        // ASSERTs in this void helper return only from the helper; the test goes on and fails on
        // its own checks.
        auto* view = qobject_cast<SheetView*>(program.Form().SheetWidget());
        ASSERT_NE(view, nullptr);
        cuiSheet& sheet = view->Sheet();
        ASSERT_EQ(sheet.GetSheetRef(), "[St_Channels]GI_Sheet_ChannelList");
        GridCoord at{-1, -1};
        // Rows are the outer loop and columns the inner. The break leaves only the inner loop, and
        // at.col >= 0 stops the outer one, so the first matching cell in row order is taken.
        for (int row = 0; row < sheet.Grid().RowCount() && at.col < 0; ++row)
            for (int col = 0; col < sheet.Grid().ColCount(); ++col)
                if (sheet.GetCell(col, row).Label == CL_ChL_FreqR) {
                    at = {col, row};
                    break;
                }
        ASSERT_GE(at.col, 0);
        QTest::mouseClick(view->Grid().viewport(), Qt::RightButton, Qt::NoModifier,
                          testing_support::Centre(sheet.Grid().GetCellRect(at.col, at.row)));
        // Settles so the pop-up menu is shown before it is searched.
        program.Settle();
        QMenu* menu = ShownMenu();
        ASSERT_NE(menu, nullptr);
        QAction* item = menu->findChild<QAction*>("CL_PMenu_Help");
        ASSERT_NE(item, nullptr) << "the channel list's menu offers Help";
        EXPECT_TRUE(item->isEnabled());
        // Triggers the item as a click would, then settles so the help pop-up exists before the
        // caller checks it.
        item->trigger();
        program.Settle();
    }

    ProgramHarness program;
};

TEST_F(HelpWindowTest, HelpContentsOpensTheHelpWindowAtTheContents)
{
    MenuItem("CL_Help_Contents").trigger();
    program.Settle();
    EXPECT_TRUE(program.prompter.boxes.empty());
    cuiHtmlHelp& help = program.Form().Help();
    ASSERT_NE(help.ContentsWindow(), nullptr);
    EXPECT_TRUE(help.ContentsWindow()->isVisible());
    EXPECT_EQ(SourceOf(help.ContentsBrowser()), kHelpFolder / "index.html");
    EXPECT_EQ(help.ContentsWindow()->windowTitle(), "R5520 Clone Programmer Help");
    EXPECT_NE(help.ContentsBrowser()->toPlainText().indexOf("Reading the radio"), -1) << "the page was read";
    Screenshot("help_contents.png", *help.ContentsWindow());
}

// The right button on a channel's receive frequency, then Help: the pop-up shows the
// channels page, which the help table names for that cell, in the language shown.
TEST_F(HelpWindowTest, ACellsPopUpHelpOpensThePopUpAtTheCellsTopic)
{
    const struct {
        int language;
        fs::path page;
        const char* title;
    } cases[] = {
        {0, kHelpFolder / "channels.html", "Channels and network channels"},
        {1, kHelpFolder / "de" / "channels.html", "Kanäle und Netzkanäle"},
    };
    // Each case switches the language first, so the same cell's help lands on the topic's page in
    // that language's folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SwitchLanguage(c.language);
        ChooseHelpOnTheReceiveFrequency();

        EXPECT_TRUE(program.prompter.boxes.empty());
        cuiHtmlHelp& help = program.Form().Help();
        ASSERT_NE(help.PopupWindow(), nullptr);
        EXPECT_TRUE(help.PopupWindow()->isVisible());
        EXPECT_EQ(SourceOf(help.PopupBrowser()), c.page);
        // The page's own title shows the page itself was loaded, not only its path.
        EXPECT_EQ(help.PopupBrowser()->documentTitle(), QString::fromUtf8(c.title));
        // The pop-up size comes from the program's texts.
        EXPECT_EQ(help.PopupWindow()->size(), QSize(480, 360));
        Screenshot(c.language ? "help_popup_de.png" : "help_popup.png", *help.PopupWindow());
    }
}

// Escape closes either help window, from the page that has the keys.
TEST_F(HelpWindowTest, EscapeClosesTheHelpWindows)
{
    cuiHtmlHelp& help = program.Form().Help();
    MenuItem("CL_Help_Contents").trigger();
    program.Settle();
    ASSERT_NE(help.ContentsWindow(), nullptr);
    ASSERT_TRUE(help.ContentsWindow()->isVisible());
    // Escape is sent to the browser, the page that has the keys. The window is hidden but kept, so
    // its pointer stays valid.
    QTest::keyClick(help.ContentsBrowser(), Qt::Key_Escape);
    program.Settle();
    EXPECT_FALSE(help.ContentsWindow()->isVisible());

    // The pop-up is opened directly rather than through a cell, with the pointer near the top-left
    // corner.
    ASSERT_TRUE(help.ShowContextPopup(kHelpFolder / "index.html", "channels", cuiHtmlHelp::Point{40, 40}));
    program.Settle();
    ASSERT_TRUE(help.PopupWindow()->isVisible());
    QTest::keyClick(help.PopupBrowser(), Qt::Key_Escape);
    program.Settle();
    EXPECT_FALSE(help.PopupWindow()->isVisible());
}

TEST_F(HelpWindowTest, EventThreeShowsOneAboutDialogWithTheRevision)
{
    // Set before posting, so the dialog made for the event shows it.
    EnvironService::Current().Revision = "4.2.7";
    // Posted, then Settle lets the queued event be handled.
    EvManService::Current().Post(EV_ShowAbout);
    program.Settle();
    AboutDialog* about = program.Form().About();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(AboutDialogs(), 1);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About R5520 Clone Programmer");
    EXPECT_NE(about->Label()->text().indexOf("Revision 4.2.7"), -1) << about->Label()->text().toStdString();
    EXPECT_EQ(about->Button()->text(), "OK");
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the program has its icon";
    Screenshot("about.png", *about);

    MenuItem("CL_Help_About").trigger(); // the menu's way to event 3
    program.Settle();
    EXPECT_EQ(AboutDialogs(), 1) << "the open dialog comes forward instead";
    EXPECT_EQ(program.Form().About(), about);

    QTest::mouseClick(about->Button(), Qt::LeftButton);
    program.Settle();
    // The button closes and deletes the dialog, and About() goes back to null, so the next event
    // builds a new one.
    EXPECT_EQ(program.Form().About(), nullptr) << "the button closes it";
    EXPECT_EQ(AboutDialogs(), 0);

    EvManService::Current().Post(EV_ShowAbout);
    program.Settle();
    EXPECT_EQ(AboutDialogs(), 1) << "and the next event opens it again";
}

// An open help window keeps its page through a language change; the next command opens
// the help in the new language's texts.
TEST_F(HelpWindowTest, TheNextHelpCommandFollowsTheLanguage)
{
    MenuItem("CL_Help_Contents").trigger();
    program.Settle();
    QWidget* window = program.Form().Help().ContentsWindow();
    ASSERT_NE(window, nullptr);

    QTextBrowser* browser = program.Form().Help().ContentsBrowser();
    EXPECT_EQ(browser->documentTitle(), "R5520 Clone Programmer Help");

    SwitchLanguage(1);
    EXPECT_EQ(window->windowTitle(), "R5520 Clone Programmer Help");
    EXPECT_EQ(browser->documentTitle(), "R5520 Clone Programmer Help") << "the open page stays";

    // The same window is reused for the new language: its title, page and document title all
    // change to German.
    MenuItem("CL_Help_Contents").trigger();
    program.Settle();
    EXPECT_EQ(program.Form().Help().ContentsWindow(), window);
    EXPECT_EQ(window->windowTitle(), "R5520 Programmiersoftware - Hilfe");
    EXPECT_EQ(SourceOf(browser), kHelpFolder / "de" / "index.html") << "German has pages of its own";
    EXPECT_EQ(browser->documentTitle(), "Hilfe zur R5520 Programmiersoftware");
    EXPECT_NE(browser->toPlainText().indexOf("Aus dem Funkgerät lesen"), -1) << "the page was read";

    // Switching back and asking again returns to the English folder, with no error box at any
    // step.
    SwitchLanguage(0);
    MenuItem("CL_Help_Contents").trigger();
    program.Settle();
    EXPECT_EQ(SourceOf(browser), kHelpFolder / "index.html");
    EXPECT_EQ(browser->documentTitle(), "R5520 Clone Programmer Help");
    EXPECT_TRUE(program.prompter.boxes.empty());
}

} // namespace
