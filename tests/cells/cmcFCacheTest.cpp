/*
 * Tests the cache that turns a keyed text table into value lists, one per key and label. A list is
 * built from the cells of one table section the first time GetText or Load asks for it. After
 * that, FindText answers lookups without building anything, and StepValue walks the values in
 * display order. The fixture installs the table before the cache exists and catches fatal reports,
 * so duplicate loads and missing keys can be checked as expected failures.
 */
#include "foundation/CellIds.h"
#include "cells/cmcFCache.h"
#include "tests/cells/InstalledTextTable.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flex0 items are the lists; the other cells of the rows are not.
const std::vector<std::string> kLists = {
    "#GI_Sheet_Sel_OnOff_Cells",
    R"({(%Flex0[0]:Off)}|{(%Flex0[1]:On)})",
    "#GI_Sheet_Sel_Power_Cells",
    "{(%Flex0[2])}High|{(%FlexMark[2]:Mark)}",
    "{(%Flex0[0])}Low|{(%Flex0[1]:Middle)}Mid",
    "#GI_Sheet_Sel_Columns_Cells", // display order: 30 10 20 down column 0, then 60 40 50
    "{(%Flex0[30]:a)}|{(%Flex0[60]:d)}",
    "{(%Flex0[10]:b)}|{(%Flex0[40]:e)}",
    "{(%Flex0[20]:c)}|{(%Flex0[50]:f)}",
    "#GI_Sheet_Sel_Twice_Cells",
    "{(%Flex0[5]:first)}|{(%Flex0[5]:second)}|{(%Flex0[4]:four)}",
    "#GI_Sheet_Sel_Empty_Cells",
    "{(%FlexMark[1]:other)}",
    "#GI_Sheet_Sel_Escapes_Cells",
    R"({(%Flex0[7]:\(@ch0\))}|{(%Flex0[8])}  shown\_ )",
    "#",
    "#End_Of_Ovl",
};

// Members are constructed in declaration order, so the text table is installed and the fatal
// catcher armed before the cache is created.
class FCacheTest : public ::testing::Test {
protected:
    // Chains StepValue calls: each result becomes the start of the next step. Walking stops after
    // count steps or at the first refused step, so a short vector shows where StepValue gave up.
    std::vector<int32_t> Walk(std::string_view key, int32_t start, int step, int count)
    {
        std::vector<int32_t> values;
        int32_t value = start;
        // The same variable is both the input and the output of StepValue, and the value is pushed
        // only when the call returns true.
        for (int i = 0; i < count && cache.StepValue(key, Flex0, value, step, value); ++i)
            values.push_back(value);
        return values;
    }

    InstalledTextTable texts{kLists};
    testing_support::FatalCatcher fatal;
    cmcFCache cache;
};

} // namespace

TEST_F(FCacheTest, TextsOfValues)
{
    // Each case names the list by key and label, the value looked up and the text GetText must
    // return.
    const struct {
        const char* key;
        int32_t label;
        int32_t value;
        const char* text;
    } cases[] = {
        {"GI_Sheet_Sel_OnOff", Flex0, 0, "Off"},
        {"GI_Sheet_Sel_OnOff", Flex0, 1, "On"},
        {"GI_Sheet_Sel_OnOff", Flex0, 2, "error"},
        {"GI_Sheet_Sel_OnOff", Flex0, -1, "error"},
        {"GI_Sheet_Sel_Power", Flex0, 2, "High"},     // no parameter: the display text
        {"GI_Sheet_Sel_Power", Flex0, 1, "Middle"},   // the parameter before the display text
        {"GI_Sheet_Sel_Power", FlexMark, 2, "Mark"},  // another label, another list
        {"GI_Sheet_Sel_Power", FlexMark, 0, "error"},
        {"GI_Sheet_Sel_Twice", Flex0, 5, "first"},    // the first of equal values wins
        {"GI_Sheet_Sel_Empty", Flex0, 1, "error"},
        {"GI_Sheet_Sel_Escapes", Flex0, 7, "(@ch0)"}, // a parameter is no number escape
        {"GI_Sheet_Sel_Escapes", Flex0, 8, "shown "},
    };
    // One failing case does not hide the others, and the trace names the key and value that
    // failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // For the Escapes row, the expected text shows the leading blanks gone and the escaped
        // underscore kept as a single space.
        EXPECT_EQ(cache.GetText(c.key, c.label, c.value), c.text);
    }
}

