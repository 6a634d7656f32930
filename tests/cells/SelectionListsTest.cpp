// Reading the selection lists: items in line order, the bounds the number-or-list cells
// use, and the prefix match of the tone texts.
#include "tests/cells/ListEditorFixture.h"

#include "cells/SelectionLists.h"
#include "foundation/CellIds.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

using namespace list_editor_tests;

namespace {

class SelectionListsTest : public ::testing::Test {
protected:
    // Built with each fixture, the table gives the readers below the lists in kListTexts.
    InstalledTextTable texts{kListTexts};
};

} // namespace

TEST_F(SelectionListsTest, ItemsComeInLineOrderWithTheirTexts)
{
    // Items keep the order of their lines, not of their values, so 30 comes before 10 under Flex0.
    // A key that has no FlexMark items reads as an empty list.
    EXPECT_EQ(ReadSelectionList(kColumns, Flex0),
              (std::vector<SelectionListItem>{{30, "a"}, {60, "d"}, {10, "b"}, {40, "e"}, {20, "c"}, {50, "f"}}));
    EXPECT_EQ(ReadSelectionList(kColumns, FlexMark), (std::vector<SelectionListItem>{{7, "seven"}, {8, "eight"}}));
    EXPECT_TRUE(ReadSelectionList(kOnOff, FlexMark).empty());
}

TEST_F(SelectionListsTest, Bounds)
{
    const struct {
        const char* key;
        int32_t listId;
        int32_t lower;
        int32_t upper;
    } cases[] = {
        {kRptA, Flex0, 1, 255},
        {kRptB, Flex1, 5, 99}, // the largest value stands in the middle of its line
        {kColumns, Flex0, 30, 60},
        {kOnOff, FlexMark, 0, 0}, // no items
    };
    // A list with no items gives 0 for both bounds.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "#" + std::to_string(c.listId));
        EXPECT_EQ(GtexListLowerBound(c.key, c.listId), c.lower);
        EXPECT_EQ(GtexListUpperBound(c.key, c.listId), c.upper);
    }
}

TEST_F(SelectionListsTest, PrefixMatchOfTheToneTexts)
{
    const struct {
        const char* typed;
        int matches;
        int first;
    } cases[] = {
        {"67", 1, 1},       {" 67.0 ", 1, 1}, {"6", 3, 0},    {"1", 3, 4},   {"10", 2, 4},
        {"150.0", 1, 6},    {"150.05", 0, 0}, {"7", 1, 3},    {"", 0, 0},    {"  ", 0, 0},
        {"abc", 0, 0},      {"062", 0, 0},
    };
    // The count is of items whose text begins with the typed text, with surrounding blanks
    // ignored, so " 67.0 " matches like "67". `first` is the index of the first match and becomes
    // 0 when nothing matches, as for blank input or "062".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        int first = -1;
        EXPECT_EQ(GtexListMatchPrefix("GI_AppItem_Ctcss", c.typed, first), c.matches);
        EXPECT_EQ(first, c.first);
    }
}

TEST_F(SelectionListsTest, ThePrefixIsComparedInUpperCase)
{
    // "o" matches both "Off" and "on", the first at index 0, and "AU" matches only "Auto", at
    // index 2.
    InstalledTextTable words({"#GI_AppItem_Words", "Off,on,Auto", "#", "#End_Of_Ovl"});
    int first = -1;
    EXPECT_EQ(GtexListMatchPrefix("GI_AppItem_Words", "o", first), 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(GtexListMatchPrefix("GI_AppItem_Words", "AU", first), 1);
    EXPECT_EQ(first, 2);
}

TEST_F(SelectionListsTest, ListCellsNeedAnInstalledCache)
{
    // This fixture installs no cache, so Find gives null and Current must report fatal with a
    // message naming the list cache.
    ASSERT_EQ(ListCacheService::Find(), nullptr);
    EXPECT_FATAL(ListCacheService::Current(), "list cache");
}
