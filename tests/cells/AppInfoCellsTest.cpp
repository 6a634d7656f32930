/*
 * Tests the cells that show the radio's information block, the language list, the program revision
 * and the A/D status answers. The fixture registers the app-info cases in the host's case table.
 * It installs two text tables: one holds the model names and a help file, the other the language
 * list. It also keeps settings in a scoped environment that each test can change. Each test writes
 * bytes or settings and then reads a cell's text through Show, which runs one cell quietly and
 * returns what it displayed.
 */
#include "cells/AppInfoCells.h"

#include "cells/CellEditor.h"
#include "cells/CellPopups.h"
#include "image/RadioInfo.h"
#include "tests/cells/CellFrameFixture.h"
#include "tests/cells/InstalledTextTable.h"
#include "tests/support/ScopedEnviron.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;

class AppInfoCellsTest : public CellFrameFixture {
protected:
    AppInfoCellsTest()
    {
        // Without this registration no label below has a case, and every Show would return the
        // frame's default text instead of the cell's value.
        RegisterAppInfoCells(host.cases);
        // The language section ends at the lone "#", so "not a language" in the next section is
        // never a language; index 2 therefore shows "" in the tests. Each entry is a name and a
        // file separated by a tab, and only the name is shown.
        base.SetTable({"#GI_Sys_Language", "English\tKTR5520_ENG.OVL", "Deutsch\tKTR5520_GER.OVL", "#",
                       "#GI_Other", "not a language", "#End_Of_Ovl"});
    }

    // Builds a fresh cell of the given label and index, sends one command and returns the
    // resulting display text. The default command only shows the cell.
    std::string Show(int32_t label, int32_t index = 0, int32_t command = kCommandShow)
    {
        SetCell(CT_Null, label, index);
        capsule.Command = command;
        capsule.EditMode = CellEditMode::None;
        // Seeding "stale" makes a cell that never writes its text fail every check, even the ones
        // expecting "".
        capsule.DisplayText = "stale";
        Run(CellNotify::Quiet);
        return capsule.DisplayText;
    }
    // Copies the text with no terminator, so the bytes after it keep their earlier value, which is
    // zero in a fresh block.
    void PutText(int offset, const char* text)
    {
        std::memcpy(host.commands.radioInformation.data() + offset, text, std::strlen(text));
    }

    // The model names are indexed from 0: Export, Australia, Type 2, "Export, basic", Other model.
    // The last one, at index 4, is also what any larger number shows.
    InstalledTextTable mainTexts{{"#GI_AppInd_Model", "Export", "Australia", "Type 2", "Export, basic", "Other model",
                                  "#GI_Sys_MyHelpFile", "help/r5520.html", "#End_Of_Ovl"}};
    cmcGTex base;
    BaseGTexService::Scoped baseInstalled{base};
    testing_support::ScopedEnviron settings;
};

// The model byte's low four bits pick the name; any number above the last name shows
// the last one.
TEST_F(AppInfoCellsTest, TheModelNameFollowsTheModelBytesLowBits)
{
    struct Row {
        uint8_t modelByte;
        const char* shown;
    };
    // With the low four bits taken: 0x13 gives 3, "Export, basic"; 0xF2 gives 2, "Type 2"; 0x0F
    // gives 15, past index 4, so the last name shows.
    for (const Row row : {Row{0x00, "Export"}, Row{0x01, "Australia"}, Row{0x13, "Export, basic"},
                          Row{0x04, "Other model"}, Row{0x0F, "Other model"}, Row{0xF2, "Type 2"}}) {
        SCOPED_TRACE(row.modelByte);
        host.commands.radioInformation[radio_info::kModelOffset] = row.modelByte;
        EXPECT_EQ(Show(CL_CloneInfo_Model), row.shown);
    }
}

TEST_F(AppInfoCellsTest, TheRevisionsAndCommentShowAndNoKeyEditsThem)
{
    PutText(radio_info::kRevisionOffset, "1.02");
    PutText(radio_info::kRevisionFrontOffset, "2.10");
    // The trailing blank of "0.9 " and of the comment is trimmed when shown.
    PutText(radio_info::kRevisionDspOffset, "0.9 ");
    PutText(radio_info::kCommentOffset, "Base station 7  ");
    // A copy of the whole block, compared at the end, proves that no key sent below wrote to it.
    const auto before = host.commands.radioInformation;
    struct Row {
        int32_t label;
        const char* shown;
    };
    for (const Row row : {Row{CL_CloneInfo_Revision, "1.02"}, Row{CL_CloneInfo_Revision_Front, "2.10"},
                          Row{CL_CloneInfo_Revision_DSP, "0.9"}, Row{CL_CloneInfo_Comment1, "Base station 7"}}) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Show(row.label), row.shown);
        for (const int32_t key : {int32_t{kCommandEnter}, int32_t{kCommandSpace}, int32_t{'x'}}) {
            EXPECT_EQ(Show(row.label, 0, key), row.shown);
            EXPECT_TRUE(host.popups.choosers.empty());
        }
    }
    EXPECT_EQ(host.commands.radioInformation, before);
}

