// The category tree's model: building from a definition, the warning and error marks,
// the bank pictures and renaming, and taking nodes out.
#include "sheets/TreeNodes.h"
#include "tests/sheets/TreeFixture.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <map>

using namespace tree_tests;

namespace {

// Members are built in declaration order before the constructor body runs, so the table is
// installed as the main texts by the time Build reads the tree from it.
class TreeNodesTest : public ::testing::Test {
protected:
    TreeNodesTest() { nodes.Build(table.Table(), kTreeName); }

    // The node with this caption; fails the test when there is none.
    const TreeNode& Named(const std::string& caption) const
    {
        // Searches in tree order and returns the first node with that caption. On a miss it
        // records a non-fatal failure and hands back the first node, so the caller still gets a
        // valid reference.
        for (const TreeNode* node : nodes.InOrder())
            if (node->Caption() == caption)
                return *node;
        ADD_FAILURE() << "no node " << caption;
        return *nodes.First();
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const TreeNode* node : nodes.InOrder())
            captions.push_back(node->Caption());
        return captions;
    }
    std::map<std::string, TreeOverlay> Marked() const
    {
        std::map<std::string, TreeOverlay> marked;
        // Captions in the sample tree are all different, so no entry overwrites another.
        for (const TreeNode* node : nodes.InOrder())
            if (node->Overlay() != TreeOverlay::None)
                marked[node->Caption()] = node->Overlay();
        return marked;
    }

    testing_support::FatalCatcher fatal;
    TreeTable table;
    TreeNodes nodes;
};

// Matching compares whole reference strings, so these must equal the sample body's Time and Keys
// references exactly.
const std::string kTime = "[St_Channels]GI_Sheet_Time,";
const std::string kKeys = "[St_Channels]GI_Sheet_Keys,";

} // namespace

TEST_F(TreeNodesTest, EachNodeTakesCaptionPictureAndReferenceFromItsCell)
{
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Radio", "Settings", "Time", "Keys", "Bank A", "Bank B", "Bank C",
                                                    "Maker", "Inner"}));
    const TreeNode& time = Named("Time");
    EXPECT_EQ(time.ImageIndex(), 2);
    EXPECT_EQ(time.Cell().Param, kTime);
    EXPECT_EQ(time.Cell().Parent, &nodes.DefaultCell());
    // Cell().Parent is the default cell read from the "_BasicCell" line, which is where the font
    // height of -13 comes from.
    EXPECT_EQ(time.Parent(), &Named("Settings"));
    EXPECT_EQ(Named("Settings").Cell().Param, "");
    EXPECT_EQ(Named("Settings").Children().size(), 2u);
    ASSERT_EQ(nodes.TopLevel().size(), 1u);
    // Radio is the only top-level node. Its five children are Settings, the three banks and Maker;
    // Inner hangs under Maker and is not counted here.
    EXPECT_EQ(nodes.TopLevel()[0]->Children().size(), 5u);
    ASSERT_TRUE(nodes.DefaultCell().Font);
    EXPECT_EQ(nodes.DefaultCell().Font->height, -13);
    EXPECT_TRUE(Named("Maker").Cell().Flag(0));
}

TEST_F(TreeNodesTest, AMatchInACollapsedFolderMarksTheFolderUntilItIsExpanded)
{
    // The returned count is the number of nodes whose reference matched, not the number of nodes
    // marked. Radio is expanded so it stays clear, while the collapsed Settings takes the mark.
    nodes.SetExpanded(*nodes.First(), true); // the root shows its children, Settings hides Time
    EXPECT_EQ(nodes.MarkMatches(Named("Time"), {kTime}, TreeOverlay::Warning), 1);
    EXPECT_EQ(Marked(), (std::map<std::string, TreeOverlay>{{"Time", TreeOverlay::Warning},
                                                            {"Settings", TreeOverlay::Warning}}));

    nodes.ClearOverlays(*nodes.First());
    EXPECT_TRUE(Marked().empty());

    // Once Settings is expanded, Time can be seen, so Time alone carries the mark.
    nodes.SetExpanded(Named("Settings"), true);
    EXPECT_EQ(nodes.MarkMatches(Named("Time"), {kTime}, TreeOverlay::Warning), 1);
    EXPECT_EQ(Marked(), (std::map<std::string, TreeOverlay>{{"Time", TreeOverlay::Warning}}));
}

TEST_F(TreeNodesTest, EveryCollapsedNodeAboveAMatchIsMarked)
{
    // Nothing is expanded after Build, so both Settings and Radio above Time take the mark.
    EXPECT_EQ(nodes.MarkMatches(Named("Time"), {kTime}, TreeOverlay::Error), 1);
    EXPECT_EQ(Marked(), (std::map<std::string, TreeOverlay>{
                            {"Time", TreeOverlay::Error}, {"Settings", TreeOverlay::Error}, {"Radio", TreeOverlay::Error}}));
}

