// The controller's side of the menu and tool-bar commands: the answers the items' states
// read, the sheet commands of the font-size items, the list-file commands' refusal of a
// list without files, and the commands still to come, which do nothing and ask nothing.
#include "cells/CellCommands.h"
#include "cells/cmcCellCapsule.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "sheets/MenuItems.h"
#include "sheets/StoredColumnWidths.h"
#include "tests/app/MainFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using testing_support::MainFixture;

class ControllerCellCommands : public MainFixture {
protected:
    ControllerCellCommands() { BuildWindow(); }

    CellCommands& Commands() { return main; }
};

// Until printing exists, its items run and change nothing: no box, no dialog, no document change.
TEST_F(ControllerCellCommands, TheCommandsStillToComeDoNothingAndAskNothing)
{
    const std::vector<std::function<void(CellCommands&)>> commands = {
        [](CellCommands& c) { c.PrintCurrentSheet(); },
        [](CellCommands& c) { c.PrintAllSheets(); },
    };
    cmcEeprom before;
    before.Assign(main.CurrentImage());
    for (const auto& command : commands)
        command(Commands());
    Settle();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(prompter.files.empty());
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_FALSE(main.Document().RefreshModified());
    EXPECT_TRUE(main.Document().IsUntitled());
}

// A list kind without a CSV file (4 is no record list) is refused with its box before
// any dialog opens, and the document stays as it was.
TEST_F(ControllerCellCommands, TheListFileCommandsRefuseAListWithoutFiles)
{
    cmcEeprom before;
    before.Assign(main.CurrentImage());
    Commands().ImportCsvDialog(4);
    Commands().ExportCsvDialog(4);
    Settle();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    for (const auto& box : prompter.boxes)
        EXPECT_NE(box.text.find(texts.GetText("GI_Mess_ImportErr_ChType")), std::string::npos) << box.text;
    EXPECT_TRUE(prompter.files.empty());
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_FALSE(main.Document().RefreshModified());
}

TEST_F(ControllerCellCommands, TheOpenSheetsCategoryAndTheDocumentFolderAreAnswered)
{
    ASSERT_NE(view.shown, nullptr);
    EXPECT_EQ(Commands().OpenSheetCategory(), view.shown->DefaultCell().Category);
    EXPECT_NE(Commands().OpenSheetCategory(), kCategoryNone) << "the channel list's cells have a category";
    EXPECT_EQ(Commands().DocumentFolder(), main.Document().Directory());

    Commands().RememberAndCloseSheet();
    EXPECT_EQ(view.shown, nullptr) << "the sheet is closed";
    EXPECT_EQ(Commands().OpenSheetCategory(), kCategoryNone);
    Settle();
    ASSERT_NE(view.shown, nullptr) << "the idle task opens it again";
}

// A new font size: the sheet closes and comes back with its columns fitted afresh, the
// stored widths forgotten. Closing it alone keeps them.
TEST_F(ControllerCellCommands, AFontChangeForgetsTheStoredColumnWidths)
{
    StoredColumnWidths messages(*settings, "MessageList");
    messages.Write(1, 613, 0);
    Commands().RememberAndCloseSheet();
    Settle();
    EXPECT_EQ(messages.Read(1, 0), 613);

    Commands().RequestSheetRebuild();
    Commands().RememberAndCloseSheet();
    Settle();
    ASSERT_NE(view.shown, nullptr);
    EXPECT_EQ(messages.Read(1, 0), std::nullopt);

    messages.Write(1, 613, 0);
    Commands().RememberAndCloseSheet();
    Settle();
    EXPECT_EQ(messages.Read(1, 0), 613) << "the request holds for one build";
}