// Before any identify the block is zeros: variant 0, blank texts and one blank for the
// serial number.
TEST_F(AppInfoCellsTest, AnEmptyBlockShowsBlanks)
{
    EXPECT_EQ(Show(CL_CloneInfo_Model), "Export");
    EXPECT_EQ(Show(CL_CloneInfo_Revision), "");
    EXPECT_EQ(Show(CL_CloneInfo_Comment1), "");
    // An all-zero block still gives a single blank for the serial number, while the other texts
    // are empty.
    EXPECT_EQ(Show(CL_CloneInfo_Esn), " ");
    EXPECT_EQ(Show(CL_CloneInfo_OverVolt), "");
    EXPECT_EQ(Show(CL_CloneInfo_Dummy), "");
}

TEST_F(AppInfoCellsTest, TheSerialNumberShowsAsThePopupCopiesIt)
{
    struct Row {
        const char* field;
        const char* shown;
    };
    // An all-F field shows dashes, and a field holding non-hex characters shows one blank, as an
    // empty block does.
    for (const Row row : {Row{"0001020300BC614E", "0312345678"}, Row{"FFFFFFFFFFFFFFFF", "---------"},
                          Row{"00010203XXBC614E", " "}}) {
        SCOPED_TRACE(row.field);
        host.serialNumberField = row.field;
        EXPECT_EQ(Show(CL_CloneInfo_Esn), row.shown);
    }
}

TEST_F(AppInfoCellsTest, LanguageNamesOutsideTheListShowNothing)
{
    EXPECT_EQ(Show(CL_Language_Text, 0), "English");
    EXPECT_EQ(Show(CL_Language_Text, 1), "Deutsch");
    EXPECT_EQ(Show(CL_Language_Text, 2), "");
    EXPECT_EQ(Show(CL_Language_Text, -1), "");
    // Only language 1 lies inside the two-entry list; 2 is past its end and -3 is negative, so
    // both show "".
    for (const int32_t language : {1, 2, -3}) {
        settings->Language = language;
        EXPECT_EQ(Show(CL_Langage_Select), language == 1 ? "Deutsch" : "");
    }
}

// Enter opens the language chooser on the language in use; its answer (a chosen row's
// Flex_Language_ChNo cell) becomes the language.
TEST_F(AppInfoCellsTest, TheLanguageChoiceIsStored)
{
    settings->Language = 0;
    // Enter only opens the chooser. The check on Language below shows that opening it stores
    // nothing.
    Show(CL_Langage_Select, 0, kCommandEnter);
    ASSERT_EQ(host.popups.choosers.size(), 1u);
    const ChooserRequest& request = host.popups.choosers.front();
    EXPECT_EQ(request.listKey, "GI_Sheet_Sel_Language");
    EXPECT_EQ(request.listId, Flex_Language_ChNo);
    EXPECT_EQ(request.param, "Y");
    EXPECT_EQ(settings->Language, 0);

    cmcCellObj chosen;
    chosen.Label = Flex_Language_ChNo;
    chosen.Index = 1;
    cmcCellCapsule answer;
    answer.Cell = &chosen;
    SetCell(CT_Null, CL_Langage_Select);
    capsule.Command = kCommandShow;
    // A chooser's answer arrives as EditMode Answer, with the owner capsule pointing at the chosen
    // row's cell. That cell's index, 1 here, becomes the language.
    capsule.EditMode = CellEditMode::Answer;
    capsule.OwnerCapsule = &answer;
    Run(CellNotify::Quiet);
    EXPECT_EQ(settings->Language, 1);
    EXPECT_EQ(capsule.DisplayText, "Deutsch");
}

TEST_F(AppInfoCellsTest, TheRevisionIsNamed)
{
    settings->Revision = "1.4.0";
    EXPECT_EQ(Show(CL_AppInfo_Revision), "Revision 1.4.0");
    settings->Revision.clear();
    // With an empty revision the prefix and its trailing space remain.
    EXPECT_EQ(Show(CL_AppInfo_Revision), "Revision ");
}

// The A/D window's value cells show the status read's answers in decimal, first to last
// item, and dashes for an item the radio left unanswered or before any read; no key
// changes what they show.
TEST_F(AppInfoCellsTest, TheAdValueCellsShowTheStatusAnswersOrDashes)
{
    const int32_t labels[] = {CL_Adjust_AUTO01, CL_Adjust_AUTO02, CL_Adjust_AUTO09, CL_Adjust_AUTO17};
    for (const int32_t label : labels)
        EXPECT_EQ(Show(label), "----") << label;
    // The status read returns 17 items. Items left as nullopt stand for items the radio did not
    // answer, so AUTO09, index 8, still shows dashes.
    host.adValues.assign(17, std::nullopt);
    host.adValues[0] = 0;
    host.adValues[1] = 0x1234;
    host.adValues[16] = 65535;
    EXPECT_EQ(Show(CL_Adjust_AUTO01), "0");
    // 0x1234 is shown in decimal as 4660.
    EXPECT_EQ(Show(CL_Adjust_AUTO02), "4660");
    EXPECT_EQ(Show(CL_Adjust_AUTO09), "----");
    EXPECT_EQ(Show(CL_Adjust_AUTO17), "65535");
    // Neither Enter nor a digit changes the shown value, since these cells take no key.
    EXPECT_EQ(Show(CL_Adjust_AUTO02, 0, kCommandEnter), "4660");
    EXPECT_EQ(Show(CL_Adjust_AUTO02, 0, '7'), "4660");
}

} // namespace
