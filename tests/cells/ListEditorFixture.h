#pragma once
// Shared fixture of the list, tone and frequency editor tests: the editor fixture's cell
// and frame, with a main text table of small selection lists and tone texts, and the
// list cache the list cells read installed.
#include "tests/cells/EditorFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellPopups.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"

#include <clocale>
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

// The process locale set to one with a decimal comma (as Qt may set it) while alive.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)), set_(std::setlocale(LC_ALL, "de_DE.UTF-8"))
    {
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the system has no such locale.
    bool IsSet() const { return set_; }

private:
    std::string previous_;
    bool set_;
};

class ListEditorFixture : public editor_tests::EditorFixture {
protected:
    ListEditorFixture() : previousCache_(SetListCache(&cache)) {}
    ~ListEditorFixture() override { SetListCache(previousCache_); }

    // The choosers opened so far.
    const std::vector<ChooserRequest>& Choosers() const { return host.popups.choosers; }

    InstalledTextTable listTexts{kListTexts};
    cmcFCache cache;

private:
    cmcFCache* previousCache_;
};

} // namespace list_editor_tests
