// The record's clamps, bounds, change flag, record-only fields and template restore.
#include "tests/image/ListFixture.h"

#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "tests/support/FatalCatcher.h"

using namespace list_tests;

namespace {

// Byte offset of channel entry 5: 0x0795 plus five entries of 29 bytes, the entry size the restore
// test compares.
constexpr int kChannel5 = 0x0795 + 5 * 29;

class datChTest : public ListFixture {};

} // namespace

// Frequencies are read as signed 32-bit values and clamped to 0..29999990. So 0xFFFFFFFF (-1) and
// 0x80000000 (the most negative value) load as 0, and 30000000 loads as 29999990.
TEST_F(datChTest, ChannelFrequenciesAreClampedAsSignedNumbers)
{
    struct Case {
        uint32_t rx, tx;
        uint32_t loadedRx, loadedTx;
        bool hasData;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0, false}, // erased
        {30000000, 30000000, 29999990, 29999990, true},
        {0x80000000, 1, 0, 1, false},
        {14200000, 0, 14200000, 0, true},
    };
    // In every row, HasData is expected true exactly when the loaded RxFreq is not zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rx " << c.rx << " tx " << c.tx);
        WriteU32(current, kChannel5, c.rx);
        WriteU32(current, kChannel5 + 4, c.tx);
        const datCh record = Load(kListChannel, 5);
        EXPECT_EQ(record.RxFreq, c.loadedRx);
        EXPECT_EQ(record.TxFreq, c.loadedTx);
        EXPECT_EQ(record.HasData, c.hasData);
        // The tx-off bit of ChState must follow the loaded TxFreq: set when it is 0 and clear
        // otherwise.
        EXPECT_EQ((record.ChState & datCh::kTxOff) != 0, c.loadedTx == 0);
    }
}

// Store uses the same signed clamp: 0xFFFFFFFF is -1 and is written as 0, and 40000000 is written
// as 29999990.
TEST_F(datChTest, StoreClampsTheFrequencies)
{
    datCh record = Load(kListChannel, 5);
    record.RxFreq = 0xFFFFFFFF;
    record.TxFreq = 40000000;
    record.Store();
    EXPECT_EQ(ReadU32(current, kChannel5), 0u);
    EXPECT_EQ(ReadU32(current, kChannel5 + 4), 29999990u);
}

// The rows cover indexes past a list's end, a negative index, kind 26 and kListNone. Each must
// load as a cleared record and store nothing.
TEST_F(datChTest, AnEntryOutsideItsListLoadsClearedAndStoresNothing)
{
    struct Case {
        int kind, index;
    };
    const Case cases[] = {
        {kListChannel, 500}, {kListChannel, -1}, {kListNetwork, 10},  {kListAddress, 500},  {kListMessage, 10},
        {kListPhoneLink, 30}, {kListProfile, 20}, {kListAleNetId, 100}, {kListAleSelfId, 20}, {kListAleCallId, 500},
        {kListAleMessage, 10}, {kListMembership, 3}, {26, 0},            {kListNone, 0},
    };
    const cmcEeprom before = current;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        // The record starts dirty, so the load must overwrite its name, RxFreq and changed flag
        // rather than keep them.
        datCh record = Record(current);
        record.Name = Text<20>("DIRTY");
        record.RxFreq = 14200000;
        record.changed = true;
        record.LoadAt(c.kind, c.index);
        datChFields cleared;
        cleared.kind = c.kind;
        cleared.index = c.index;
        cleared.HasData = true;
        // The cast compares only the datChFields part, leaving out the image the record refers to.
        EXPECT_TRUE(static_cast<const datChFields&>(record) == cleared);

        // Text fields of several list kinds are filled, so a store that wrote for any kind would
        // change some bytes.
        record.Name = Text<20>("STORED");
        record.RxFreq = 14200000;
        record.MsgText = Text<64>("STORED");
        record.AleId = Text<15>("STORED");
        record.AleMsgText = Text<90>("STORED");
        record.StoreAt(c.kind, c.index);
        // Even a store that writes nothing clears changed.
        EXPECT_FALSE(record.changed);
        EXPECT_TRUE(current.Equals(before));
    }
}

