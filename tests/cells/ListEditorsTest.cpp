// The list editors through the cell procedure: the text a value shows, stepping at both
// ends of a list and in its display order, typed values, the choosers they open and the
// chooser answers they take.
#include "tests/cells/ListEditorFixture.h"

#include "cells/ListEditors.h"
#include "foundation/CellIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editor_tests;
using namespace list_editor_tests;

namespace {

class ListEditorsTest : public ListEditorFixture {
protected:
    // The values Space (or Backspace) walks through from `start`.
    std::vector<int32_t> Walk(int32_t start, int32_t command, int steps)
    {
        std::vector<int32_t> values;
        // StoreValue sets the start before the first press, so a walk does not depend on where an
        // earlier walk stopped; the Backspace walk below starts from 30 even though the Space walk
        // ended on 10.
        StoreValue(start);
        for (int i = 0; i < steps; ++i) {
            Send(command);
            // The value is read after each Send, so the result holds the value left by every press
            // and never `start` itself, and its size is `steps`.
            values.push_back(StoredValue());
        }
        return values;
    }

    // Checks the single recorded request field by field; the defaults of `reference` and `param`,
    // false and empty, fit a plain list's chooser.
    void ExpectChooser(const char* listKey, int32_t listId, int32_t current, bool reference = false,
                       const char* param = "")
    {
        // ASSERT_EQ leaves only this helper on failure, so front() is never read from an empty
        // list. Requests from earlier rows also count, so callers that run several editors clear
        // host.popups.choosers first.
        ASSERT_EQ(Choosers().size(), 1u);
        const ChooserRequest& request = Choosers().front();
        EXPECT_EQ(request.listKey, listKey);
        EXPECT_EQ(request.listId, listId);
        EXPECT_EQ(request.current, current);
        EXPECT_EQ(request.reference, reference);
        EXPECT_EQ(request.param, param);
        // The opener is compared by address with the fixture's own cell.
        EXPECT_EQ(request.opener.Cell, &cell);
    }
};

// Each wrapper fixes the list arguments of one editor so it fits the three-argument signature that
// RunCases and BindValue take; the image test at the end reuses these wrappers.
bool List1OnOff(cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellList1(c, kOnOff, v, r); }

// Flex1 is the list id this editor's chooser carries, as GtexListKeys checks.
bool GtexCodes(cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellGtexList(c, kCodes, Flex1, v, r); }

// kRptA is the key of list A's chooser and kRptB that of list B, as NumberOrListChoosers checks.
bool NumberOrListOff(cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumberOrListOff(c, kRptA, kRptB, v, r); }

// Typed numbers of the nearest-item list: run once as they are and once with a decimal
// comma in the process locale.
const std::vector<ValueCase> kTypedCodes = {
    {"nearest item", 0, kShow, kTyped, "170", 2, "150", 0, 1},
    {"equally near: the first item", 0, kShow, kTyped, "175", 2, "150", 0, 1},
    {"above every item", 0, kShow, kTyped, "1000", 3, "200", 0, 1},
    {"a decimal", 0, kShow, kTyped, " 12.4 ", 4, "12.5", 0, 1},
    {"a negative number", 2, kShow, kTyped, "-5", 0, "OFF", 0, 1},
    {"OFF is 0", 2, kShow, kTyped, "off", 0, "OFF", 0, 1},
    {"OF is 0", 2, kShow, kTyped, "OF", 0, "OFF", 0, 1},
    {"O alone matches nothing", 2, kShow, kTyped, "O", 2, "150", 0, 0},
    {"O and another letter match nothing", 2, kShow, kTyped, "ON", 2, "150", 0, 0},
    {"no digit", 2, kShow, kTyped, "abc", 2, "150", 0, 0},
    {"empty", 2, kShow, kTyped, "", 2, "150", 0, 0},
    {"not beginning with a number", 2, kShow, kTyped, "x12", 2, "150", 0, 0},
};

} // namespace

