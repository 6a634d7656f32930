// Every list kind stored into a blank image lands on its documented bytes, and loads back.
#include "tests/image/ListFixture.h"

#include "image/ListLayout.h"
#include "tests/support/Bytes.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

using namespace list_tests;

namespace {

using testing_support::Ascii;
using testing_support::operator+;

// Bytes expected at an offset from the start of a record.
struct FieldBytes {
    int offset;
    std::vector<uint8_t> bytes;
};

// One stored record. `used` true means the test expects the record's bit in the used bitmap to be
// 0.
struct LayoutCase {
    std::string name;
    int kind;
    int index;
    std::function<void(datCh&)> fill;
    int record;                      // documented first record + index * record size
    std::vector<FieldBytes> fields;  // the record's bytes after the store
    bool used;
    bool hasData;
    int usedByte;                    // documented used bitmap + index / 8
    int rowFlag;                     // documented first row-flag byte + index
};

// n bytes of 0xFF; the cases expect text shorter than its field to be filled out with these.
std::vector<uint8_t> Ff(int n) { return std::vector<uint8_t>(static_cast<size_t>(n), 0xFF); }


// Worked numbers: channel 7 starts at 0x0795 + 7 * 29 = 0x0860, and its used bit is in byte 0xCA3D
// + 7 / 8 = 0xCA3D; channel 499 uses byte 0xCA3D + 62.
std::vector<LayoutCase> Cases()
{
    return {
        {"channel", kListChannel, 7,
         [](datCh& r) {
             r.RxFreq = 14200000;
             r.TxFreq = 7100000;
             r.Mode = 3;
             r.Name = Text<20>("CH7");
         },
         0x0795 + 7 * 29,
         {{0, {0xC0, 0xAC, 0xD8, 0x00}}, {4, {0x60, 0x56, 0x6C, 0x00}}, {8, {3}}, {9, Ascii("CH7") + Ff(17)}},
         true, true, 0xCA3D, 0xCB1B + 7},
        {"last channel", kListChannel, 499,
         [](datCh& r) {
             r.RxFreq = 30000;
             r.TxFreq = 29999990;
             r.Name = Text<20>("LAST");
         },
         0x0795 + 499 * 29, {{0, {0x30, 0x75, 0, 0}}, {4, {0x76, 0xC3, 0xC9, 0x01}}, {9, Ascii("LAST") + Ff(16)}},
         true, true, 0xCA3D + 62, 0xCB1B + 499},
        {"channel without a name", kListChannel, 8, [](datCh& r) { r.RxFreq = 14200000; }, 0x0795 + 8 * 29,
         {{0, {0xC0, 0xAC, 0xD8, 0x00}}, {9, Ff(20)}}, false, true, 0xCA3D + 1, 0xCB1B + 8},
        {"network", kListNetwork, 9,
         [](datCh& r) {
             r.Name = Text<20>("NET9");
             r.NetOptions = 5;
             r.CallSystem = 2;
             r.MemberBits[0] = 0x08;
             r.MemberBits[62] = 0x0F;
             r.CallDetect = 1;
             r.NetNumber = 61;
             r.Sounding = 2;
         },
         0x8495 + 9 * 89,
         {{0, Ascii("NET9") + Ff(16)}, {20, {5, 2, 0x08}}, {84, {0x0F, 1, 61, 2, 0}}},
         true, true, 0xCABB + 1, 0xCF12 + 9},
        {"address, short identifier", kListAddress, 499,
         [](datCh& r) {
             r.Name = Text<20>("ADR");
             r.ShortId = {0x12, 0x34, 0x5F, 0xFF, 0xFF};
             r.LongId = {0x98, 0x76, 0x54, 0x32, 0x10, 0x12, 0x34, 0x56};
             r.ChRef = 300;
             r.NetRef = 3;
             r.PhoneRef = 4;
             r.MsgRef = 5;
             r.OnOff = 1;
         },
         0x4039 + 499 * 35,
         {{0, Ascii("ADR") + Ff(17)}, {20, std::vector<uint8_t>{0x12, 0x34, 0x5F} + Ff(5)},
          {28, {0, 0x2C, 0x01, 3, 4, 5, 1}}},
         true, true, 0xCA7C + 62, 0xCD16 + 499},
        {"address, long identifier", kListAddress, 0,
         [](datCh& r) {
             r.Name = Text<20>("LONG");
             r.CallType = 1;
             r.ShortId = {0x11, 0x1F, 0xFF, 0xFF, 0xFF};
             r.LongId = {0x98, 0x76, 0x54, 0x32, 0x10, 0x12, 0x34, 0x56};
             r.ChRef = 0xFFFF;
             r.NetRef = r.PhoneRef = r.MsgRef = 0xFF;
         },
         0x4039, {{20, {0x98, 0x76, 0x54, 0x32, 0x10, 0x12, 0x34, 0x56, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}}},
         true, true, 0xCA7C, 0xCD16},
        {"message", kListMessage, 2, [](datCh& r) { r.MsgText = Text<64>("HELLO"); }, 0x880F + 2 * 64,
         {{0, Ascii("HELLO") + Ff(59)}}, true, true, 0xCABD, 0xCF1D + 2},
        {"phone link", kListPhoneLink, 29,
         [](datCh& r) {
             r.Name = Text<20>("PL");
             r.ShortId = {0x45, 0x6F, 0xFF, 0xFF, 0xFF};
             r.NetRef = 1;
             r.ChRef = 300;
         },
         0x8A8F + 29 * 28, {{0, Ascii("PL") + Ff(18)}, {20, {0x45, 0x6F, 0xFF, 0xFF, 0xFF, 1, 0x2C, 0x01}}}, true,
         true, 0xCABF + 3, 0xCF2B + 29},
        {"phone link without an identifier", kListPhoneLink, 1, [](datCh& r) { r.Name = Text<20>("PL"); },
         0x8A8F + 28, {{20, Ff(5)}}, false, false, 0xCABF, 0xCF2B + 1},
        {"profile", kListProfile, 19,
         [](datCh& r) {
             r.Name = Text<20>("PRO");
             r.ShortId = {0x99, 0x9F, 0xFF, 0xFF, 0xFF};
             r.NetRef = 9;
         },
         0x8DD7 + 19 * 26, {{0, Ascii("PRO") + Ff(17)}, {20, {0x99, 0x9F, 0xFF, 0xFF, 0xFF, 9}}}, true, true,
         0xCAC3 + 2, 0xCF4C + 19},
        {"profile without a name", kListProfile, 0, [](datCh& r) { r.ShortId = {0x99, 0x9F, 0xFF, 0xFF, 0xFF}; },
         0x8DD7, {{0, Ff(20) + std::vector<uint8_t>{0x99, 0x9F}}}, false, true, 0xCAC3, 0xCF4C},
        {"ALE network id", kListAleNetId, 99, [](datCh& r) { r.AleId = Text<15>("NETA"); }, 0xB46F + 99 * 15,
         {{0, Ascii("NETA") + Ff(11)}}, true, true, 0xCB08 + 12, 0xD171 + 99},
        {"ALE self id", kListAleSelfId, 5,
         [](datCh& r) {
             r.AleId = Text<15>("SELF");
             r.AleNetRef = 7;
             r.NetRef = 2;
             r.AleNumber = 20;
         },
         0x8FDF + 5 * 18, {{0, Ascii("SELF") + Ff(11) + std::vector<uint8_t>{7, 2, 20}}}, true, true, 0xCAC6,
         0xCF64 + 5},
        {"ALE call id", kListAleCallId, 250,
         [](datCh& r) {
             r.AleId = Text<15>("CALL@?");
             r.AleNetRef = 99;
             r.NetRef = 0xFF;
             r.AleNumber = 1;
         },
         0x9147 + 250 * 18, {{0, Ascii("CALL@?") + Ff(9) + std::vector<uint8_t>{99, 0xFF, 1}}}, true, true,
         0xCAC9 + 31, 0xCF7C + 250},
        {"ALE message", kListAleMessage, 9, [](datCh& r) { r.AleMsgText = Text<90>("QRV ON 7"); },
         0xBA4B + 9 * 90, {{0, Ascii("QRV ON 7") + Ff(82)}}, true, true, 0xCB15 + 1, 0xD1D6 + 9},
    };
}

// Makes gtest print a failing case by its name instead of by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class datChLayout : public ListFixture, public testing::WithParamInterface<LayoutCase> {};

// The record's own bytes, its byte in the used bitmap and its row-flag byte may change; every
// other address must keep its blank value.
bool IsTouched(const LayoutCase& c, int size, int address)
{
    return (address >= c.record && address < c.record + size) || address == c.usedByte || address == c.rowFlag;
}

} // namespace

