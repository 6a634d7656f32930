/*
 * Tests the recent-file list. AddFront puts a path first and Append puts it last, and each moves
 * an already listed path instead of copying it. The list holds at most kCapacity paths, ignores
 * empty ones and compares paths byte for byte. GetDisplayItem shortens a path to its file name
 * only when the file lies directly in the given folder.
 */
#include "foundation/cmcRecent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// Copies the list out in position order, so whole lists can be compared in one expectation.
Paths Items(const cmcRecent& recent)
{
    Paths items;
    for (int i = 0; i < recent.Count(); ++i)
        items.push_back(recent.Item(i));
    return items;
}

cmcRecent Appended(const Paths& paths)
{
    cmcRecent recent;
    for (const auto& path : paths)
        recent.Append(path);
    return recent;
}

std::string NumberedPath(int i)
{
    return "/data/radio" + std::to_string(i) + ".qcf";
}

} // namespace

TEST(cmcRecent, AddFrontPutsTheNewestFirstAndMovesAKnownPathThere)
{
    cmcRecent recent;
    recent.AddFront("/a.qcf");
    recent.AddFront("/b.qcf");
    recent.AddFront("/c.qcf");
    recent.AddFront("/a.qcf");
    EXPECT_EQ(Items(recent), (Paths{"/a.qcf", "/c.qcf", "/b.qcf"}));
}

TEST(cmcRecent, AppendAddsLastAndMovesAKnownPathToTheEnd)
{
    cmcRecent recent = Appended({"/a.qcf", "/b.qcf", "/a.qcf", "/c.qcf"});
    EXPECT_EQ(Items(recent), (Paths{"/b.qcf", "/a.qcf", "/c.qcf"}));
}

TEST(cmcRecent, RemoveItemRemovesOnlyThatPath)
{
    cmcRecent recent = Appended({"/a.qcf", "/b.qcf", "/c.qcf"});
    recent.RemoveItem("/b.qcf");
    recent.RemoveItem("/missing.qcf");
    EXPECT_EQ(Items(recent), (Paths{"/a.qcf", "/c.qcf"}));
    recent.Clear();
    EXPECT_EQ(recent.Count(), 0);
}

TEST(cmcRecent, AddFrontOnAFullListDropsTheOldest)
{
    cmcRecent recent;
    // Paths 0 to kCapacity+1 go in front in turn, so the two oldest, 0 and 1, fall off the end.
    // Position 0 then holds kCapacity+1 and the last position holds 2.
    for (int i = 0; i < cmcRecent::kCapacity + 2; ++i)
        recent.AddFront(NumberedPath(i));
    ASSERT_EQ(recent.Count(), cmcRecent::kCapacity);
    EXPECT_EQ(recent.Item(0), NumberedPath(cmcRecent::kCapacity + 1));
    EXPECT_EQ(recent.Item(cmcRecent::kCapacity - 1), NumberedPath(2));
}

TEST(cmcRecent, AppendOnAFullListKeepsTheListAsItWas)
{
    cmcRecent recent;
    for (int i = 0; i < cmcRecent::kCapacity; ++i)
        recent.Append(NumberedPath(i));
    const Paths before = Items(recent);
    // Unlike AddFront, Append on a full list drops the new path rather than an old one.
    recent.Append("/late.qcf");
    EXPECT_EQ(Items(recent), before);
}

TEST(cmcRecent, PathsDifferingInLetterCaseAreTwoFiles)
{
    cmcRecent recent = Appended({"/data/Radio.qcf", "/data/radio.qcf"});
    EXPECT_EQ(Items(recent), (Paths{"/data/Radio.qcf", "/data/radio.qcf"}));
}

TEST(cmcRecent, EmptyPathsAreNeverKept)
{
    cmcRecent recent = Appended({"/a.qcf", "", "/b.qcf", ""});
    recent.AddFront("");
    EXPECT_EQ(Items(recent), (Paths{"/a.qcf", "/b.qcf"}));
}

TEST(cmcRecent, PositionsOutsideTheListGiveEmptyTexts)
{
    cmcRecent recent = Appended({"/data/a.qcf"});
    // -1 is before the start, 1 is just past the only item, and kCapacity is past any full list.
    for (int i : {-1, 1, cmcRecent::kCapacity}) {
        EXPECT_EQ(recent.Item(i), "") << i;
        EXPECT_EQ(recent.GetDisplayItem(i, "/data"), "") << i;
    }
}

struct DisplayCase {
    const char* path;
    const char* folder;
    const char* shown;
};

class cmcRecentDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(cmcRecentDisplay, ShowsOnlyTheFileNameInsideTheGivenFolder)
{
    const DisplayCase& c = GetParam();
    cmcRecent recent = Appended({c.path});
    EXPECT_EQ(recent.GetDisplayItem(0, c.folder), c.shown);
}

// The folder may end in a slash or not. It must match in letter case and be the file's direct
// parent, and a bare prefix such as "/home/o" is not a folder. An empty folder leaves the path
// whole.
INSTANTIATE_TEST_SUITE_P(Folders, cmcRecentDisplay,
                         testing::Values(DisplayCase{"/home/op/radio.qcf", "/home/op", "radio.qcf"},
                                         DisplayCase{"/home/op/radio.qcf", "/home/op/", "radio.qcf"},
                                         DisplayCase{"/home/op/radio.qcf", "/home/OP", "/home/op/radio.qcf"},
                                         DisplayCase{"/home/op/radio.qcf", "/home", "/home/op/radio.qcf"},
                                         DisplayCase{"/home/op/sub/radio.qcf", "/home/op", "/home/op/sub/radio.qcf"},
                                         DisplayCase{"/home/op/radio.qcf", "/home/o", "/home/op/radio.qcf"},
                                         DisplayCase{"/radio.qcf", "/", "radio.qcf"},
                                         DisplayCase{"/radio.qcf", "", "/radio.qcf"}));
