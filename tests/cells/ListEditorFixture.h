#pragma once
// Shared fixture of the list, tone and frequency editor tests: the editor fixture's cell
// and frame, with a main text table of small selection lists and tone texts, the list
// cache the list cells read installed, and the tables of cases on a receive/transmit pair.
#include "tests/cells/EditorFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellPopups.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"

#include <string>
#include <vector>

namespace list_editor_tests {

// Lists in the form the overlay ships them: a key's "_Cells" lines, items stating their
// label, other cells in between that are no items.
inline const std::vector<std::string> kListTexts = {
    "#GI_Sys_AppTitle", "R5520 Test", "#GI_Botttom_EditRestrected", "Not editable here",
    // Two items, and a cell that is no item.
    "#GI_Sheet_Sel_Test_OnOff_Cells", "{(%Flex0[0])}Off|{(%Flex0[1])}On|{}note", "#",
    // Display order runs down the columns: 30 10 20, then 60 40 50; the marks are list 4.
    "#GI_Sheet_Sel_Test_Columns_Cells", "{(%Flex0[30])}a|{(%Flex0[60])}d|{(%FlexMark[7])}seven",
    "{(%Flex0[10])}b|{(%Flex0[40])}e|{(%FlexMark[8])}eight", "{(%Flex0[20])}c|{(%Flex0[50])}f", "#",
    // Typed numbers pick the nearest item (list 2).
    "#GI_Sheet_Sel_Test_Codes_Cells", "{(%Flex1[0])}OFF|{(%Flex1[1])}100|{(%Flex1[2])}150",
    "{(%Flex1[3])}200|{(%Flex1[4])}12.5", "#",
    // Number or list: list A's first item (1) stands for a number; list B's largest value
    // (99) is not the first of its line.
    "#GI_Sheet_Sel_Test_RptA_Cells", "{(%Flex0[1])}Number|{(%Flex0[200])}Auto|{(%Flex0[255])}OFF", "#",
    "#GI_Sheet_Sel_Test_RptB_Cells", "{(%Flex1[5])}5|{(%Flex1[99])}99|{(%Flex1[20])}20", "#",
    // The tones: items 0..6 over two lines.
    "#GI_AppItem_Ctcss", "62.5,67.0,69.3,71.9", "100.0,103.5,150.0", "#",
    "#GI_Sheet_Sel_Mch_CTone_Cells", "{(%Flex0[0])}62.5|{(%Flex0[3])}71.9|{(%Flex0[6])}150.0",
    "{(%Flex0[1])}67.0|{(%Flex0[4])}100.0|{(%Flex0[52])}OFF", "{(%Flex0[2])}69.3|{(%Flex0[5])}103.5|{(%FlexDtcs)}DCS",
    "#", "#End_Of_Ovl"};

inline constexpr const char* kOnOff = "GI_Sheet_Sel_Test_OnOff";
inline constexpr const char* kColumns = "GI_Sheet_Sel_Test_Columns";
inline constexpr const char* kCodes = "GI_Sheet_Sel_Test_Codes";
inline constexpr const char* kRptA = "GI_Sheet_Sel_Test_RptA";
inline constexpr const char* kRptB = "GI_Sheet_Sel_Test_RptB";
inline constexpr const char* kToneList = "GI_Sheet_Sel_Mch_CTone";

// The receive and the transmit cell of a channel's pair of values.
inline constexpr bool kRx = true;
inline constexpr bool kTx = false;

// One event on the receive or the transmit cell of a pair: both values before and after
// it, what the cell shows and how it is aligned, the editor request and the editor's answer.
template <typename Value>
struct RxTxCase {
    const char* name;
    bool rx; // the receive cell, else the transmit cell
    Value rxBefore;
    Value txBefore;
    int32_t command;
    int32_t editMode;
    const char* typed;
    Value rxAfter;
    Value txAfter;
    const char* shown;
    int alignment;
    int request;
    int changed;
};

// What a case's cell answered, what its editor returned, and both values afterwards.
template <typename Value>
struct RxTxOutcome {
    editor_tests::Answer answer;
    int changed;
    Value rx;
    Value tx;
};

class ListEditorFixture : public editor_tests::EditorFixture {
protected:

    // Runs each case through `run`, which puts the case's values in place, sends its event
    // to its cell and returns the outcome.
    template <typename Value>
    void RunRxTxCases(const std::vector<RxTxCase<Value>>& cases, const auto& run)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const RxTxOutcome<Value> outcome = run(c);
            EXPECT_EQ(outcome.rx, c.rxAfter);
            EXPECT_EQ(outcome.tx, c.txAfter);
            EXPECT_EQ(outcome.answer.shown, c.shown);
            EXPECT_EQ(outcome.answer.alignment, c.alignment);
            EXPECT_EQ(outcome.answer.request, static_cast<CellAnswer>(c.request));
            EXPECT_EQ(outcome.changed, c.changed);
        }
    }

    // The choosers opened so far.
    const std::vector<ChooserRequest>& Choosers() const { return host.popups.choosers; }

    InstalledTextTable listTexts{kListTexts};
    cmcFCache cache;
    ListCacheService::Scoped installedCache_{cache};
};

} // namespace list_editor_tests
