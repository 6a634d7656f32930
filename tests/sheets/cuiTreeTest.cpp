// The category tree widget: its look, the delayed change hook, expanding, the marks
// over the pictures, the bank events, deleting nodes and the owner dropping the tree.
#include "foundation/EventObjects.h"
#include "sheets/widgets/iuiTree.h"

#include "image/ListLayout.h"
#include "image/datCh.h"
#include "tests/sheets/NumberedPictures.h"
#include "tests/sheets/TreeFixture.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FatalCatcher.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tree_tests;

namespace {

// Pictures() and PictureColour both take this count, so a colour sampled from an icon can be
// matched back to the picture index it came from.
constexpr int kTreePictures = 13;

// Gives the plain colour that the numbered picture at this index is painted in, so the pixel
// checks can tell which picture shows at a sampled point.
QColor PictureColour(int index) { return testing_support::NumberedPictureColour(index, kTreePictures); }

// Thirteen plain pictures in the tree's order.
QList<QIcon> Pictures() { return testing_support::NumberedPictures(kTreePictures); }

class TreeWidgetTest : public ::testing::Test {
protected:
    // The tree is built before the panel is shown, and the panel is shown last, so the items have
    // real geometry for the mouse clicks and visualItemRect below.
    TreeWidgetTest()
    {
        panel.resize(240, 320);
        tree = new iuiTree(&panel, table.Table(), kTreeName, pictures, host.model, host.bus);
        tree->resize(panel.size());
        tree->Build();
        panel.show();
    }