// The ValueCase columns are: name, start value, command, kTyped for a typed text, the typed text,
// value afterwards, shown text, then 1 on rows that open the chooser or 2 on rows that open the
// in-place editor, and last 1 where the value changed.
TEST_F(ListEditorsTest, ListShowsStepsAndOpensItsChooser)
{
    // Stepping rows still show the start value's text ("Off" after 0 steps to 1), since a step
    // stores the new value without rewriting the text. A value outside the list shows "error", and
    // Space from it lands on the first item, 0.
    RunCases(List1OnOff, {
                             {"shows the text", 1, kShow, 0, "", 1, "On", 0, 0},
                             {"a value the list lacks", 7, kShow, 0, "", 7, "error", 0, 0},
                             {"Space steps on, shown as before", 0, kSpace, 0, "", 1, "Off", 0, 1},
                             {"Space wraps past the last", 1, kSpace, 0, "", 0, "On", 0, 1},
                             {"Backspace wraps before the first", 0, kBack, 0, "", 1, "Off", 0, 1},
                             {"Space from a missing value: the first", 7, kSpace, 0, "", 0, "error", 0, 1},
                             {"Enter opens the chooser", 1, kEnter, 0, "", 1, "On", 1, 0},
                             {"a character key does nothing", 1, 'x', 0, "", 1, "On", 0, 0},
                             {"a typed text does nothing", 1, kShow, kTyped, "Off", 1, "On", 0, 0},
                         });
    // Only the Enter row opens a chooser, and its request is still recorded after the later rows.
    // So exactly one request is expected, opened on the stored value 1 with list id Flex0.
    ExpectChooser(kOnOff, Flex0, 1);
}

TEST_F(ListEditorsTest, StepsRunDownTheColumns)
{
    // kColumns is stepped in its display order, not by value. From 30, Space runs 10, 20, 60, 40,
    // 50, 30, and the seventh press wraps back to 10.
    BindValue([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellList1(c, kColumns, v, r); });
    EXPECT_EQ(Walk(30, kSpace, 7), (std::vector<int32_t>{10, 20, 60, 40, 50, 30, 10}));
    // Backspace walks the same order backwards: from 30 it goes to 50, then 40, then 60.
    EXPECT_EQ(Walk(30, kBack, 3), (std::vector<int32_t>{50, 40, 60}));
}

TEST_F(ListEditorsTest, List4ReadsTheMarkItems)
{
    // The mark items of kColumns, such as 7 and 8, are apart from its list-1 values, so 30, valid
    // for EditCellList1 above, shows "error" here.
    RunCases([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellList4(c, kColumns, v, r); },
             {
                 {"shows a mark item", 8, kShow, 0, "", 8, "eight", 0, 0},
                 {"a list-1 value is not a mark item", 30, kShow, 0, "", 30, "error", 0, 0},
                 {"Space steps among the marks", 7, kSpace, 0, "", 8, "seven", 0, 1},
             });
}

TEST_F(ListEditorsTest, ListTakesOnlyItsOwnChoosersAnswer)
{
    BindValue(List1OnOff);
    StoreValue(1);
    // A FlexMark answer is not this editor's chooser, so the value stays 1; only the Flex0 answer
    // below stores its 0.
    Answer answer = Choose(FlexMark, 0);
    EXPECT_EQ(answer.changed, 0);
    EXPECT_EQ(StoredValue(), 1);
    answer = Choose(Flex0, 0);
    EXPECT_EQ(answer.changed, 1);
    EXPECT_EQ(StoredValue(), 0);
}

TEST_F(ListEditorsTest, AnAnswerIsNeverTakenAsTheKeyThatOpenedTheChooser)
{
    BindValue(List1OnOff);
    StoreValue(1);
    // Enter is the command while the answer arrives, yet the answer is taken and no second chooser
    // is requested.
    Answer answer = Choose(Flex0, 0, kEnter);
    EXPECT_EQ(answer.changed, 1);
    EXPECT_EQ(answer.request, CellAnswer::None);
    EXPECT_EQ(StoredValue(), 0);
    answer = Choose(FlexMark, 1, kEnter); // another chooser's answer
    EXPECT_EQ(answer.changed, 0);
    EXPECT_EQ(answer.request, CellAnswer::None);
    // Neither answer, taken or refused, fell back to Enter's own action, so no request was
    // recorded.
    EXPECT_TRUE(Choosers().empty());
}