TEST_F(TreeNodesTest, AnErrorOutranksAWarningInEitherOrder)
{
    // As the warning check marks them: every leaf, last to first, warnings then errors.
    for (const bool errorFirst : {false, true}) {
        SCOPED_TRACE(errorFirst);
        nodes.ClearOverlays(*nodes.First());
        const TreeNode& errorLeaf = Named(errorFirst ? "Keys" : "Time");
        const TreeNode& warningLeaf = Named(errorFirst ? "Time" : "Keys");
        // Error on one leaf, warning on the other, then a warning on the error leaf again. The
        // shared folder Settings must keep Error, and the error leaf must not drop back to
        // Warning.
        nodes.MarkMatches(errorLeaf, {errorLeaf.Cell().Param}, TreeOverlay::Error);
        nodes.MarkMatches(warningLeaf, {warningLeaf.Cell().Param}, TreeOverlay::Warning);
        nodes.MarkMatches(errorLeaf, {errorLeaf.Cell().Param}, TreeOverlay::Warning);
        EXPECT_EQ(Named("Settings").Overlay(), TreeOverlay::Error);
        EXPECT_EQ(errorLeaf.Overlay(), TreeOverlay::Error);
        EXPECT_EQ(warningLeaf.Overlay(), TreeOverlay::Warning);
    }
}

TEST_F(TreeNodesTest, OnlyAWholeExactReferenceMatches)
{
    // These cover a truncated reference, a trailing space, changed case, a missing section prefix
    // and the empty string. None of them equals a reference, and the empty one must not match a
    // folder's empty Param either.
    const std::vector<std::string> nearMisses = {"[St_Channels]GI_Sheet_Tim", "[St_Channels]GI_Sheet_Time, ",
                                                 "[st_channels]gi_sheet_time,", "GI_Sheet_Time", ""};
    EXPECT_EQ(nodes.MarkMatches(*nodes.First(), nearMisses, TreeOverlay::Warning), 0);
    EXPECT_TRUE(Marked().empty()) << "a folder has no reference and names no sheet";
}

// The range of a node is the node and what hangs under it: a last child's range does not
// run on into the nodes that follow its folder.
TEST_F(TreeNodesTest, TheRangeIsTheStartNodeAndTheNodesUnderIt)
{
    const std::vector<std::string> everyReference = {kTime, kKeys, "[St_ChBank]GI_Sheet_Mch,Bank 3",
                                                     "[St_Channels]GI_Sheet_Inner,"};
    // Starting from Settings, the range covers Settings, Time and Keys, so only kTime and kKeys of
    // the four references match.
    EXPECT_EQ(nodes.MarkMatches(Named("Settings"), everyReference, TreeOverlay::Warning), 2);
    nodes.ClearOverlays(*nodes.First());
    // A leaf's range is the leaf alone, so starting at Keys, the last child of Settings, does not
    // reach Bank A.
    EXPECT_EQ(nodes.MarkMatches(Named("Time"), everyReference, TreeOverlay::Warning), 1);
    EXPECT_EQ(nodes.MarkMatches(Named("Keys"), everyReference, TreeOverlay::Warning), 1);
    EXPECT_EQ(Named("Bank A").Overlay(), TreeOverlay::None);
    // Radio carries the mark because it is a collapsed node above the matches, and it lies outside
    // the Settings range being cleared.
    nodes.ClearOverlays(Named("Settings"));
    EXPECT_EQ(Named("Radio").Overlay(), TreeOverlay::Warning) << "clearing keeps outside the range";
    EXPECT_EQ(Named("Keys").Overlay(), TreeOverlay::None);
}

