// The one-pass row shifts end exactly where the entry-by-entry shifts end, references,
// member bits, row flags and address identifiers included.
#include "image/AddressIdCache.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/RowShiftReference.h"

#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_support;

// One document: a filled image, the model's data over it with its address cache.
struct Document {
    // Starts from a blank image and builds the model over it; members initialise in declaration
    // order, so `current` (declared first) already exists when `model` is built from it.
    explicit Document(cmcEeprom& templateImage, cmcEvMan& bus)
        : current(MakeBlankImage(0)), model(current, templateImage, bus)
    {
        // Every Document is filled with the same argument, so the two Documents of one test begin
        // alike and any later difference comes from the shift being tested.
        FillLists(current, 7);
        // The address-identifier cache is rebuilt only after filling, so it matches the filled
        // image; the test compares these caches entry by entry after the shifts.
        model.AddressIds().RebuildChannelNameCache(current);
    }
    cmcEeprom current;
    ModelData model;
};

// One parameterised case: `name` becomes the gtest name, `open` picks opening rows over removing
// them, and `kind`, `row` and `count` give the list, the first row and the number of rows.
struct ShiftCase {
    const char* name;
    bool open;
    int kind;
    int row;
    int count;
};

// The channel cases hit the first row, the middle, the last row and a count that runs past the
// end; the remaining cases take each other list once or twice.
const ShiftCase kShiftCases[] = {
    {"RemoveFirstChannel", false, kListChannel, 0, 1},
    {"RemoveThreeChannelsInTheMiddle", false, kListChannel, 200, 3},
    {"RemoveHundredChannels", false, kListChannel, 150, 100},
    {"RemovePastTheEnd", false, kListChannel, 497, 10},
    {"RemoveLastChannel", false, kListChannel, 499, 1},
    {"OpenFirstChannel", true, kListChannel, 0, 1},
    {"OpenHundredChannels", true, kListChannel, 150, 100},
    {"OpenLastChannel", true, kListChannel, 499, 1},
    {"RemoveNetworks", false, kListNetwork, 2, 3},
    {"OpenNetworks", true, kListNetwork, 3, 2},
    {"RemoveAddresses", false, kListAddress, 10, 4},
    {"OpenAddresses", true, kListAddress, 10, 4},
    {"RemoveMessage", false, kListMessage, 5, 1},
    {"OpenPhoneLinks", true, kListPhoneLink, 7, 2},
    {"RemovePhoneLinks", false, kListPhoneLink, 7, 2},
    {"RemoveProfiles", false, kListProfile, 0, 2},
    {"OpenAleNetIds", true, kListAleNetId, 50, 3},
    {"RemoveAleNetIds", false, kListAleNetId, 50, 3},
    {"RemoveAleSelfIds", false, kListAleSelfId, 4, 2},
    {"OpenAleCallIds", true, kListAleCallId, 100, 2},
    {"RemoveAleMessages", false, kListAleMessage, 1, 2},
};

// Two Documents share one template and bus. Both are declared after the members they take at
// construction, so those members exist first.
class OnePassShift : public testing::TestWithParam<ShiftCase> {
protected:
    ManualScheduler scheduler;
    cmcEvMan bus;
    cmcEeprom templateImage = MakeBlankImage(0);
    // This Document runs the one-pass shift under test.
    Document onePass{templateImage, bus};
    // This Document replays the same shift one row at a time through the reference functions.
    Document rowByRow{templateImage, bus};
};

