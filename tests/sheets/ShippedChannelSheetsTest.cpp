// The bank sheet and the reference choosers as the shipped overlays define them: they
// build in every language, show their rows, and paint without a fault.
#include "sheets/iuiSh_ChBank.h"
#include "sheets/iuiSh_RefList.h"

#include "cells/CellCases.h"
#include "cells/CellVocabulary.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "tests/sheets/InteractionFixture.h"
#include "tests/support/RecordingPainter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

namespace {

// Fixture that loads a shipped overlay per language, registers all cell cases, and installs a list
// cache and a fatal-error catcher; made keeps the last built sheet alive until the next language
// is opened or the test ends.
class ShippedChannelSheets : public testing_support::InteractionFixture {
protected:
    ShippedChannelSheets() { RegisterAllCellCases(host.cases); }

    void OpenLanguage(const char* file)
    {
        // Teardown runs in order: the sheet built from the old texts goes first, then their
        // installation, and only then are the texts themselves replaced.
        made.reset();
        installed.reset();
        shipped = std::make_unique<cmcGTex>();
        shipped->Open((std::filesystem::path(R5520_DATA_DIR) / file).string());
        installed = std::make_unique<GTexService::Scoped>(*shipped);
    }

    // The texts the cell procedure gives every cell of the sheet, with their places,
    // that must never show: "error", and "*Yet*" outside the cells still to come.
    std::vector<std::string> Faults(cuiSheet& sheet)
    {
        // Each labelled cell runs its procedure quietly against a recording painter, with the
        // sheet's opener capsule as its owner, and any text that must not show is reported with
        // its label name and place.
        std::vector<std::string> faults;
        testing_support::RecordingPainter painter;
        for (int row = 0; row < sheet.Grid().RowCount(); ++row) {
            for (int col = 0; col < sheet.Grid().ColCount(); ++col) {
                cmcCellObj& cell = sheet.GetCell(col, row);
                if (cell.Label == kLabelNone)
                    continue;
                cmcCellCapsule capsule;
                capsule.Cell = &cell;
                capsule.Canvas = &painter;
                capsule.OwnerCapsule = sheet.OpenerCapsule();
                indActiveCell::Proc(capsule, CellNotify::Quiet);
                const CellLabelGroup group = CellLabelGroupOf(cell.Label);
                // "*Yet*" is allowed only for cells in the bank channel and signalling groups.
                const bool toCome = group == CellLabelGroup::BankChannel || group == CellLabelGroup::Signalling;
                if (capsule.DisplayText == "error" ||
                    (capsule.DisplayText.find("*Yet*") != std::string::npos && !toCome))
                    faults.push_back(std::string(CellLabelName(cell.Label)) + " at " + std::to_string(col) + "," +
                                     std::to_string(row) + ": " + capsule.DisplayText);
            }
        }
        return faults;
    }

    ~ShippedChannelSheets() override
    {
        made.reset();
        installed.reset();
    }

