/*
 * Tests the reference chooser sheet. Each test writes list state into the host image and builds a
 * chooser definition with a header, a "none" row and one loop row. It then opens the chooser
 * through Opened, which ties the sheet to an opener cell whose label and index pick the referenced
 * list and entry. ChoiceRows reads back the indexes of the rows the loop produced. The cases check
 * which entries became rows, what an index past them reads as, and how a cell text too long for
 * its cell is drawn.
 */
#include "sheets/iuiSh_RefList.h"

#include "foundation/CellIds.h"
#include "image/ImageFields.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "tests/sheets/InteractionFixture.h"
#include "tests/support/RecordingPainter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>

using testing_support::PaintOp;
using testing_support::RecordingPainter;
using testing_support::SheetDefinition;

namespace {

// A chooser as the overlays write one: a header, the "none" choice, and the loop of
// listed entries under `directive`.
SheetDefinition Chooser(const std::string& directive, int32_t none = 255)
{
    SheetDefinition d;
    d.style = "(FixedRows=1)";
    d.basicCell = "{WH(%CT_Null.)<(Color=clWindow)}";
    // The built rows are row 0 for the header, row 1 for "none" (index `none`, 255 unless given),
    // then one row per listed entry from row 2 on. The directive line and LoopTo add no rows of
    // their own, as the 2 + rows count in the tests shows.
    d.cells = {
        "{(%CT_Null.Flex0)}No.|{(%CT_Null.Flex0)}Name",
        "{(%FlexRefCh[" + std::to_string(none) + "])S}|{(%Flex0)T}None",
        ":(" + directive + ")",
        "{(%FlexRefCh[@ch0])S>}|{(%CL_Ref_Net_Name[@ch0])TW}",
        ":(LoopTo)",
    };
    return d;
}

class RefListSheet : public testing_support::InteractionFixture {
protected:
    // The previous sheet is dropped before its table is replaced, because the sheet refers to that
    // table. The opener's label and index choose what is listed; an index of 2 on an address cell
    // means address 2.
    iuiSh_RefList& Opened(int32_t label, int32_t index, const SheetDefinition& definition)
    {
        // A table takes its lines once: every chooser gets its own.
        made.reset();
        definitionTable = std::make_unique<cmcGTex>();
        definitionTable->SetTable(definition.Lines("R"));
        openerCell.Label = label;
        openerCell.Index = index;
        cmcCellCapsule opener;
        opener.Cell = &openerCell;
        made = std::make_unique<iuiSh_RefList>(context, *definitionTable, "R", &opener, host.model);
        made->SetPopupSheet(true);
        made->Build();
        return *made;
    }

    // The indexes the choice rows after the "none" row address.
    std::vector<int32_t> ChoiceRows() const
    {
        std::vector<int32_t> indexes;
        // Starting at row 2 skips the header and the "none" row; column 0 carries the referenced
        // index.
        for (int row = 2; row < made->Grid().RowCount(); ++row)
            indexes.push_back(made->GetCell(0, row).Index);
        return indexes;
    }

    // Only `used` entries of list `kind` are in use.
    void UseOnly(int kind, std::initializer_list<int> used)
    {
        // A set bit marks an entry unused. Every entry is first marked unused, then the bits of
        // `used` are cleared, so earlier calls for the same list leave nothing behind.
        const ListLayout& layout = *FindListLayout(kind);
        for (int n = 0; n < layout.entries; ++n)
            SetBit(host.current, layout.usedBitmap, n, true);
        for (const int n : used)
            SetBit(host.current, layout.usedBitmap, n, false);
    }

    void LinkAddressToNetwork(int address, int network)
    {
        const ListLayout& addresses = *FindListLayout(kListAddress);
        // The network number is stored as a single byte in the address record's NetRef field.
        FillBytes(host.current, EntryAddress(addresses, address) + AddressField::NetRef, 1,
                  static_cast<uint8_t>(network));
    }