TEST_F(ListEditorsTest, ReferenceListsOpenTheReferenceChooser)
{
    const struct {
        const char* name;
        ValueEditor edit;
        int32_t listId;
        const char* param;
    } kinds[] = {
        {"17", [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellIndList17(c, kOnOff, v, r); }, FlexRefCh,
         ""},
        {"18", [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellIndList18(c, kOnOff, v, r); }, FlexRefChW,
         ""},
        {"with an extra text",
         [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
             return EditCellIndListEx(c, kOnOff, Flex_Language_ChNo, v, v, "Y", r);
         },
         Flex_Language_ChNo, "Y"},
    };
    // Each reference editor runs the same three rows: it writes no text, ignores Space, and opens
    // its chooser on Enter.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Cleared for each kind, so ExpectChooser's single-request check sees only this kind's
        // request.
        host.popups.choosers.clear();
        RunCases(kind.edit, {
                                {"writes no text", 3, kShow, 0, "", 3, "", 0, 0},
                                {"Space does nothing", 3, kSpace, 0, "", 3, "", 0, 0},
                                {"Enter opens the chooser", 3, kEnter, 0, "", 3, "", 1, 0},
                            });
        // The request is flagged as a reference chooser and carries the kind's own list id and
        // extra text.
        ExpectChooser(kOnOff, kind.listId, 3, true, kind.param);
        // An answer from Flex0, the plain list's chooser, is refused. Only the kind's own list id
        // is taken, and its 9 is stored as it stands.
        EXPECT_EQ(Choose(Flex0, 9).changed, 0);
        EXPECT_EQ(Choose(kind.listId, 9).changed, 1);
        EXPECT_EQ(StoredValue(), 9);
    }
}

TEST_F(ListEditorsTest, GtexListTakesTheNearestItem)
{
    // A typed number takes the nearest item. 170 gives 150 (value 2). 175 lies equally near 150
    // and 200 and takes 150, the item listed first. 1000 takes 200. "OF" and "off" give 0, while
    // "O" alone or with another letter is no match and leaves the value.
    RunCases(GtexCodes, kTypedCodes);
}

TEST_F(ListEditorsTest, GtexListReadsNumbersWithoutTheProcessLocale)
{
    // kTypedCodes is run again under a decimal-comma locale: " 12.4 " must still read as 12.4 and
    // land on the item "12.5".
    DecimalCommaLocale locale;
    // Where the system lacks that locale the test is skipped rather than run under the default
    // one.
    if (!locale.IsSet())
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    RunCases(GtexCodes, kTypedCodes);
}

TEST_F(ListEditorsTest, GtexListKeys)
{
    // A digit or an o opens the in-place editor with that character as its text. Space from 0
    // lands on 3, the next item in display order.
    RunCases(GtexCodes, {
                            {"a digit opens the editor", 2, '5', 0, "", 2, "5", 2, 0},
                            {"o opens the editor", 2, 'o', 0, "", 2, "o", 2, 0},
                            {"another letter does nothing", 2, 'x', 0, "", 2, "150", 0, 0},
                            {"Space steps down the columns", 0, kSpace, 0, "", 3, "OFF", 0, 1},
                            {"Enter opens the chooser", 2, kEnter, 0, "", 2, "150", 1, 0},
                        });
    // The chooser is keyed kCodes with list id Flex1, both passed in by GtexCodes.
    ExpectChooser(kCodes, Flex1, 2);
}

TEST_F(ListEditorsTest, NumberOrList)
{
    // Numbers run from 1 to 99, 255 is the item "OFF", and 0 is neither. Typed text keeps only its
    // digits ("x-1y2" gives 12) and clamps to 99, even for digits past 32 bits. A number steps as
    // if it stood at the item for numbers, which Space and Backspace skip: 42 and 255 both step on
    // to 200, and 200 and 42 both step back to 255.
    RunCases(NumberOrListOff, {
                                  {"a number", 42, kShow, 0, "", 42, "42", 0, 0},
                                  {"the lowest number", 1, kShow, 0, "", 1, "1", 0, 0},
                                  {"the highest number", 99, kShow, 0, "", 99, "99", 0, 0},
                                  {"an item", 255, kShow, 0, "", 255, "OFF", 0, 0},
                                  {"neither", 0, kShow, 0, "", 0, "error", 0, 0},
                                  {"typed in range", 42, kShow, kTyped, "7", 7, "7", 0, 1},
                                  {"typed above", 42, kShow, kTyped, "150", 99, "99", 0, 1},
                                  {"typed far above", 42, kShow, kTyped, "123456789012", 99, "99", 0, 1},
                                  {"only the digits count", 42, kShow, kTyped, "x-1y2", 12, "12", 0, 1},
                                  {"typed 0: off", 42, kShow, kTyped, "0", 0, "error", 0, 1},
                                  {"typed off word", 42, kShow, kTyped, "Off", 0, "error", 0, 1},
                                  {"no digit", 42, kShow, kTyped, "abc", 42, "42", 0, 0},
                                  {"Space leaves the numbers", 42, kSpace, 0, "", 200, "42", 0, 1},
                                  {"Space passes over the number item", 255, kSpace, 0, "", 200, "OFF", 0, 1},
                                  {"Backspace passes over it", 200, kBack, 0, "", 255, "Auto", 0, 1},
                                  {"Backspace from a number", 42, kBack, 0, "", 255, "42", 0, 1},
                                  {"a digit opens the editor", 42, '7', 0, "", 42, "7", 2, 0},
                                  {"a point opens the editor", 42, '.', 0, "", 42, ".", 2, 0},
                                  {"o opens the editor", 42, 'O', 0, "", 42, "O", 2, 0},
                                  {"another letter does nothing", 42, 'x', 0, "", 42, "42", 0, 0},
                                  {"Enter on a number", 42, kEnter, 0, "", 42, "42", 1, 0},
                              });
    // A number's chooser opens on the item that stands for numbers.
    ExpectChooser(kRptA, Flex0, 1);
}