TEST_P(datChLayout, StoresOnTheDocumentedBytesAndLoadsBack)
{
    const LayoutCase& c = GetParam();
    // A copy of the image before the store, for the scan for stray writes.
    const cmcEeprom blank = current;
    datCh record = Load(c.kind, c.index);
    c.fill(record);
    // A marker that lets the test find the record's row-flag byte after the store.
    record.RowFlag = 0x5A;
    record.StoreAt(c.kind, c.index);

    for (const FieldBytes& field : c.fields)
        EXPECT_EQ(Bytes(current, c.record + field.offset, static_cast<int>(field.bytes.size())), field.bytes)
            << "offset " << field.offset;
    // Worked number: index 499 is bit 3 of the byte at offset 62.
    const int bit = c.index % 8;
    EXPECT_EQ((current.GetByte(c.usedByte) >> bit & 1) == 0, c.used) << "used bit";
    EXPECT_EQ(current.GetByte(c.rowFlag), 0x5A) << "row flag";
    const int size = FindListLayout(c.kind)->size;
    // Every address is checked, so a store touching any byte outside the allowed ones fails here.
    for (int address = 0; address < current.Size(); ++address)
        ASSERT_TRUE(IsTouched(c, size, address) || current.GetByte(address) == blank.GetByte(address))
            << "stray write at " << address;

    const datCh loaded = Load(c.kind, c.index);
    EXPECT_EQ(loaded.Used, c.used ? 1 : 0);
    EXPECT_EQ(loaded.HasData, c.hasData);
    // A store leaves its own record marked as changed, while a fresh load is not.
    EXPECT_TRUE(record.changed);
    EXPECT_FALSE(loaded.changed);
    // Built from the stored fields, with the fields the load derives set to what the load is
    // expected to produce.
    datChFields expected = record;
    expected.changed = false;
    expected.HasData = c.hasData;
    // A channel stored without a transmit frequency is expected to load with the kTxOff state.
    expected.ChState = c.kind == kListChannel && record.TxFreq == 0 ? datCh::kTxOff : 0; // derived by the load
    EXPECT_TRUE(static_cast<const datChFields&>(loaded) == expected);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, datChLayout, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = info.param.name;
                             // gtest test names allow only letters, digits and underscores, so
                             // "address, short identifier" becomes "address__short_identifier".
                             std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// Sorted by first address, each list must start where the one before it ends, from 0x0795 to
// 0xBDCF without a gap. Each list also needs one bitmap byte for every eight entries, rounded up:
// 500 entries need (500 + 7) / 8 = 63 bytes.
TEST(ListLayout, RecordsTileTheirRegionAndAgreeWithTheListRanges)
{
    int next = 0x0795;
    int bitmaps = 0;
    std::vector<const ListLayout*> byAddress;
    for (const ListLayout& layout : ListLayouts())
        byAddress.push_back(&layout);
    std::ranges::sort(byAddress, {}, &ListLayout::first);
    for (const ListLayout* layout : byAddress) {
        SCOPED_TRACE(layout->kind);
        EXPECT_EQ(layout->first, next);
        next = layout->first + layout->size * layout->entries;
        // Each list's range runs from 0 to its entry count minus one.
        EXPECT_EQ(GetListFirst(layout->kind), 0);
        EXPECT_EQ(GetListLast(layout->kind), layout->entries - 1);
        bitmaps += (layout->entries + 7) / 8;
    }
    EXPECT_EQ(next, 0xBDCF);
    EXPECT_EQ(bitmaps, 218);
}