    testing_support::FatalCatcher fatal;
    cmcFCache lists;
    // lists is declared first, so it is built before this installs it and is removed only after
    // the installation ends.
    ListCacheService::Scoped listsInstalled{lists};
    std::unique_ptr<cmcGTex> shipped;
    std::unique_ptr<GTexService::Scoped> installed;
    std::unique_ptr<cuiSheet> made;
};

TEST_F(ShippedChannelSheets, TheBankSheetShowsFiveHundredChannelsAndItsEndRow)
{
    for (const char* file : {"KTR5520_ENG.OVL", "KTR5520_DEU.OVL"}) {
        SCOPED_TRACE(file);
        OpenLanguage(file);
        const SheetContext shippedContext{*shipped, *environ, measurer};
        auto bank = std::make_unique<iuiSh_ChBank>(shippedContext, *shipped, "GI_Sheet_Mch_Bank");
        bank->SetParam("Bank 0");
        bank->Build();
        // Five fixed rows, 500 channel rows and one end row give 506.
        ASSERT_EQ(bank->Grid().RowCount(), 5 + 500 + 1);
        EXPECT_EQ(bank->Grid().FixedRows(), 5);
        EXPECT_EQ(bank->FirstSelectableRow(), 5);
        EXPECT_EQ(bank->GetCell(1, 5).Label, CL_ChL_FreqR);
        // Channel rows start at row 5, so row 504 holds index 504 - 5 = 499, the last channel.
        EXPECT_EQ(bank->GetCell(1, 504).Index, 499);
        EXPECT_EQ(bank->GetCell(0, 505).Label, CL_Mch_No);
        EXPECT_EQ(bank->GetCell(1, 505).Label, CL_Mch_FreqR);
        EXPECT_EQ(bank->GetCell(1, 505).Category, CT_Mch);
        EXPECT_FALSE(bank->GetTitle().empty());
        // The client size and Show come before Faults, so the cells are checked in a sheet that
        // has been shown.
        bank->Grid().SetClientSize(400, 300);
        bank->Show(display, host.bus);
        EXPECT_THAT(Faults(*bank), testing::IsEmpty());
        // The bank is kept alive until the next OpenLanguage call, which destroys it before its
        // texts.
        made = std::move(bank);
    }
}

TEST_F(ShippedChannelSheets, EveryReferenceChooserBuildsFromItsOpener)
{
    // Networks 0 and 3, message 1, phone links 2 and 29, ALE network id 5 in use;
    // address 0 and phone link 0 in network 3, whose channels are 10 and 20.
    cmcEeprom& image = host.current;
    // Every entry's bit is set first, then the bits of the listed entries are cleared; the comment
    // above calls those entries in use, so here a clear bit marks an entry in use.
    const auto useOnly = [&](int kind, std::initializer_list<int> used) {
        const ListLayout& layout = *FindListLayout(kind);
        for (int n = 0; n < layout.entries; ++n)
            SetBit(image, layout.usedBitmap, n, true);
        for (const int n : used)
            SetBit(image, layout.usedBitmap, n, false);
    };
    useOnly(kListNetwork, {0, 3});
    useOnly(kListMessage, {1});
    useOnly(kListPhoneLink, {2, 29});
    useOnly(kListAleNetId, {5});
    // One byte of value 3 at the network reference of address entry 0 ties that address, and the
    // next line's phone link, to network 3.
    FillBytes(image, EntryAddress(*FindListLayout(kListAddress), 0) + AddressField::NetRef, 1, 3);
    FillBytes(image, EntryAddress(*FindListLayout(kListPhoneLink), 0) + PhoneLinkField::NetRef, 1, 3);
    // Channels 10 and 20 are made members of network 3, which is what both channel choosers below
    // list.
    SetNetworkMember(image, 3, 10, true);
    SetNetworkMember(image, 3, 20, true);

    const struct {
        const char* key;
        int32_t opener;
        std::vector<int32_t> listed;
    } cases[] = {
        {"GI_Sheet_Sel_ChannelList", CL_AddrL_Channel, {10, 20}},
        {"GI_Sheet_Sel_ChannelList", CL_PhoneLinkL_Channel, {10, 20}},
        {"GI_Sheet_Sel_NetworkList", CL_AddrL_Network, {0, 3}},
        {"GI_Sheet_Sel_NetworkList_All", CL_ProfileL_Network, {0, 3}},
        {"GI_Sheet_Sel_PhoneList", CL_AddrL_PhoneLink, {2, 29}},
        {"GI_Sheet_Sel_MessageList", CL_AddrL_Msg, {1}},
        {"GI_Sheet_Sel_NetId", CL_Ale_SelfId_NetId, {5}},
    };
    for (const char* file : {"KTR5520_ENG.OVL", "KTR5520_DEU.OVL"}) {
        OpenLanguage(file);
        const SheetContext shippedContext{*shipped, *environ, measurer};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file) + " " + c.key);
            cmcCellObj openerCell;
            openerCell.Label = c.opener;
            cmcCellCapsule opener;
            opener.Cell = &openerCell;
            // The opener capsule's cell label decides which entries the chooser lists.
            auto chooser = std::make_unique<iuiSh_RefList>(shippedContext, *shipped, c.key, &opener, host.model);
            chooser->SetPopupSheet(true);
            chooser->Build();
            // The header, the "none" row, one row per entry.
            ASSERT_EQ(chooser->Grid().RowCount(), 2 + static_cast<int>(c.listed.size()));
            for (size_t k = 0; k < c.listed.size(); ++k)
                EXPECT_EQ(chooser->GetCell(0, 2 + static_cast<int>(k)).Index, c.listed[k]);
            EXPECT_THAT(Faults(*chooser), testing::IsEmpty());
        }
    }
}

} // namespace