    // Walks the nodes in order and returns the first one with this caption; on a miss it records a
    // failure and returns the first node, so the test goes on with a valid reference.
    const TreeNode& Named(const std::string& caption) const
    {
        for (const TreeNode* node : tree->Nodes().InOrder())
            if (node->Caption() == caption)
                return *node;
        ADD_FAILURE() << "no node " << caption;
        return *tree->Nodes().First();
    }
    QTreeWidgetItem* Item(const std::string& caption) const { return tree->ItemOf(Named(caption)); }
    void Click(const std::string& caption)
    {
        QTreeWidgetItem* item = Item(caption);
        // visualItemRect gives an empty rect for an item scrolled out of view, so the item is
        // brought into view before its centre is clicked.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // What the item's picture shows at a point, at the tree's icon size.
    QRgb IconPixel(const std::string& caption, QPoint point) const
    {
        // Renders the icon at the size the tree draws it, so a mark painted over the picture shows
        // up in the sampled pixel.
        return Item(caption)->icon(0).pixmap(tree->iconSize()).toImage().pixel(point);
    }
    void PutChannel(int index)
    {
        // Loads the channel at this index of the channel list, gives it a frequency and a first
        // name character, and stores it, so its bank counts as having a channel.
        datCh record(host.model, &host.current);
        record.LoadAt(kListChannel, index);
        record.RxFreq = 7000000;
        record.Name.fill(0xFF);
        record.Name[0] = 'A'; // a channel in use has a name too
        record.Store();
    }

    testing_support::FatalCatcher fatal;
    testing_support::FakeCellHost host; // the scheduler, the bus and the lists
    TreeTable table;
    QList<QIcon> pictures = Pictures();
    QWidget panel;
    // Turns null once the tree is deleted, by the panel or by deleteLater, which the closing test
    // relies on.
    QPointer<iuiTree> tree; // owned by the panel
};

// The parameter of the Time node's cell, which MarkMatches looks for.
const std::string kTime = "[St_Channels]GI_Sheet_Time,";

} // namespace

TEST_F(TreeWidgetTest, BuildShowsTheNodesReadOnlyInTheDefaultCellsLook)
{
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Radio");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(Item("Settings")->isExpanded());
    EXPECT_EQ(Item("Time")->parent(), Item("Settings"));
    EXPECT_EQ(Item("Time")->icon(0).cacheKey(), pictures[2].cacheKey());
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(tree->font().pixelSize(), 13);
    const QPalette look = tree->palette();
    EXPECT_EQ(look.color(QPalette::Inactive, QPalette::Highlight), look.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(look.color(QPalette::Inactive, QPalette::HighlightedText),
              look.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_EQ(tree->GetSelectedCell(), nullptr);

    // A double-click would open a caption editor if any edit trigger were set.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Item("Bank A")).center());
    EXPECT_EQ(tree->findChildren<QLineEdit*>().size(), 0) << "no caption editor opens";
    EXPECT_EQ(Item("Bank A")->text(0), "Bank A");
}

TEST_F(TreeWidgetTest, AClickRunsTheChangeHookOnceAfterTheSelectionRests)
{
    std::vector<std::string> changes;
    tree->SetChangeDelay(300);
    tree->SetOnChange([&] { changes.push_back(tree->GetSelectedCell() ? tree->GetSelectedCell()->Param : "none"); });

    // Bank A is clicked at 0 ms and Radio at 200 ms, which restarts the 300 ms delay. At 499 ms
    // nothing has run, and at 500 ms the hook runs once with Radio's cell. The extra 2000 ms shows
    // it does not run again.
    Click("Bank A");
    host.scheduler.AdvanceBy(200);
    Click("Radio");
    host.scheduler.AdvanceBy(299);
    EXPECT_TRUE(changes.empty()) << "a new selection restarts the delay";
    host.scheduler.AdvanceBy(1);
    EXPECT_EQ(changes, std::vector<std::string>{"[St_Channels]GI_Sheet_ChList,"});
    host.scheduler.AdvanceBy(2000);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(TreeWidgetTest, WithoutADelayTheChangeHookRunsAtTheNextTick)
{
    int changes = 0;
    tree->SetOnChange([&] { ++changes; });
    // Even with no delay, selecting a node only schedules the hook, so it runs on the next
    // scheduler tick and not inside SelectNode.
    tree->SelectNode(&Named("Keys"));
    EXPECT_EQ(changes, 0);
    host.scheduler.AdvanceBy(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree->GetSelectedCell()->Param, "[St_Channels]GI_Sheet_Keys,");
}

TEST_F(TreeWidgetTest, ExpandingAndCollapsingRunTheHookWithTheModelUpToDate)
{
    std::vector<bool> seen;
    // The hook reads the node's own IsExpanded flag, so the recorded true and false show the node
    // was updated before the hook ran.
    tree->SetOnExpandCollapse([&] { seen.push_back(Named("Settings").IsExpanded()); });
    tree->expandItem(Item("Settings"));
    tree->collapseItem(Item("Settings"));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(TreeWidgetTest, AMarkIsDrawnOverThePictureOfTheMatchAndOfItsCollapsedFolder)
{
    // The corner point at (14, 14) must show the mark's picture, while the body point at (2, 2)
    // still shows the node's own picture. The collapsed Settings folder carries its child's mark,
    // and the open root does not.
    EXPECT_EQ(tree->MarkMatches(Named("Time"), {kTime}, TreeOverlay::Error), 1);
    const QPoint corner(14, 14), body(2, 2);
    for (const char* caption : {"Time", "Settings"}) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(IconPixel(caption, corner), PictureColour(cuiTree::kErrorImage).rgb());
        EXPECT_EQ(IconPixel(caption, body), PictureColour(Named(caption).ImageIndex()).rgb());
    }
    EXPECT_EQ(Item("Radio")->icon(0).cacheKey(), pictures[0].cacheKey()) << "the root is open: no mark";

    tree->ClearOverlays(*tree->Nodes().First());
    // Once Settings is open, only the Time leaf shows the warning, and the folder's icon is its
    // plain picture again.
    tree->expandItem(Item("Settings"));
    tree->MarkMatches(Named("Time"), {kTime}, TreeOverlay::Warning);
    EXPECT_EQ(IconPixel("Time", corner), PictureColour(cuiTree::kWarningImage).rgb());
    EXPECT_EQ(Item("Settings")->icon(0).cacheKey(), pictures[1].cacheKey());
}

TEST_F(TreeWidgetTest, BankEventsRepaintAndRenameTheBankNodes)
{
    // The failure messages give the banks: Bank A is bank 3, and Bank B and Bank C are both bank
    // 0.
    QTreeWidgetItem* bank3 = Item("Bank A");
    QTreeWidgetItem* firstBank0 = Item("Bank B");
    QTreeWidgetItem* secondBank0 = Item("Bank C");
    PutChannel(0);
    host.bus.Post(EV_RefreshTreeBanks);
    // The rename addressed to bank 0 reaches only the first of its two nodes, as the caption check
    // on Bank C shows.
    host.bus.PostWithText(EV_RenameBankNode, 0, 0, "Main bank");
    host.scheduler.AdvanceBy(20); // the bus delivers posts on its pump
    EXPECT_EQ(bank3->icon(0).cacheKey(), pictures[4].cacheKey()) << "bank 3 has no channels";
    EXPECT_EQ(firstBank0->icon(0).cacheKey(), pictures[5].cacheKey()) << "bank 0 has a channel";
    EXPECT_EQ(secondBank0->icon(0).cacheKey(), pictures[5].cacheKey());
    EXPECT_EQ(firstBank0->text(0), "Main bank");
    EXPECT_EQ(secondBank0->text(0), "Bank C");
}

TEST_F(TreeWidgetTest, DeletingFlaggedNodesDropsTheirItems)
{
    tree->SelectNode(&Named("Inner"));
    const cmcCellObj* held = tree->GetSelectedCell();
    // After the flagged nodes are removed, the root keeps 4 children and the selection moves off
    // the removed node. The held cell pointer must stay readable after its node is gone.
    tree->RemoveNodesWithFlag(0);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4);
    EXPECT_NE(tree->GetSelectedCell(), held);
    EXPECT_EQ(held->Text(), "Inner") << "the cell outlives its node";
    tree->ClearOverlays(*tree->Nodes().First()); // the items left are shown again
    EXPECT_EQ(Item("Keys")->text(0), "Keys");
}

// The owner holds the tree through a QPointer and deletes it later when asked; once it
// is gone nothing of it listens on the bus.
TEST_F(TreeWidgetTest, TheParentClosingHidesTheTreeAndItsOwnerDropsIt)
{
    int drops = 0;
    // The owner's hook runs once per close of its own panel; closing another widget must not hide
    // the tree.
    tree->SetOnParentClosing([&] {
        ++drops;
        tree->deleteLater();
    });
    QWidget other;
    SendObjectClosing(host.bus, &other);
    EXPECT_TRUE(tree->isVisible());
    SendObjectClosing(host.bus, &panel);
    ASSERT_FALSE(tree.isNull());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(drops, 1);

    // Runs the pending deleteLater right away. After that, a second close of the panel and a bank
    // refresh reach no tree, so drops stays at 1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
    SendObjectClosing(host.bus, &panel);
    host.bus.Send(EV_RefreshTreeBanks);
    EXPECT_EQ(drops, 1);
}

// Writes the tree as it shows, with a mark on a folder and one on an open leaf, for a
// look at it: build-test/tests/tree.png.
TEST_F(TreeWidgetTest, RendersToAPicture)
{
    tree->expandItem(Item("Maker"));
    tree->MarkMatches(Named("Time"), {kTime}, TreeOverlay::Warning);
    tree->MarkMatches(Named("Inner"), {"[St_Channels]GI_Sheet_Inner,"}, TreeOverlay::Error);
    tree->SelectNode(&Named("Bank B"));
    const QImage image = tree->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is written to the current working directory.
    EXPECT_TRUE(image.save(QDir::current().filePath("tree.png")));
}