TEST_F(FCacheTest, AListIsBuiltAtItsFirstUseOnly)
{
    std::string text = "untouched";
    // FindText never builds a list: on an unbuilt list it returns false and leaves the output
    // string as it was.
    EXPECT_FALSE(cache.FindText("GI_Sheet_Sel_OnOff", Flex0, 1, text));
    EXPECT_EQ(text, "untouched");
    // GetText builds the OnOff list for Flex0 as a side effect, which the following FindText calls
    // rely on.
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_OnOff", Flex0, 1), "On");
    EXPECT_TRUE(cache.FindText("GI_Sheet_Sel_OnOff", Flex0, 1, text));
    EXPECT_EQ(text, "On");
    // Once a list is built, an unknown value is still found and yields the error text rather than
    // false.
    EXPECT_TRUE(cache.FindText("GI_Sheet_Sel_OnOff", Flex0, 9, text));
    EXPECT_EQ(text, "error");
    EXPECT_FALSE(cache.FindText("GI_Sheet_Sel_OnOff", FlexMark, 1, text)) << "each label has its own list";
    // A second Load of a list that is already built goes to the fatal handler.
    EXPECT_FATAL(cache.Load("GI_Sheet_Sel_OnOff", Flex0), "Overlapped Hash2 table.");
}

TEST_F(FCacheTest, ClearDropsTheLists)
{
    cache.GetText("GI_Sheet_Sel_OnOff", Flex0, 0);
    // Clear drops every built list, so both lookups below see an unbuilt list again.
    cache.Clear();
    std::string text;
    EXPECT_FALSE(cache.FindText("GI_Sheet_Sel_OnOff", Flex0, 0, text));
    int32_t value = 0;
    // Stepping needs a built list, so it fails here too.
    EXPECT_FALSE(cache.StepValue("GI_Sheet_Sel_OnOff", Flex0, 0, 1, value));
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_OnOff", Flex0, 0), "Off") << "built again after the clear";
}

TEST_F(FCacheTest, StepsRunDownEachColumnAndWrapAtBothEnds)
{
    // StepValue does not build lists, so the list must be loaded before walking.
    cache.Load("GI_Sheet_Sel_Columns", Flex0);
    EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 10, +1, 6), (std::vector<int32_t>{20, 60, 40, 50, 30, 10}));
    EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 10, -1, 6), (std::vector<int32_t>{30, 50, 40, 60, 20, 10}));
    // From 10 at position 1 in the order 30 10 20 60 40 50, four steps forward land on position 5,
    // which holds 50.
    EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 10, +4, 1), (std::vector<int32_t>{50}));
    // From 40 at position 4, four steps give position 8. The expected result is the first value,
    // 30, rather than a modulo wrap, which would give 20.
    EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 40, +4, 1), (std::vector<int32_t>{30})) << "past the last: the first";
    EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 40, -5, 1), (std::vector<int32_t>{50})) << "before the first: the last";
    // A value that is not in the list restarts at the first entry, whichever way the step goes.
    for (const int step : {+1, -1})
        EXPECT_EQ(Walk("GI_Sheet_Sel_Columns", 35, step, 1), (std::vector<int32_t>{30})) << "unknown value: the first";
}

TEST_F(FCacheTest, StepsNeedABuiltListWithEntries)
{
    int32_t value = 77;
    // This list has not been loaded, so the step is refused.
    EXPECT_FALSE(cache.StepValue("GI_Sheet_Sel_OnOff", Flex0, 0, 1, value));
    cache.Load("GI_Sheet_Sel_Empty", Flex0);
    // The Empty section holds only a FlexMark item, so its Flex0 list has no entries. The step
    // fails and the output value stays 77.
    EXPECT_FALSE(cache.StepValue("GI_Sheet_Sel_Empty", Flex0, 0, 1, value));
    EXPECT_EQ(value, 77);
    cache.Load("GI_Sheet_Sel_OnOff", Flex0);
    // With two entries, each step forward wraps: 0 goes to 1, and 1 goes back to 0.
    EXPECT_EQ(Walk("GI_Sheet_Sel_OnOff", 0, +1, 3), (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(FCacheTest, AMissingCellsKeyIsFatal)
{
    // The report names the looked-up key with its _Cells suffix, the form the table sections use.
    EXPECT_FATAL(cache.GetText("GI_Sheet_Sel_Nothing", Flex0, 0), "GI_Sheet_Sel_Nothing_Cells");
}