// Built from the model alone, the record has no image: its load gives a cleared record with a zero
// name, and its store leaves the fixture's image as it was.
TEST_F(datChTest, ARecordWithoutAnImageLoadsClearedAndStoresNothing)
{
    datCh record(model);
    record.LoadAt(kListChannel, 0);
    EXPECT_TRUE(record.HasData);
    EXPECT_EQ(record.Name, (std::array<uint8_t, 20>{}));
    record.Name = Text<20>("X");
    record.RxFreq = 7000000;
    const cmcEeprom before = current;
    record.Store();
    EXPECT_FALSE(record.changed);
    EXPECT_TRUE(current.Equals(before));
}

// Commit stores the record and then shows what the image now holds: RxFreq clamped, fields the
// channel entry does not keep back at their loaded values, and changed still true.
TEST_F(datChTest, CommitShowsTheImageAndStaysChanged)
{
    datCh record = Load(kListChannel, 5);
    record.RxFreq = 40000000;
    record.Name = Text<20>("FIVE");
    record.ChAttr = 0x07;
    record.ChState = 0x0D;
    record.RxTone = {1, 2, 3, 4};
    record.ChText = Text<12>("TEXT");
    record.LtrFlags = 0xFF;
    record.RptNo = 3;
    record.GrpRxId = 9;
    record.Signal = 0x7FF;
    record.RxNac = 0x3F;
    record.EncNo = 5;
    record.Commit();

    EXPECT_TRUE(record.changed);
    EXPECT_EQ(record.RxFreq, 29999990u);
    datChFields expected = Load(kListChannel, 5);
    expected.changed = true;
    EXPECT_TRUE(static_cast<const datChFields&>(record) == expected) << "record-only fields are cleared";
    EXPECT_EQ(record.ChState, datCh::kTxOff);
    EXPECT_EQ(record.ChAttr, 0);
    EXPECT_EQ(record.RxTone, ToneRecord{});
    // Reload gives the entry again with changed cleared.
    EXPECT_FALSE(record.Reload().changed);
}

// StoreAt with kListNone keeps the record's own kind, here the message list, and moves the record
// to the given index.
TEST_F(datChTest, StoreAtKindZeroStoresAsTheRecordsOwnKind)
{
    datCh record = Load(kListMessage, 1);
    record.MsgText = Text<64>("MOVED");
    record.StoreAt(kListNone, 4);
    EXPECT_EQ(record.index, 4);
    // Message entry 4 starts at 0x880F + 4 * 64, one entry being 64 bytes.
    EXPECT_EQ(Bytes(current, 0x880F + 4 * 64, 5), (std::vector<uint8_t>{'M', 'O', 'V', 'E', 'D'}));
    EXPECT_EQ(Load(kListMessage, 1).HasData, false);
}

// Clear sets kind to 0 and HasData to true but keeps the image pointer, so later loads and stores
// still reach the same image.
TEST_F(datChTest, ClearKeepsTheImage)
{
    datCh record = Load(kListChannel, 5);
    record.Clear();
    EXPECT_EQ(record.Image(), &current);
    EXPECT_TRUE(record.HasData);
    EXPECT_EQ(record.kind, 0);
}

// RestoreEntry copies the entry's 29 bytes from the template image into the current one, and
// leaves the record's own fields unchanged.
TEST_F(datChTest, RestoreEntryCopiesTheTemplateEntryAndLeavesTheRecord)
{
    datCh templateEntry = Load(templateImage, kListChannel, 5);
    templateEntry.RxFreq = 3500000;
    templateEntry.Name = Text<20>("TEMPLATE");
    templateEntry.Store();
    datCh record = Load(kListChannel, 5);
    record.RxFreq = 14200000;
    record.Name = Text<20>("MINE");
    record.Store();

    record.RestoreEntry();
    EXPECT_EQ(Bytes(current, kChannel5, 29), Bytes(templateImage, kChannel5, 29));
    EXPECT_EQ(record.Name, Text<20>("MINE"));
    EXPECT_EQ(Load(kListChannel, 5).RxFreq, 3500000u);
}

// A 0x1000-byte image is too small for the address and ALE message lists, so both calls must hit
// the fatal check.
TEST_F(datChTest, AnImageTooSmallForTheListsIsAFault)
{
    cmcEeprom small(0x1000);
    datCh record = Record(small);
    EXPECT_FATAL(record.LoadAt(kListAddress, 0), "Out of EEPROM image address");
    EXPECT_FATAL(record.StoreAt(kListAleMessage, 9), "Out of EEPROM image address");
}