TEST_P(OnePassShift, EndsAsTheRowByRowShift)
{
    const ShiftCase& c = GetParam();
    // Copy kept only to prove the shift changed something; if both paths did nothing, the two
    // images would still compare equal.
    const cmcEeprom before = onePass.current;
    if (c.open)
        ChListOpenRows(onePass.model, onePass.current, c.kind, c.row, c.count);
    else
        ChListRemoveRows(onePass.model, onePass.current, c.kind, c.row, c.count);
    // The reference makes only as many single-row steps as there are rows from `c.row` to the end.
    // Example: RemovePastTheEnd on a 500-row channel list gives min(10, 500 - 497) = 3 steps.
    const int rows = std::min(c.count, FindListLayout(c.kind)->entries - c.row);
    // Each step acts on the same row. After a removal the next row has moved up into `c.row`, and
    // after an opening the earlier blank has moved down, so repeating at one position covers a
    // contiguous block.
    for (int i = 0; i < rows; ++i) {
        if (c.open)
            ReferenceOpenRow(rowByRow.model, rowByRow.current, c.kind, c.row);
        else
            ReferenceRemoveRow(rowByRow.model, rowByRow.current, c.kind, c.row);
    }
    // Guards against a case in which neither path touches the image, which would pass the byte
    // comparison trivially.
    EXPECT_FALSE(onePass.current.Equals(before)) << "the shift changed the image";
    // ASSERT stops at the first differing byte, so a mismatch reports one address and not every
    // byte after it.
    for (size_t address = 0; address < onePass.current.Bytes().size(); ++address)
        ASSERT_EQ(onePass.current.Bytes()[address], rowByRow.current.Bytes()[address]) << "address " << address;
    // The identifier caches are compared on their own, over all AddressIdCache::kEntries entries,
    // after the image bytes.
    for (int address = 0; address < AddressIdCache::kEntries; ++address)
        ASSERT_EQ(onePass.model.AddressIds().Get(address), rowByRow.model.AddressIds().Get(address)) << address;
}

