// The bank sheet and the reference chooser in the real main window: the tree opens the
// bank sheet with its channel rows and end row, and a reference cell's chooser lists only
// the entries in use.
#include "tests/support/BusLog.h"
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "platform/Installed.h"
#include "app/TForm1.h"
#include "foundation/indEnviron.h"
#include "app/cuiLanguage.h"
#include "sheets/iuiSh_ChBank.h"
#include "sheets/iuiSh_Mch.h"
#include "sheets/iuiSh_RefList.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiFlector.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

namespace {

using testing_support::ProgramHarness;

class ChannelSheetKindsWindowTest : public testing::Test {
protected:
    void OpenNode(const std::string& reference) { program.OpenNode(reference); }
    SheetView& View() { return program.ShownSheet(); }

    GridCoord CellOf(int32_t label, int32_t index) { return CellOf(View().Sheet(), label, index); }
    static GridCoord CellOf(cuiSheet& sheet, int32_t label, int32_t index)
    {
        return testing_support::FindCell(sheet, label, index).value_or(GridCoord{});
    }

    // Only `used` entries of list `kind` are in use in the current image.
    void UseOnly(int kind, std::initializer_list<int> used)
    {
        cmcEeprom& image = program.Controller().CurrentImage();
        const ListLayout& layout = *FindListLayout(kind);
        for (int n = 0; n < layout.entries; ++n)
            SetBit(image, layout.usedBitmap, n, true);
        for (const int n : used)
            SetBit(image, layout.usedBitmap, n, false);
    }

    // The chooser on screen; null when none is shown.
    cuiFlector* Chooser()
    {
        for (cuiFlector* shown : program.Form().findChildren<cuiFlector*>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }

    ProgramHarness program;
};

TEST_F(ChannelSheetKindsWindowTest, TheTreeOpensTheBankSheetWithItsChannelsAndEndRow)
{
    OpenNode("[St_ChBank]GI_Sheet_Mch_Bank,Bank 0");
    auto* bank = dynamic_cast<iuiSh_ChBank*>(&View().Sheet());
    ASSERT_NE(bank, nullptr) << "the bank reference makes a bank sheet";
    EXPECT_EQ(bank->Grid().RowCount(), 5 + 500 + 1);
    EXPECT_EQ(CellOf(CL_ChL_FreqR, 0).row, 5);
    EXPECT_EQ(CellOf(CL_ChL_FreqR, 499).row, 504);
    EXPECT_EQ(CellOf(CL_Mch_No, 500).row, 505);
    EXPECT_EQ(CellOf(CL_Mch_FreqR, 500).row, 505);
    EXPECT_EQ(bank->GetCellSlot(1, 505).Bits & kSlotMultiSelect, 0);
    EXPECT_NE(bank->GetCellSlot(1, 504).Bits & kSlotMultiSelect, 0);
    // Asked on the bus which bank is open, the bank sheet answers.
    const auto answers = EvManService::Current().Query(EV_QueryCurrentBank);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].V1, 0);
    EXPECT_EQ(answers[0].V2, 0);
    // It paints, and the cursor rests on a channel cell.
    const QPixmap shot = View().grab();
    EXPECT_FALSE(shot.isNull());
    if (const char* path = std::getenv("R5520_SHOT"))
        shot.save(path);
    EXPECT_GE(bank->Current().row, 5);
}

// The cells are told which bank they belong to: painting the channel list or the bank
// sheet puts no question on the bus.
TEST_F(ChannelSheetKindsWindowTest, PaintingTheChannelListOrTheBankSheetAsksTheBusNothing)
{
    for (const char* node : {"[St_Channels]GI_Sheet_ChannelList", "[St_ChBank]GI_Sheet_Mch_Bank,Bank 0"}) {
        SCOPED_TRACE(node);
        OpenNode(node);
        const testing_support::BusLog bus(EvManService::Current());
        EXPECT_FALSE(View().grab().isNull());
        EXPECT_EQ(bus.Queries(), 0);
    }
}

TEST_F(ChannelSheetKindsWindowTest, ANetworkChooserListsTheNetworksInUse)
{
    cmcEeprom& image = program.Controller().CurrentImage();
    UseOnly(kListNetwork, {2, 5});
    // Address 0 is in use, so its cells take keys.
    const ListLayout& addresses = *FindListLayout(kListAddress);
    SetBit(image, addresses.usedBitmap, 0, false);
    FillBytes(image, EntryAddress(addresses, 0) + AddressField::Name, 1, 'A');
    OpenNode("[St_Channels]GI_Sheet_AddressList");
    const GridCoord at = CellOf(CL_AddrL_Network, 0);
    ASSERT_GE(at.col, 0);
    View().Sheet().SetCurrentCell(at.col, at.row);
    QTest::keyClick(&View().Grid(), Qt::Key_Return);
    program.Settle();

    cuiFlector* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    auto* choices = dynamic_cast<iuiSh_RefList*>(&chooser->View().Sheet());
    ASSERT_NE(choices, nullptr) << "a reference cell's chooser is a reference list";
    EXPECT_EQ(choices->Listed(), (std::vector<int32_t>{2, 5}));
    const GridGeometry& grid = choices->Grid();
    ASSERT_EQ(grid.RowCount(), 4); // the header, "none" and the two networks
    EXPECT_EQ(choices->GetCell(0, 2).Index, 2);
    EXPECT_EQ(choices->GetCell(0, 3).Index, 5);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Escape);
    program.Settle();
}

// The language chooser is a sheet of the languages the language index lists; a choice
// still reaches the setting.
TEST_F(ChannelSheetKindsWindowTest, TheLanguageChooserListsTheLanguages)
{
    QAction* item = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
    ASSERT_NE(dialog, nullptr);
    SheetView& view = *dialog->View();
    const GridCoord at = CellOf(view.Sheet(), CL_Langage_Select, 0);
    ASSERT_GE(at.col, 0);
    view.Sheet().SetCurrentCell(at.col, at.row);
    QTest::keyClick(&view.Grid(), Qt::Key_Return);
    cuiFlector* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    auto* languages = dynamic_cast<iuiSh_Mch*>(&chooser->View().Sheet());
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->GetParam(), "Y");
    EXPECT_EQ(languages->Grid().RowCount(), 2);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Down);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Return);
    program.Settle();
    EXPECT_EQ(EnvironService::Current().Language, 1);
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    program.Settle();
}

} // namespace