    cmcCellObj openerCell;
    std::unique_ptr<cmcGTex> definitionTable;
    std::unique_ptr<iuiSh_RefList> made;
};

TEST_F(RefListSheet, TheChannelsOfTheAddressesNetworkAreListed)
{
    // Address 2 refers to network 4, whose members are channels 3, 7 and 499. The chooser opened
    // from address 2's channel cell lists exactly those, in that order.
    LinkAddressToNetwork(2, 4);
    for (const int channel : {3, 7, 499})
        SetNetworkMember(host.current, 4, channel, true);
    SetNetworkMember(host.current, 5, 9, true); // another network's member
    iuiSh_RefList& sheet = Opened(CL_AddrL_Channel, 2, Chooser("Ind NetChList", 65535));
    EXPECT_EQ(sheet.Listed(), (std::vector<int32_t>{3, 7, 499}));
    EXPECT_EQ(ChoiceRows(), (std::vector<int32_t>{3, 7, 499}));
    // Choice rows start at row 2, so row 4 holds the third listed channel, 499. The none row keeps
    // the 65535 given to Chooser, and position 3, one past the three listed, reads as 0xFFFF.
    EXPECT_EQ(sheet.GetCell(1, 4).Index, 499);
    EXPECT_EQ(sheet.GetCell(0, 1).Index, 65535);
    EXPECT_EQ(sheet.Element(3), 0xFFFF);
}

TEST_F(RefListSheet, TheUsedEntriesOfTheReferredListAreListed)
{
    const struct {
        int32_t label;
        int kind;
        const char* directive;
        std::initializer_list<int> used;
        std::vector<int32_t> rows;
    } cases[] = {
        {CL_AddrL_Network, kListNetwork, "Ind NetworkList", {0, 4}, {0, 4}},
        {CL_ProfileL_Network, kListNetwork, "Ind NetworkList", {9}, {9}},
        {CL_AddrL_Msg, kListMessage, "Ind MsgList", {1, 2, 8}, {1, 2, 8}},
        {CL_AddrL_PhoneLink, kListPhoneLink, "Ind PhoneLinkList", {29}, {29}},
        {CL_Ale_CallId_NetId, kListAleNetId, "Ind NetId", {0, 50, 99}, {0, 50, 99}},
        // Nothing in use: the loop row is dropped, only "none" is left to choose.
        {CL_AddrL_Network, kListNetwork, "Ind NetworkList", {}, {}},
    };
    // UseOnly resets the whole bitmap of its list on each case, so the two network cases do not
    // see each other's entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directive);
        UseOnly(c.kind, c.used);
        Opened(c.label, 0, Chooser(c.directive));
        EXPECT_EQ(ChoiceRows(), c.rows);
        EXPECT_EQ(made->Grid().RowCount(), 2 + static_cast<int>(c.rows.size()));
    }
}

// The directive counts 500 channels in use; the table opened from a network cell holds
// the networks only. The rows stop at the listed entries, and no element is read past them.
TEST_F(RefListSheet, ADirectiveForAnotherListShowsOnlyTheListedEntries)
{
    UseOnly(kListNetwork, {1, 2, 3});
    std::vector<int> channels(120);
    std::iota(channels.begin(), channels.end(), 0);
    // With no entries given, UseOnly marks every channel unused; the loop below then marks
    // channels 0 to 119 in use, which the assertion confirms.
    UseOnly(kListChannel, {});
    for (const int channel : channels)
        SetBit(host.current, FindListLayout(kListChannel)->usedBitmap, channel, false);
    ASSERT_EQ(CountUsedEntries(host.current, kListChannel), 120);
    // The chooser is opened from a network cell with a channel directive, so its rows follow the
    // three used networks. Element past them, at 3 or far beyond at 1000, reads as 0xFF.
    iuiSh_RefList& sheet = Opened(CL_AddrL_Network, 0, Chooser("Ind ChannelList"));
    EXPECT_EQ(ChoiceRows(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sheet.Element(3), 0xFF);
    EXPECT_EQ(sheet.Element(1000), 0xFF);
}

TEST_F(RefListSheet, AChooserWithoutAnOpenerIsAFault)
{
    table.SetTable(Chooser("Ind NetworkList").Lines("R"));
    EXPECT_FATAL(iuiSh_RefList(context, table, "R", nullptr, host.model), "Illegal Cell selection");
}

TEST_F(RefListSheet, ATextTooLongForItsCellEndsInDots)
{
    UseOnly(kListNetwork, {0});
    iuiSh_RefList& sheet = Opened(CL_AddrL_Network, 0, Chooser("Ind NetworkList"));
    const std::string text = "A network name far too long";
    // The notify handler replaces whatever the cell would show, so the drawn text is exactly
    // `text`.
    sheet.SetNotify([&](cmcCellCapsule& capsule, CellNotify) {
        capsule.DisplayText = text;
        return CellAnswer::None;
    });
    RecordingPainter painter;
    const CellRect rect{10, 20, 110, 40};
    sheet.DrawCell(1, 2, rect, painter);
    const auto texts = painter.OpsOf(PaintOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    const int dots = painter.TextWidth("...");
    EXPECT_EQ(texts[0].text, text);
    // When the text does not fit, it is clipped to end dots + 8 before the cell's right edge, and
    // "..." starts 4 further on. If "..." measured 12, the text would end at 90 and the dots would
    // run from 94 to 110.
    EXPECT_EQ(texts[0].rect.right, rect.right - (dots + 8));
    EXPECT_EQ(texts[1].text, "...");
    EXPECT_EQ(texts[1].points[0].x, rect.right - (dots + 8) + 4);
    EXPECT_EQ(texts[1].rect.right, rect.right);

    // A text that fits is drawn whole.
    RecordingPainter fits;
    sheet.SetNotify([](cmcCellCapsule& capsule, CellNotify) {
        capsule.DisplayText = "Net";
        return CellAnswer::None;
    });
    sheet.DrawCell(1, 2, rect, fits);
    ASSERT_EQ(fits.OpsOf(PaintOp::Text).size(), 1u);
    EXPECT_EQ(fits.OpsOf(PaintOp::Text)[0].text, "Net");
}

} // namespace
