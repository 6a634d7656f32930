// The sheet navigation alone, over a window that only keeps what it is shown: a sheet
// opened again comes back at its place, the focus goes where it was when the last sheet
// went (only in the active window), and without a tree the newest sheet comes back.
#include "app/SheetNavigation.h"

#include "image/ModelData.h"
#include "sheets/SheetFactory.h"
#include "tests/sheets/InteractionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KeepingView final : public SheetNavigationView {
public:
    bool IsShowing() const override { return true; }
    void ShowSheet(std::unique_ptr<cuiSheet> sheet) override { shown = std::move(sheet); }
    void RetireSheet() override
    {
        shown.reset();
        ++retired;
    }
    void FocusSheet(bool onSheet) override { focus.push_back(onSheet); }
    bool TreeHasFocus() const override { return treeFocus; }
    void BuildTree(const std::string&, int) override {}
    bool HasTree() const override { return tree; }
    void AppendToTreeRoot(const std::string&) override {}
    const cmcCellObj* SelectedTreeCell() const override { return nullptr; }
    bool SelectTreeNode(std::string_view) override { return false; }
    void SelectFirstTreeNode() override {}
    void MarkTree(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void RemoveTreeNodes(int) override {}
    std::vector<std::string> TreeSheetReferences(int) const override { return {}; }

    std::unique_ptr<cuiSheet> shown;
    int retired = 0;
    std::vector<bool> focus;
    bool treeFocus = false;
    bool tree = true;
};

class SheetNavigationTest : public testing_support::InteractionFixture {
protected:
    SheetNavigationTest()
    {
        // One table holds the definitions and the main texts, as the program's does.
        std::vector<std::string> lines = {"#GI_CellWidthRegList", "#"};
        const std::vector<std::string> first = Definition().Lines("A");
        lines.insert(lines.end(), first.begin(), first.end());
        const std::vector<std::string> other = Definition().Lines("B");
        lines.insert(lines.end(), other.begin(), other.end());
        table.SetTable(lines);
    }
    ~SheetNavigationTest() override { view.shown.reset(); }

    SheetKinds kinds;
    KeepingView view;
    bool active = true;
    SheetNavigation navigation{{table, *environ, measurer, kinds, [](cmcCellCapsule&, CellNotify) { return CellAnswer::None; }, nullptr,
                                [] { return false; }, [this] { return active; }},
                               view};
};

TEST_F(SheetNavigationTest, ASheetOpenedAgainComesBackAtItsPlace)
{
    navigation.OpenSheet("A");
    ASSERT_NE(navigation.OpenSheetObject(), nullptr);
    EXPECT_TRUE(navigation.IsOpen("A"));
    navigation.OpenSheetObject()->SetCurrentCell(kFreqR, 4);

    navigation.OpenSheet("B");
    EXPECT_EQ(view.retired, 1);
    EXPECT_TRUE(navigation.IsOpen("B"));
    EXPECT_FALSE(navigation.IsOpen("A"));

    navigation.OpenSheet("A");
    const GridCoord at = navigation.OpenSheetObject()->Current();
    EXPECT_EQ(at.col, kFreqR);
    EXPECT_EQ(at.row, 4);
}

TEST_F(SheetNavigationTest, TheFocusGoesWhereItWasWhenTheLastSheetWent)
{
    navigation.OpenSheet("A");
    view.treeFocus = true;
    navigation.OpenSheet("B");
    view.treeFocus = false;
    navigation.OpenSheet("A");
    view.tree = false; // without a tree the sheet always takes it
    view.treeFocus = true;
    navigation.OpenSheet("B");
    EXPECT_EQ(view.focus, (std::vector<bool>{false, false, true, true}));
}

// A window in the background keeps its focus where it is: a sheet opened there (a
// document replaced by a command that ended while the person was elsewhere) takes none.
TEST_F(SheetNavigationTest, ASheetOpenedWhileTheWindowIsInactiveTakesNoFocus)
{
    active = false;
    navigation.OpenSheet("A");
    navigation.OpenSheet("B");
    EXPECT_TRUE(view.focus.empty());
    active = true;
    navigation.OpenSheet("A");
    EXPECT_EQ(view.focus, std::vector<bool>{true});
}

TEST_F(SheetNavigationTest, WithoutATreeTheNewestSheetComesBack)
{
    EXPECT_FALSE(navigation.ReopenNewest()) << "nothing was open yet";
    navigation.OpenSheet("A");
    navigation.OpenSheet("B");
    navigation.CloseSheet();
    EXPECT_EQ(navigation.OpenSheetObject(), nullptr);
    EXPECT_TRUE(navigation.ReopenNewest());
    EXPECT_TRUE(navigation.IsOpen("A")) << "B went without being remembered";
}

} // namespace
