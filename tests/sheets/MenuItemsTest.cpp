// The menu core: the body walk's edge cases, the Edit item's mirrored submenus (events 10,
// 11, 1 and the source menu going), which sheet cell the items are about, and clicks.
#include "foundation/EventObjects.h"
#include "sheets/MenuItems.h"

#include "tests/sheets/MenuFixture.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

using namespace menu_tests;

namespace {

struct BodyCase {
    const char* what;
    std::vector<std::string> body;
    const char* items;
};

class MenuBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MenuBodyTest, BuildsTheItemsTheLinesDescribe)
{
    const BodyCase& c = GetParam();
    std::vector<std::string> lines = {"#GI_Menu_Body_BasicCell", "{(%CT_Null.)}", "#GI_Menu_Body_Body"};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    lines.insert(lines.end(), {"#", "#End_Of_Ovl"});
    testing_support::FatalCatcher fatal;
    InstalledTable table(lines);
    cmcEvMan bus;
    MenuItems menu(nullptr, table.Table(), "GI_Menu_Body", bus);
    menu.Build();
    EXPECT_EQ(Describe(menu.Root()), c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MenuBodyTest,
    ::testing::Values(
        BodyCase{"a first line # is an empty menu", {"#", "+A"}, ""},
        BodyCase{"one blank is a submenu item", {"+A", " +B", "  +C", " +D", "+E"}, "A[B[C],D],E"},
        BodyCase{"a depth jump nests under the item added last", {"+A", "    +B", "     +C", " +D", "+E"},
                 "A[B[C],D],E"},
        BodyCase{"a line without + is an empty item as deep as its length", {"+A", "xy", "+B"}, "A[_],B"},
        BodyCase{"a - line is a separator", {"+A", " +-", " +B"}, "A[(sep),B]"},
        BodyCase{"a parameter is the shortcut text", {"+Save {(%CL_Menu_File_Save:Ctrl+S)}"}, "Save<Ctrl+S>"},
        BodyCase{"a pop-up item with Enter", {"+Edit... {(%CT_PopupMenu.CL_PMenu_Edit:Enter)}"}, "Edit...<Enter>"},
        BodyCase{"a line shallower than the first ends the menu", {" +A", "  +B", "+C"}, "A[B]"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class MenuItemsTest : public ::testing::Test {
protected:
    MenuItemsTest() { menu.Build(); }

    const MenuItem& Edit() const { return *menu.FindItemByCellId(menu.Root(), CL_Menu_Edit_Top); }
    const MenuItem& Item(int32_t label) const { return *menu.FindItemByCellId(menu.Root(), label); }
    void MirrorNoItem() { host.bus.SendWithText(EV_RebuildSubmenu, MenuToken(), CL_Menu_Edit_Top, kNoItemName); }
    void MirrorSheet(const FakeSheet& sheet)
    {
        host.bus.SendWithText(EV_RebuildSubmenu, sheet.MenuToken(), CL_Menu_Edit_Top, kSheetMenuName);
    }
    intptr_t MenuToken() const { return reinterpret_cast<intptr_t>(&menu); }

    testing_support::FatalCatcher fatal;
    InstalledTable table;
    testing_support::FakeCellHost host;
    RecordingCases cases{host};
    int form = 0; // the owner named in the requests
    MenuItems menu{&form, table.Table(), kMenuName, host.bus};
};

TEST_F(MenuItemsTest, TheEditItemKeepsOneNoItemHoweverOftenItIsMirrored)
{
    host.bus.Send(EV_RemoveSubmenu, 0, CL_Menu_Edit_Top);
    MirrorNoItem();
    MirrorNoItem();
    EXPECT_EQ(Describe(Edit()), "No item");
    // The case posts it on every refresh: delivered later, it still adds nothing.
    host.bus.PostWithText(EV_RebuildSubmenu, MenuToken(), CL_Menu_Edit_Top, kNoItemName);
    host.bus.Tick();
    EXPECT_EQ(Describe(Edit()), "No item");
}

TEST_F(MenuItemsTest, ASheetsMirroredItemsGoWhenTheSheetCloses)
{
    FakeSheet sheet(table.Table(), host.bus);
    MirrorSheet(sheet);
    MirrorNoItem();
    EXPECT_EQ(Describe(Edit()), "Edit...<Enter>,Copy<Ctrl+C>,No item");
    SendObjectClosing(host.bus, &sheet);
    EXPECT_EQ(Describe(Edit()), "No item");
    // Mirrored again after its closing: the same definition may be built once more.
    MirrorSheet(sheet);
    EXPECT_EQ(Describe(Edit()), "No item,Edit...<Enter>,Copy<Ctrl+C>");
}

TEST_F(MenuItemsTest, ASheetMenuThatGoesTakesItsMirroredItems)
{
    auto sheet = std::make_unique<FakeSheet>(table.Table(), host.bus);
    const intptr_t gone = sheet->MenuToken();
    MirrorSheet(*sheet);
    sheet.reset();
    EXPECT_EQ(Describe(Edit()), "");
    // An event posted while it lived, naming it, is delivered after it went.
    host.bus.PostWithText(EV_RebuildSubmenu, gone, CL_Menu_Edit_Top, kSheetMenuName);
    host.bus.Tick();
    EXPECT_EQ(Describe(Edit()), "");
}

TEST_F(MenuItemsTest, ASubmenuEventForALabelNoItemHasChangesNothing)
{
    const std::string before = Describe(menu.Root());
    host.bus.SendWithText(EV_RebuildSubmenu, MenuToken(), CL_Menu_Clone_Read, kNoItemName);
    host.bus.Send(EV_RemoveSubmenu, 0, CL_Menu_Clone_Read);
    EXPECT_EQ(Describe(menu.Root()), before);
}

TEST_F(MenuItemsTest, RemovingTheSubmenuEmptiesTheEditItem)
{
    MirrorNoItem();
    host.bus.Send(EV_RemoveSubmenu, 0, CL_Menu_Edit_Top);
    EXPECT_EQ(Describe(Edit()), "");
}

// Every item's cell runs once per refresh for display; a separator never runs.
TEST_F(MenuItemsTest, TheRefreshEventRunsEveryItemForDisplay)
{
    host.bus.Send(EV_RefreshMenus);
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const Call& call : cases.calls) {
        EXPECT_EQ(call.command, kCommandShow);
        EXPECT_EQ(call.owner, &form);
        shown.push_back({call.label, call.index});
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{
                         {CL_Menu_File_New, 0}, {CL_Menu_File_Save, 0}, {CL_Menu_Edit_Top, 0},
                         {CL_Menu_Port_Com, 1}, {CL_Menu_Port_Com, 2}}));
}

// A mirrored item is about the cell of the sheet whose menu it mirrors; the main menu's
// own items about none.
TEST_F(MenuItemsTest, MirroredItemsRunAboutTheSheetsCurrentCell)
{
    FakeSheet sheet(table.Table(), host.bus);
    MirrorSheet(sheet);
    menu.RefreshStates();
    for (const Call& call : cases.calls) {
        const bool mirrored = call.label == CL_PMenu_Edit || call.label == CL_PMenu_Copy;
        EXPECT_EQ(call.sheetCellLabel, mirrored ? CL_ChL_Name : -1) << call.label;
    }
}

TEST_F(MenuItemsTest, AClickRunsEnterOnceAboutTheCurrentCellThenRefreshes)
{
    FakeSheet sheet(table.Table(), host.bus);
    menu.SetPopupCell([&sheet] { return &sheet.current; });
    menu.Click(Item(CL_Menu_File_Save));
    ASSERT_FALSE(cases.calls.empty());
    const Call& click = cases.calls.front();
    EXPECT_EQ(click.label, CL_Menu_File_Save);
    EXPECT_EQ(click.command, kCommandEnter);
    EXPECT_EQ(click.owner, &form);
    EXPECT_EQ(click.sheetCellLabel, CL_ChL_Name);
    EXPECT_EQ(cases.Count(kCommandEnter), 1);
    EXPECT_EQ(cases.Count(kCommandShow), 5) << "a refresh of every item follows";
}

TEST_F(MenuItemsTest, AMirroredItemsClickGoesToItsSheet)
{
    FakeSheet sheet(table.Table(), host.bus);
    MirrorSheet(sheet);
    menu.Click(*Edit().Children().at(1));
    EXPECT_EQ(sheet.clicked, std::vector<int32_t>{CL_PMenu_Copy});
    EXPECT_EQ(cases.Count(kCommandEnter), 0);
}

TEST_F(MenuItemsTest, ALockedMenuAndASeparatorIgnoreClicks)
{
    const MenuItem& separator = *Item(CL_Menu_File_New).Parent()->Children().at(1);
    ASSERT_TRUE(separator.IsSeparator());
    menu.Click(separator);
    menu.SetLock([] { return true; });
    menu.Click(Item(CL_Menu_File_Save));
    EXPECT_TRUE(cases.calls.empty());
}

// A case may rebuild the menu it was clicked in (a change of language): the click runs
// on a copy of the cell and the refresh after it finds the new items.
TEST_F(MenuItemsTest, AClickWhoseCaseRebuildsTheMenuIsSafe)
{
    int rebuilds = 0;
    host.cases.Set(CL_Menu_File_Save, [&](indActiveCell& call) {
        if (call.Capsule().Command == kCommandEnter) {
            menu.Build();
            ++rebuilds;
        }
    });
    menu.Click(Item(CL_Menu_File_Save));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(Describe(menu.Root()), "&File[&New<Ctrl+N>,(sep),&Save<Ctrl+S>],&Edit,&Port[COM1,COM2]");
}

} // namespace
