#include "foundation/cmcRecent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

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
    return "/data/radio" + std::to_string(i) + ".icf";
}

} // namespace

TEST(cmcRecent, AddFrontPutsTheNewestFirstAndMovesAKnownPathThere)
{
    cmcRecent recent;
    recent.AddFront("/a.icf");
    recent.AddFront("/b.icf");
    recent.AddFront("/c.icf");
    recent.AddFront("/a.icf");
    EXPECT_EQ(Items(recent), (Paths{"/a.icf", "/c.icf", "/b.icf"}));
}

TEST(cmcRecent, AppendAddsLastAndMovesAKnownPathToTheEnd)
{
    cmcRecent recent = Appended({"/a.icf", "/b.icf", "/a.icf", "/c.icf"});
    EXPECT_EQ(Items(recent), (Paths{"/b.icf", "/a.icf", "/c.icf"}));
}

TEST(cmcRecent, RemoveItemRemovesOnlyThatPath)
{
    cmcRecent recent = Appended({"/a.icf", "/b.icf", "/c.icf"});
    recent.RemoveItem("/b.icf");
    recent.RemoveItem("/missing.icf");
    EXPECT_EQ(Items(recent), (Paths{"/a.icf", "/c.icf"}));
    recent.Clear();
    EXPECT_EQ(recent.Count(), 0);
}

TEST(cmcRecent, AddFrontOnAFullListDropsTheOldest)
{
    cmcRecent recent;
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
    recent.Append("/late.icf");
    EXPECT_EQ(Items(recent), before);
}

TEST(cmcRecent, PathsDifferingInLetterCaseAreTwoFiles)
{
    cmcRecent recent = Appended({"/data/Radio.icf", "/data/radio.icf"});
    EXPECT_EQ(Items(recent), (Paths{"/data/Radio.icf", "/data/radio.icf"}));
}

TEST(cmcRecent, EmptyPathsAreNeverKept)
{
    cmcRecent recent = Appended({"/a.icf", "", "/b.icf", ""});
    recent.AddFront("");
    EXPECT_EQ(Items(recent), (Paths{"/a.icf", "/b.icf"}));
}

TEST(cmcRecent, PositionsOutsideTheListGiveEmptyTexts)
{
    cmcRecent recent = Appended({"/data/a.icf"});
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

INSTANTIATE_TEST_SUITE_P(Folders, cmcRecentDisplay,
                         testing::Values(DisplayCase{"/home/op/radio.icf", "/home/op", "radio.icf"},
                                         DisplayCase{"/home/op/radio.icf", "/home/op/", "radio.icf"},
                                         DisplayCase{"/home/op/radio.icf", "/home/OP", "/home/op/radio.icf"},
                                         DisplayCase{"/home/op/radio.icf", "/home", "/home/op/radio.icf"},
                                         DisplayCase{"/home/op/sub/radio.icf", "/home/op", "/home/op/sub/radio.icf"},
                                         DisplayCase{"/home/op/radio.icf", "/home/o", "/home/op/radio.icf"},
                                         DisplayCase{"/radio.icf", "/", "radio.icf"},
                                         DisplayCase{"/radio.icf", "", "/radio.icf"}));
