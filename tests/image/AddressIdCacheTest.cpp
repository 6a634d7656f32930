// Address identifiers: the cache of the current image keeps both, the image the chosen one,
// and any other image answers from its own bytes.
#include "tests/image/ListFixture.h"

#include "image/AddressIdCache.h"
#include "image/ListLayout.h"

using namespace list_tests;

namespace {

// Address record 3 begins at 0x4039 + 3 × 35 = 0x40A2, using the same 35-byte stride PutAddress
// uses. Its identifier field sits 20 bytes in.
constexpr int kAddress3 = 0x4039 + 3 * 35;
// A 5-byte short identifier and an 8-byte long one. The record's 8-byte field holds only one of
// them, and a short one is padded there with 0xFF.
const AddressIdCache::ShortId kShort{0x12, 0x34, 0x5F, 0xFF, 0xFF};
const AddressIdCache::LongId kLong{0x98, 0x76, 0x54, 0x32, 0x10, 0x12, 0x34, 0x56};

// Takes b by value and inserts a in front of it, so Concat(kShort, three 0xFF bytes) yields the 8
// bytes a short identifier fills.
std::vector<uint8_t> Concat(std::span<const uint8_t> a, std::vector<uint8_t> b)
{
    b.insert(b.begin(), a.begin(), a.end());
    return b;
}

class AddressIds : public ListFixture {
protected:
    // Writes identifier bytes and call type straight into the image, past datCh and the cache. id
    // must hold at least 8 bytes, since WriteBlock reads 8.
    void PutAddress(cmcEeprom& image, int index, uint8_t callType, std::vector<uint8_t> id)
    {
        const int record = 0x4039 + index * 35;
        image.WriteBlock(record + 20, id.data(), 8);
        image.SetByte(record + 28, callType);
    }
};

} // namespace

TEST_F(AddressIds, SwitchingTheCallTypeKeepsBothIdentifiers)
{
    datCh record = Load(kListAddress, 3);
    record.Name = Text<20>("ADR");
    record.ShortId = kShort;
    record.LongId = kLong;
    record.CallType = 1;
    record.Commit();
    EXPECT_EQ(Bytes(current, kAddress3 + 20, 8), std::vector<uint8_t>(kLong.begin(), kLong.end()));

    record.CallType = 0;
    record.Commit();
    // Call type 0 writes the short identifier, yet the record and the model's cache keep the long
    // one, so switching back restores it.
    EXPECT_EQ(Bytes(current, kAddress3 + 20, 8), Concat(kShort, {0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(record.LongId, kLong);
    EXPECT_EQ(model.AddressIds().Get(3), (AddressIdCache::Entry{kShort, kLong}));

    record.CallType = 1;
    record.Commit();
    EXPECT_EQ(Bytes(current, kAddress3 + 20, 8), std::vector<uint8_t>(kLong.begin(), kLong.end()));
    EXPECT_EQ(record.ShortId, kShort);
}

TEST_F(AddressIds, AnotherImageAnswersFromItsOwnBytesAndLeavesTheCache)
{
    model.AddressIds().Set(3, {kShort, kLong});
    // The template's call type is 0, so only the first five bytes count as the short identifier
    // and the long one reads blank.
    PutAddress(templateImage, 3, 0, {0x55, 0x5F, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33});
    datCh fromTemplate = Load(templateImage, kListAddress, 3);
    EXPECT_EQ(fromTemplate.ShortId, (AddressIdCache::ShortId{0x55, 0x5F, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(fromTemplate.LongId, AddressIdCache::Blank().longId);

    fromTemplate.Name = Text<20>("TPL");
    fromTemplate.Store();
    // Storing a record of another image leaves the cache, which still answers for the current
    // image.
    EXPECT_EQ(model.AddressIds().Get(3), (AddressIdCache::Entry{kShort, kLong}));
    EXPECT_EQ(Load(kListAddress, 3).ShortId, kShort) << "the current image still reads the cache";
}

TEST_F(AddressIds, RebuildTakesTheIdentifierTheCallTypeSelects)
{
    // Call type 1 at index 0 takes the long identifier; call types 0 and 2 at indexes 1 and 499
    // take the first five bytes.
    PutAddress(current, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    PutAddress(current, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    PutAddress(current, 499, 2, {9, 9, 9, 9, 9, 9, 9, 9});
    AddressIdCache cache;
    cache.Set(2, {kShort, kLong});
    // The rebuild replaces entries from the image, so entry 2, set before it and blank in the
    // image, reads blank.
    cache.RebuildChannelNameCache(current);
    const auto ff5 = AddressIdCache::Blank().shortId;
    const auto ff8 = AddressIdCache::Blank().longId;
    EXPECT_EQ(cache.Get(0), (AddressIdCache::Entry{ff5, {1, 2, 3, 4, 5, 6, 7, 8}}));
    EXPECT_EQ(cache.Get(1), (AddressIdCache::Entry{{1, 2, 3, 4, 5}, ff8}));
    EXPECT_EQ(cache.Get(2), AddressIdCache::Blank());
    EXPECT_EQ(cache.Get(499), (AddressIdCache::Entry{{9, 9, 9, 9, 9}, ff8}));
}

TEST_F(AddressIds, IndexesOutsideTheListReadBlankAndWriteNothing)
{
    AddressIdCache cache;
    // -1 and 500 lie just outside the list; Get and Decode answer blank for them.
    for (int index : {-1, 500}) {
        cache.Set(index, {kShort, kLong});
        cache.UpdateChannelNameCache(current, index);
        EXPECT_EQ(cache.Get(index), AddressIdCache::Blank());
        EXPECT_EQ(AddressIdCache::Decode(current, index), AddressIdCache::Blank());
    }
    // The out-of-range Set calls must have written into no entry inside the list.
    for (int index = 0; index < AddressIdCache::kEntries; ++index)
        ASSERT_EQ(cache.Get(index), AddressIdCache::Blank());
}