TEST(TreeBanks, ThePictureFollowsTheBankState)
{
    const struct {
        BankState state;
        int icon;
    } cases[] = {
        {{false, false, false}, 4}, {{false, false, true}, 5}, {{false, true, false}, 6},
        {{false, true, true}, 7},   {{true, true, false}, 8},  {{true, false, true}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(BankIcon(c.state), c.icon);
    }
}

TEST(TreeBanks, OneParseReadsTheBankOfAReference)
{
    const struct {
        const char* reference;
        std::optional<int> bank;
    } cases[] = {
        {"[St_ChBank]GI_Sheet_Mch,Bank 3", 3},   {"[St_ChBank]GI_Sheet_Mch,Bank3", 3},
        {"[St_ChBank]GI_Sheet_Mch,Bank  12 ", 12}, {"[St_ChBank]GI_Sheet_Mch,Bank\t4", 4},
        {"[St_Channels]GI_Sheet_Mch,Bank 3", {}}, {"[St_ChBank]GI_Sheet_Mch,Bank", {}},
        {"[St_ChBank]GI_Sheet_Mch,Bank x", {}},   {"[St_ChBank]GI_Sheet_Mch,Bank -1", {}},
        {"[St_ChBank]GI_Sheet_Mch,Bank 3a", {}},  {"[St_ChBank]GI_Sheet_Mch,bank 3", {}},
        {"St_ChBank]GI_Sheet_Mch,Bank 3", {}},    {"[St_ChBank]GI_Sheet_Mch", {}},
        {"[St_ChBank]GI_Sheet_Mch,Bank 99999999999", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(BankOfReference(c.reference), c.bank);
    }
}

TEST_F(TreeNodesTest, BankNodesTakeThePictureOfTheirBank)
{
    // Bank 3 has no channels, bank 0 has one.
    const auto stateOf = [](int bank) { return BankState{false, false, bank == 0}; };
    EXPECT_EQ(nodes.RefreshBankIcons(*nodes.First(), stateOf), 3);
    EXPECT_EQ(Named("Bank A").ImageIndex(), 4);
    EXPECT_EQ(Named("Bank B").ImageIndex(), 5);
    EXPECT_EQ(Named("Bank C").ImageIndex(), 5);
    EXPECT_EQ(Named("Time").ImageIndex(), 2) << "a node of another sheet keeps its picture";
    EXPECT_EQ(nodes.RefreshBankIcons(*nodes.First(), stateOf), 0) << "nothing changes a second time";
}

TEST_F(TreeNodesTest, RenamingTakesTheFirstNodeOfThatBankOnly)
{
    // Both "Bank0" and "Bank 0" parse as bank 0, and only the first of them in tree order, Bank B,
    // is renamed. Its reference is left as it was, and a bank that no node names gives null.
    const TreeNode* renamed = nodes.RenameBank(*nodes.First(), 0, "Main bank");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->Caption(), "Main bank");
    EXPECT_EQ(renamed->Cell().Param, "[St_ChBank]GI_Sheet_Mch,Bank0") << "\"Bank0\" names bank 0 as \"Bank 0\" does";
    EXPECT_EQ(Named("Bank C").Cell().Param, "[St_ChBank]GI_Sheet_Mch,Bank 0");
    EXPECT_EQ(nodes.RenameBank(*nodes.First(), 7, "None"), nullptr);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Radio", "Settings", "Time", "Keys", "Bank A", "Main bank",
                                                    "Bank C", "Maker", "Inner"}));
}

TEST_F(TreeNodesTest, RemovingFlaggedNodesTakesTheirSubtreesAndKeepsTheCells)
{
    // The reference to Inner's cell is taken before the removal, and it must still read "Inner"
    // afterwards.
    const cmcCellObj& innerCell = Named("Inner").Cell();
    // No node has flag 1, and only Maker has flag 0. Just Maker is returned, but Inner goes with
    // it. Inner's id follows Maker's, so Node(id + 1) finds it marked as removed. A second call
    // finds nothing further to take.
    EXPECT_TRUE(nodes.RemoveWithFlag(1).empty());
    const auto taken = nodes.RemoveWithFlag(0);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->Caption(), "Maker");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Radio", "Settings", "Time", "Keys", "Bank A", "Bank B", "Bank C"}));
    EXPECT_TRUE(nodes.Node(taken[0]->Id() + 1).IsRemoved());
    EXPECT_EQ(innerCell.Text(), "Inner") << "a cell handed out before stays readable";
    EXPECT_TRUE(nodes.RemoveWithFlag(0).empty());
}

TEST_F(TreeNodesTest, SheetReferencesAreTheNodesThatOpenASheetInTreeOrder)
{
    // The folder Settings has an empty Param and is left out, which leaves eight references.
    // Taking out Maker and Inner brings the count down to six.
    EXPECT_EQ(nodes.SheetReferences(),
              (std::vector<std::string>{"[St_Channels]GI_Sheet_ChList,", kTime, kKeys, "[St_ChBank]GI_Sheet_Mch,Bank 3",
                                        "[St_ChBank]GI_Sheet_Mch,Bank0", "[St_ChBank]GI_Sheet_Mch,Bank 0",
                                        "[St_Channels]GI_Sheet_Maker,", "[St_Channels]GI_Sheet_Inner,"}));
    nodes.RemoveWithFlag(0);
    EXPECT_EQ(nodes.SheetReferences().size(), 6u) << "a node taken out prints nothing";
}