// Before any identify the information block is zeros, and the serial number the pop-up
// copies comes from it: not a number.
TEST_F(ControllerCellCommands, TheInformationBlockStartsEmpty)
{
    const auto block = Commands().RadioInformation();
    EXPECT_EQ(block.size(), static_cast<size_t>(radio_info::kSize));
    EXPECT_TRUE(std::ranges::all_of(block, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(main.SerialNumberField(), std::string(radio_info::kSerialLength, '\0'));
}

} // namespace

namespace {

// The shipped main menu over the controller's own case table, as the window shows it.
class ShippedMainMenu : public ControllerCellCommands {
protected:
    ShippedMainMenu() { menu.Build(); }

    const MenuItem& Item(int32_t label, int32_t index = 0)
    {
        const MenuItem* found = nullptr;
        Visit(menu.Root(), [&](const MenuItem& item) {
            if (!found && item.Cell()->Label == label && item.Cell()->Index == index)
                found = &item;
        });
        EXPECT_NE(found, nullptr) << "label " << label << "[" << index << "]";
        return found ? *found : menu.Root();
    }
    static void Visit(const MenuItem& parent, const std::function<void(const MenuItem&)>& visit)
    {
        for (const auto& child : parent.Children()) {
            if (child->Cell() && !child->IsSeparator())
                visit(*child);
            Visit(*child, visit);
        }
    }

    MenuItems menu{&view, texts, "GI_Menu_Main", bus};
};

// Every item's cell has a case (or shows nothing on purpose): none shows the frame's
// placeholder, which would mean a click that does nothing.
TEST_F(ShippedMainMenu, EveryItemHasACase)
{
    int items = 0;
    Visit(menu.Root(), [&](const MenuItem& item) {
        if (item.Cell()->Label == kLabelNone)
            return;
        ++items;
        cmcCellObj cell;
        cell.Assign(*item.Cell());
        cmcCellCapsule capsule;
        capsule.Cell = &cell;
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        EXPECT_EQ(capsule.DisplayText.find("*Yet*"), std::string::npos) << item.Caption();
    });
    EXPECT_GT(items, 40);
}

// The port items follow the settings both ways at each refresh; the channel list (the
// first sheet) allows import and export.
TEST_F(ShippedMainMenu, TheRefreshedStatesFollowTheSettingsAndTheSheet)
{
    settings->UseNetwork = 0;
    settings->ComPort = 1;
    menu.RefreshStates();
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 1).State().ticked);
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 2).State().ticked);
    EXPECT_TRUE(Item(CL_Menu_File_Import).State().enabled);
    EXPECT_TRUE(Item(CL_Menu_File_Export).State().enabled);

    menu.Click(Item(CL_Menu_Port_Com, 2));
    Settle();
    EXPECT_EQ(settings->ComPort, 2);
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 1).State().ticked);
    EXPECT_TRUE(Item(CL_Menu_Port_Com, 2).State().ticked);

    settings->UseNetwork = 1;
    menu.RefreshStates();
    EXPECT_FALSE(Item(CL_Menu_Port_Com, 2).State().ticked);
    EXPECT_TRUE(Item(CL_Menu_Tcpip_Address).State().ticked);

    main.RememberAndCloseSheet(); // no sheet open
    menu.RefreshStates();
    EXPECT_FALSE(Item(CL_Menu_File_Import).State().enabled);
    EXPECT_FALSE(Item(CL_Menu_File_Print_Current).State().enabled);
}

// Opening the Edit menu while the sheet offers no entry brings the "No item" stand-in,
// once however often it opens.
TEST_F(ShippedMainMenu, TheEmptyEditMenuGetsItsStandInOnce)
{
    view.editMenuEntries = 0;
    for (int opened = 0; opened < 2; ++opened) {
        menu.Click(Item(CL_Menu_Edit_Top));
        Settle();
    }
    const MenuItem& edit = Item(CL_Menu_Edit_Top);
    ASSERT_EQ(edit.Children().size(), 1u);
    EXPECT_EQ(edit.Children().front()->Cell()->Label, CL_PMenu_NoItem);
}

} // namespace