TEST_F(ListEditorsTest, NumberOrListWithoutTheOffWord)
{
    // The false argument drops the off word. Typed 0 then clamps up to 1, the lowest number, and
    // "off" has no digit, so the value stays.
    RunCases([](cmcCellCapsule& c, int32_t& v,
                CellAnswer& r) { return EditCellNumberOrList(c, kRptA, kRptB, Flex0, Flex1, v, false, r); },
             {
                 {"typed 0 is the lowest number", 42, kShow, kTyped, "0", 1, "1", 0, 1},
                 {"typed off has no digit", 42, kShow, kTyped, "off", 42, "42", 0, 0},
             });
}

TEST_F(ListEditorsTest, NumberOrListChoosers)
{
    BindValue(NumberOrListOff);
    // Picking the number item of list A stores 1 only when the value was an item; from a number it
    // keeps the number. Either way list B's chooser is requested, opened on the value then held (1
    // or 42). Another chooser's answer changes nothing.
    const struct {
        const char* name;
        int32_t before;
        int32_t listId;
        int32_t chosen;
        int32_t after;
        int changed;
        bool opensListB;
    } cases[] = {
        {"an item of list A", 42, Flex0, 255, 255, 1, false},
        {"the number item from an item", 255, Flex0, 1, 1, 1, true},
        {"the number item keeps a number", 42, Flex0, 1, 42, 0, true},
        {"a number from list B", 255, Flex1, 20, 20, 1, false},
        {"another chooser", 42, FlexMark, 200, 42, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single-request and empty checks see only this case's
        // requests.
        host.popups.choosers.clear();
        StoreValue(c.before);
        const Answer answer = Choose(c.listId, c.chosen, kEnter);
        EXPECT_EQ(StoredValue(), c.after);
        EXPECT_EQ(answer.changed, c.changed);
        EXPECT_EQ(answer.request, c.opensListB ? CellAnswer::Popup : CellAnswer::None);
        if (!c.opensListB) {
            EXPECT_TRUE(Choosers().empty());
            continue;
        }
        // List B opens on `after`, the value just stored or kept.
        ExpectChooser(kRptB, Flex1, c.after);
        // List B answers for the cell itself.
        EXPECT_EQ(Choosers().front().opener.OwnerCapsule, nullptr);
        EXPECT_EQ(Choosers().front().opener.EditMode, CellEditMode::None);
    }
}

TEST_F(ListEditorsTest, ShowingLeavesTheImageAsItWas)
{
    // Every editor is shown with values inside and outside its list and number range, -1 and
    // 0x7FFFFFFF among them. A show must report no change and leave every byte of the image as it
    // was.
    const struct {
        const char* name;
        ValueEditor edit;
    } editors[] = {
        {"list", List1OnOff},
        {"mark list", [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellList4(c, kColumns, v, r); }},
        {"reference list", [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellIndList18(c, kOnOff, v, r); }},
        {"nearest-item list", GtexCodes},
        {"number or list", NumberOrListOff},
    };
    // Values inside and outside the lists and the number range.
    for (const auto& editor : editors) {
        BindValue(editor.edit);
        for (const int32_t value : {0, 1, 42, 255, -1, 0x7FFFFFFF}) {
            SCOPED_TRACE(std::string(editor.name) + " " + std::to_string(value));
            StoreValue(value);
            const std::vector<uint8_t> before(host.current.Bytes().begin(), host.current.Bytes().end());
            const Answer answer = Send(kShow);
            EXPECT_EQ(answer.changed, 0);
            EXPECT_TRUE(std::ranges::equal(host.current.Bytes(), before));
        }
    }
    // Checked once after every editor and value: no show posted an event, asked for a recheck or
    // requested a chooser.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(host.recheckCount, 0);
    EXPECT_TRUE(Choosers().empty());
}