// The generator turns each case's name into the test name, so every name in kShiftCases has to be
// unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Lists, OnePassShift, testing::ValuesIn(kShiftCases),
                         [](const testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

// Fixture with a single Document. `image` is a reference to its `current`, so writes through
// `image` are what the model's functions see.
class RowShift : public testing::Test {
protected:
    ManualScheduler scheduler;
    cmcEvMan bus;
    cmcEeprom templateImage = MakeBlankImage(0);
    Document document{templateImage, bus};
    cmcEeprom& image = document.current;

    // Returns the record by value, so a test can keep a channel's values from before a shift and
    // compare them with the image afterwards.
    datCh Channel(int index)
    {
        datCh record(document.model, &image);
        record.LoadAt(kListChannel, index);
        return record;
    }
    // Makes address `channel + 300` refer to channel `channel`; answers the address.
    int Referrer(int channel)
    {
        // The offset of 300 keeps referrers apart: Referrer(10) writes address 310 and
        // Referrer(12) writes address 312, each holding a 16-bit channel number in its ChRef
        // field.
        const int address = channel + 300;
        WriteU16(image, EntryAddress(*FindListLayout(kListAddress), address) + AddressField::ChRef,
                 static_cast<uint16_t>(channel));
        return address;
    }
};

TEST_F(RowShift, RemovedChannelsTakeTheirReferencesAlongAndTheLaterOnesMoveUp)
{
    // Channel 10 is in use (two of every three are), channel 12 is the later one.
    const datCh later = Channel(12);
    // Precondition from the fill: channel 12 holds content, so its values are worth following
    // through the shift.
    ASSERT_EQ(later.Used, 1);
    const int referrer = Referrer(12);
    const int removedReferrer = Referrer(10);
    // Membership of channel 12 in network 0 is read before the removal; it has to reappear on row
    // 10, where the row lands.
    const bool member = IsNetworkMember(image, 0, 12);
    // Removes rows 10 and 11, so old row 12 moves up by two to row 10.
    ChListRemoveRows(document.model, image, kListChannel, 10, 2);
    EXPECT_EQ(Channel(10).Name, later.Name);
    EXPECT_EQ(Channel(10).RxFreq, later.RxFreq);
    datCh address(document.model, &image);
    // Address 312 pointed at channel 12 and now has to point at its new row, 10.
    EXPECT_EQ(address.LoadAt(kListAddress, referrer).ChRef, 10);
    // Address 310 pointed at a removed row, so its reference is cleared to kNoReference and not
    // shifted.
    EXPECT_EQ(address.LoadAt(kListAddress, removedReferrer).ChRef, kNoReference);
    EXPECT_EQ(IsNetworkMember(image, 0, 10), member);
    // The two rows freed at the end of the list (498 and 499) are blank and belong to no network.
    EXPECT_EQ(Channel(499).Used, 0) << "the freed last rows are blank";
    EXPECT_FALSE(IsNetworkMember(image, 0, 499));
}

// Each call is out of bounds in a different way: no list, the membership kind, a row past the end,
// a negative row and a zero count. The single comparison at the end fails if any of them writes.
TEST_F(RowShift, ANonListKindOrARowOutsideTheListChangesNothing)
{
    const cmcEeprom before = image;
    ChListRemoveRows(document.model, image, kListNone, 3, 1);
    ChListOpenRows(document.model, image, kListMembership, 3, 1);
    ChListOpenRows(document.model, image, kListChannel, 500, 1);
    ChListRemoveRows(document.model, image, kListNetwork, -1, 1);
    ChListRemoveRows(document.model, image, kListNetwork, 2, 0);
    EXPECT_TRUE(image.Equals(before));
}

TEST_F(RowShift, ARangeIsFreeOnlyWhenNoEntryHoldsContent)
{
    // Loading a channel gives the record its list kind, so the range checks below run on the
    // channel list.
    datCh record = Channel(0);
    EXPECT_FALSE(ChListRangeIsFree(record, 0, 2));
    EXPECT_TRUE(ChListRangeIsFree(record, 2, 2)) << "every third channel is empty";
    EXPECT_FALSE(ChListRangeIsFree(record, 499, 500)) << "a row past the list counts as filled";
}

// Every row of each list filled but one: the list has room while that row is empty and
// none once it is filled too.
TEST_F(RowShift, AListHasRoomWhileOneOfItsRowsHoldsNothing)
{
    // For every layout: row 0 has to hold data; its record is copied into each row but the last,
    // and the last row is then cleared and filled in turn.
    for (const ListLayout& layout : ListLayouts()) {
        SCOPED_TRACE(layout.kind);
        datCh record(document.model, &image);
        record.LoadAt(layout.kind, 0);
        ASSERT_TRUE(record.HasData);
        const int last = layout.entries - 1;
        // Storing row 0's content in every earlier row leaves the last row as the only one that
        // can decide whether the list has room.
        for (int row = 0; row < last; ++row)
            record.StoreAt(layout.kind, row);
        // Clears only the last row back to the template, so it is the one empty row.
        ChListClearRows(document.model, image, layout.kind, last, last);
        EXPECT_TRUE(ChListHasFreeRow(record)) << "the last row is empty";
        record.StoreAt(layout.kind, last);
        EXPECT_FALSE(ChListHasFreeRow(record)) << "every row filled";
    }
    // A record that never loaded a list has no kind, and for that ChListHasFreeRow reports no
    // room.
    EXPECT_FALSE(ChListHasFreeRow(datCh(document.model, &image))) << "no list";
}

TEST_F(RowShift, ClearedRowsTakeTheTemplateAndLoseTheirReferences)
{
    const int referrer = Referrer(3);
    // Clears channel rows 3 and 4 back to the template content.
    ChListClearRows(document.model, image, kListChannel, 3, 4);
    EXPECT_EQ(Channel(3).Used, 0);
    EXPECT_EQ(Channel(4).RxFreq, 0u);
    datCh address(document.model, &image);
    // The address that pointed at a cleared row loses its reference and does not keep pointing at
    // the now blank row.
    EXPECT_EQ(address.LoadAt(kListAddress, referrer).ChRef, kNoReference);
    // Clearing also drops the row's network member bit, here for network 1.
    EXPECT_FALSE(IsNetworkMember(image, 1, 3));
}

} // namespace
