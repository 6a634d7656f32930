// The menu widget: actions named by their labels, shortcuts, the refreshed states as the
// actions show them, clicks through the actions, the lock, and no needless relayout.
#include "sheets/widgets/cuiMenu.h"

#include "sheets/widgets/CellActions.h"
#include "tests/sheets/MenuFixture.h"
#include "tests/support/FatalCatcher.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace menu_tests;

namespace {

struct ShortcutCase {
    const char* text;
    QList<QKeySequence> shortcuts;
};

class ShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutTest, AParameterIsAShortcutOnlyWhenItNamesOneKey)
{
    EXPECT_EQ(ShortcutsOf(GetParam().text), GetParam().shortcuts) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShortcutTest,
    ::testing::Values(ShortcutCase{"Ctrl+S", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
                      ShortcutCase{"Ctrl+Shift+S", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
                      ShortcutCase{"Enter", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
                      ShortcutCase{"Del", {QKeySequence(Qt::Key_Delete)}}, ShortcutCase{"F1", {QKeySequence(Qt::Key_F1)}},
                      ShortcutCase{"[St_Common]GI_Sheet_X,1", {}}, ShortcutCase{"K,1", {}},
                      ShortcutCase{"Ctrl+S,Ctrl+Q", {}}, ShortcutCase{"", {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class MenuWidgetTest : public ::testing::Test {
protected:
    MenuWidgetTest()
    {
        menu.Build();
        menu.SetItemSource(table.Table(), kMenuName);
    }

    QAction* Action(const char* name) const
    {
        auto* action = window.menuBar()->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QStringList TopCaptions() const
    {
        QStringList captions;
        for (const QAction* action : window.menuBar()->actions())
            captions.push_back(action->text());
        return captions;
    }

    testing_support::FatalCatcher fatal;
    InstalledTable table;
    testing_support::FakeCellHost host;
    RecordingCases cases{host};
    QMainWindow window;
    QList<QIcon> pictures = NumberedPictures(21);
    cuiMenu menu{window.menuBar(), &window, table.Table(), kMenuName, pictures, host.bus};
};

TEST_F(MenuWidgetTest, EveryTopItemOfTheBarOpensAMenuEvenWhenEmpty)
{
    EXPECT_EQ(TopCaptions(), (QStringList{"&File", "&Edit", "&Port"}));
    for (const QAction* action : window.menuBar()->actions())
        EXPECT_NE(action->menu<QMenu*>(), nullptr) << action->text().toStdString();
}

TEST_F(MenuWidgetTest, ActionsCarryTheirLabelNamesAndShortcuts)
{
    EXPECT_EQ(Action("CL_Menu_File_Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Action("CL_Menu_Port_Com[2]")->text(), "COM2");
    EXPECT_TRUE(Action("CL_Menu_Port_Com[1]")->shortcut().isEmpty());
    const QList<QAction*> file = window.menuBar()->actions().front()->menu<QMenu*>()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file.at(1)->isSeparator());
    EXPECT_TRUE(file.at(1)->text().isEmpty()) << "a menu would show it as a heading";
}

struct StateCase {
    const char* what;
    Answer answer;
    bool checked;
    bool visible;
    bool enabled;
    const char* text;
    int picture; // -1: none
};

class MenuStateTest : public MenuWidgetTest, public ::testing::WithParamInterface<StateCase> {};

// Each row sets its flag on one refresh; the next refresh, where the case sets nothing,
// clears it again (captions and pictures stay as the case left them on the cell).
TEST_P(MenuStateTest, TheCellsFlagsSetAndClearTheActionsState)
{
    const StateCase& c = GetParam();
    QAction* action = Action("CL_Menu_File_New");
    cases.answers[{CL_Menu_File_New, 0}] = c.answer;
    menu.RefreshStates();
    EXPECT_EQ(action->isChecked(), c.checked);
    EXPECT_EQ(action->isVisible(), c.visible);
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_EQ(action->text().toStdString(), c.text);
    EXPECT_EQ(action->icon().cacheKey(), c.picture < 0 ? QIcon().cacheKey() : pictures.at(c.picture).cacheKey());

    cases.answers.clear();
    menu.RefreshStates();
    EXPECT_FALSE(action->isChecked());
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text().toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MenuStateTest,
    ::testing::Values(StateCase{"nothing", {}, false, true, true, "&New", 0},
                      StateCase{"Flag0 ticks", Answer().Tick(), true, true, true, "&New", 0},
                      // A hidden action is disabled too, so its shortcut does nothing.
                      StateCase{"Flag1 hides", Answer().Hide(), false, false, false, "&New", 0},
                      StateCase{"Flag2 disables", Answer().Disable(), false, true, false, "&New", 0},
                      StateCase{"Flag3 recaptions", Answer().Caption("&1 a.qcf"), false, true, true, "&1 a.qcf", 0},
                      StateCase{"a new picture", Answer().Image(2), false, true, true, "&New", 2},
                      StateCase{"a picture outside the list", Answer().Image(99), false, true, true, "&New", -1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MenuWidgetTest, TriggeringAnActionRunsEnterOnceThenRefreshes)
{
    Action("CL_Menu_Port_Com[2]")->trigger();
    ASSERT_EQ(cases.Count(kCommandEnter), 1);
    EXPECT_EQ(cases.calls.front().label, CL_Menu_Port_Com);
    EXPECT_EQ(cases.calls.front().index, 2);
    EXPECT_EQ(cases.calls.front().owner, &window);
    EXPECT_EQ(cases.Count(kCommandShow), 5);
}

// A ticked item that is clicked toggles its own look; the refresh after the click puts
// back what the cell says.
TEST_F(MenuWidgetTest, AClickedItemShowsTheCellsTickNotTheToggle)
{
    cases.answers[{CL_Menu_Port_Com, 1}] = Answer().Tick();
    menu.RefreshStates();
    Action("CL_Menu_Port_Com[1]")->trigger();
    EXPECT_TRUE(Action("CL_Menu_Port_Com[1]")->isChecked());
}

TEST_F(MenuWidgetTest, ALockedMenuIgnoresClicksAndShortcuts)
{
    menu.SetLock([] { return true; });
    Action("CL_Menu_File_Save")->trigger();
    EXPECT_TRUE(cases.calls.empty());
}

// Every change of an action makes the bar lay itself out again; a refresh that changes
// nothing (a held key moving the cursor) must change no action.
TEST_F(MenuWidgetTest, ARefreshThatChangesNothingLeavesTheActionsAlone)
{
    class ChangeCounter : public QObject {
    public:
        int changes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            changes += event->type() == QEvent::ActionChanged ? 1 : 0;
            return false;
        }
    } counter;
    window.menuBar()->installEventFilter(&counter);
    for (QAction* top : window.menuBar()->actions())
        top->menu<QMenu*>()->installEventFilter(&counter);
    cases.answers[{CL_Menu_File_New, 0}] = Answer().Tick().Caption("&New file");
    menu.RefreshStates();
    ASSERT_GT(counter.changes, 0) << "the counter sees changes";
    counter.changes = 0;
    menu.RefreshStates();
    menu.RefreshStates();
    EXPECT_EQ(counter.changes, 0);
}

// The Edit item mirrors a sheet's menu: its actions come and go with the mirrored items,
// and the mirrored actions keep their shortcuts.
TEST_F(MenuWidgetTest, TheEditMenuShowsTheMirroredItems)
{
    FakeSheet sheet(table.Table(), host.bus);
    host.bus.SendWithText(EV_RebuildSubmenu, sheet.MenuToken(), CL_Menu_Edit_Top, kSheetMenuName);
    auto* edit = Action("CL_Menu_Edit_Top")->menu<QMenu*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->actions().size(), 2);
    EXPECT_EQ(edit->actions().at(0)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
    edit->actions().at(1)->trigger();
    EXPECT_EQ(sheet.clicked, std::vector<int32_t>{CL_PMenu_Copy});
    host.bus.Send(EV_RemoveSubmenu, 0, CL_Menu_Edit_Top);
    EXPECT_TRUE(edit->actions().isEmpty());
}

// A sheet's own pop-up menu over a QMenu: built, refreshed before it shows.
TEST(PopupMenuWidget, APopupMenuRefreshesBeforeItShows)
{
    testing_support::FatalCatcher fatal;
    InstalledTable table;
    testing_support::FakeCellHost host;
    RecordingCases cases{host};
    QMenu popup;
    int sheet = 0;
    cuiMenu menu(&popup, &sheet, table.Table(), kSheetMenuName, {}, host.bus);
    menu.Build();
    ASSERT_EQ(popup.actions().size(), 2);
    EXPECT_EQ(popup.actions().at(0)->objectName(), "CL_PMenu_Edit");
    cases.answers[{CL_PMenu_Copy, 0}] = Answer().Disable();
    emit popup.aboutToShow();
    EXPECT_FALSE(popup.actions().at(1)->isEnabled());
    EXPECT_EQ(cases.calls.front().owner, &sheet);
}

} // namespace
