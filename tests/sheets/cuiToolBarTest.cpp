// The tool bar: its buttons, separators and row breaks, pressed and enabled states as the
// cells leave their flags, clicks and the lock, pictures by index.
#include "sheets/widgets/cuiToolBar.h"

#include "tests/sheets/MenuFixture.h"
#include "tests/support/FatalCatcher.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace menu_tests;

namespace {

class ToolBarTest : public ::testing::Test {
protected:
    ToolBarTest() { toolBar.BuildButtons(); }

    QAction* Button(const char* name) const
    {
        auto* action = window.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    testing_support::FatalCatcher fatal;
    InstalledTable table;
    testing_support::FakeCellHost host;
    RecordingCases cases{host};
    QMainWindow window;
    QList<QIcon> pictures = NumberedPictures(21);
    cuiToolBar toolBar{window, table.Table(), kToolBarName, pictures, host.bus};
};

TEST_F(ToolBarTest, SeparatorsAndARowBreakLayOutTheButtons)
{
    const QList<QToolBar*> bars = toolBar.Bars();
    ASSERT_EQ(bars.size(), 2);
    const QList<QAction*> first = bars.at(0)->actions();
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first.at(0)->objectName(), "CL_Menu_File_New");
    EXPECT_TRUE(first.at(1)->isSeparator());
    EXPECT_EQ(first.at(2)->toolTip(), "COM1");
    EXPECT_EQ(first.at(3)->objectName(), "CL_Menu_Port_Com[2]");
    ASSERT_EQ(bars.at(1)->actions().size(), 1);
    EXPECT_EQ(bars.at(1)->actions().at(0)->objectName(), "CL_Menu_Clone_Info");
    EXPECT_EQ(window.toolBarBreak(bars.at(1)), true);
    for (QToolBar* bar : bars)
        EXPECT_FALSE(bar->isMovable());
}

TEST_F(ToolBarTest, ButtonsShowTheirPicturesAndAnIndexOutsideTheListShowsNone)
{
    EXPECT_EQ(Button("CL_Menu_Port_Com[1]")->icon().cacheKey(), pictures.at(3).cacheKey());
    EXPECT_TRUE(Button("CL_Menu_Clone_Info")->icon().isNull());
}

TEST_F(ToolBarTest, ASeparatorIsNoButtonAndHasNoClick)
{
    ASSERT_EQ(toolBar.Buttons().Buttons().at(1).GetKind(), ToolButton::Kind::Separator);
    ASSERT_EQ(toolBar.Buttons().Buttons().at(4).GetKind(), ToolButton::Kind::RowBreak);
    EXPECT_EQ(toolBar.ActionAt(1), nullptr);
    ToolBarButtons& buttons = const_cast<ToolBarButtons&>(toolBar.Buttons());
    buttons.Click(1);
    buttons.Click(4);
    EXPECT_TRUE(cases.calls.empty());
}

// The refresh does not clear the flags: a cell that answers its flags (as the command
// cells do, every time) is followed, and one that leaves a flag alone keeps its last state.
TEST_F(ToolBarTest, TheRefreshShowsTheFlagsTheCellsLeaveWithoutClearingThem)
{
    cases.answers[{CL_Menu_Port_Com, 1}] = Answer().Tick();
    cases.answers[{CL_Menu_File_New, 0}] = Answer().Disable();
    host.bus.Send(EV_RefreshToolBar);
    EXPECT_TRUE(Button("CL_Menu_Port_Com[1]")->isChecked());
    EXPECT_FALSE(Button("CL_Menu_File_New")->isEnabled());

    cases.answers.clear();
    cases.answers[{CL_Menu_Port_Com, 1}] = Answer();
    cases.answers[{CL_Menu_Port_Com, 2}] = Answer().Tick();
    host.bus.Send(EV_RefreshToolBar);
    EXPECT_FALSE(Button("CL_Menu_Port_Com[1]")->isChecked());
    EXPECT_TRUE(Button("CL_Menu_Port_Com[2]")->isChecked());
    EXPECT_FALSE(Button("CL_Menu_File_New")->isEnabled()) << "its cell left Flag2 as it was";
}

// A click runs Enter and nothing more: the command itself asks for a refresh when what the
// buttons show changed. The look the click gave a pressed button is put back.
TEST_F(ToolBarTest, AClickRunsEnterOnceWithoutARefreshAndKeepsTheButtonsLook)
{
    // Pressed once, then released, so the button is checkable and toggles when clicked.
    cases.answers[{CL_Menu_File_New, 0}] = Answer().Tick();
    toolBar.RefreshButtons();
    cases.answers[{CL_Menu_File_New, 0}] = Answer();
    toolBar.RefreshButtons();
    cases.calls.clear();

    Button("CL_Menu_File_New")->trigger();
    EXPECT_FALSE(Button("CL_Menu_File_New")->isChecked());
    ASSERT_EQ(cases.Count(kCommandEnter), 1);
    EXPECT_EQ(cases.calls.front().label, CL_Menu_File_New);
    EXPECT_EQ(cases.calls.front().owner, &window);
    EXPECT_EQ(cases.Count(kCommandShow), 0) << "no refresh follows the click";
}

TEST_F(ToolBarTest, ALockedToolBarIgnoresClicks)
{
    toolBar.SetLock([] { return true; });
    Button("CL_Menu_Port_Com[2]")->trigger();
    EXPECT_TRUE(cases.calls.empty());
}

TEST_F(ToolBarTest, HidingTheToolBarHidesEveryRow)
{
    window.show();
    toolBar.SetVisible(false);
    for (QToolBar* bar : toolBar.Bars())
        EXPECT_FALSE(bar->isVisible());
    toolBar.SetVisible(true);
    for (QToolBar* bar : toolBar.Bars())
        EXPECT_TRUE(bar->isVisible());
}

} // namespace

// A click handler may rebuild the tool bar it was clicked in (a change of language).
TEST(ToolBarRebuild, AHandlerThatRebuildsTheToolBarIsSafe)
{
    testing_support::FatalCatcher fatal;
    InstalledTable table;
    testing_support::FakeCellHost host;
    QMainWindow window;
    cuiToolBar toolBar(window, table.Table(), kToolBarName, {}, host.bus);
    std::vector<int32_t> clicked;
    toolBar.BuildButtons([&](const cmcCellObj& cell) {
        toolBar.BuildButtons();
        clicked.push_back(cell.Label);
    });
    toolBar.ActionAt(0)->trigger();
    EXPECT_EQ(clicked, std::vector<int32_t>{CL_Menu_File_New});
    EXPECT_EQ(toolBar.Buttons().Buttons().size(), 6u);
}
