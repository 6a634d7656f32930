// The model's data: preparing a loaded or saved image, the option bytes and the maps.
#include "tests/image/ListFixture.h"

#include "image/AddressIdCache.h"
#include "image/ModelIdentity.h"
#include "foundation/CellIds.h"

using namespace list_tests;

namespace {

class ModelDataTest : public ListFixture {
protected:
    // Seeds the image with values that differ from the template (byte 0x0700, the maker text, both
    // bytes at 0xCA3B and 0xCA3C) so each test can tell which bytes preparation overwrites.
    ModelDataTest()
    {
        current.SetByte(0x0700, 7);
        current.WriteBlock(kMakerTextAddress, reinterpret_cast<const uint8_t*>("XXXXXXXX"), 8);
        current.SetByte(0xCA3B, 0);
        current.SetByte(0xCA3C, 0);
        // Address 1 has a long identifier, address 2 a short one.
        const uint8_t longId[] = {1, 2, 3, 4, 5, 6, 7, 8, 1};
        current.WriteBlock(0x4039 + 35 + 20, longId, 9);
        const uint8_t shortId[] = {9, 8, 7, 6, 5, 0xFF, 0xFF, 0xFF, 0};
        current.WriteBlock(0x4039 + 70 + 20, shortId, 9);
        // Cache entry 0 is set by hand, and not from the image, so a test can tell a kept cache
        // from a rebuilt one.
        model.AddressIds().Set(0, {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2}});
    }

    // Checks the two regions that preparing after a load copies from the template: byte 0x0700 and
    // the 8 maker-text bytes.
    void ExpectCopiedFromTheTemplate()
    {
        EXPECT_EQ(current.GetByte(0x0700), templateImage.GetByte(0x0700));
        EXPECT_EQ(Bytes(current, kMakerTextAddress, 8), Bytes(templateImage, kMakerTextAddress, 8));
    }
};

// The blank short identifier (5 bytes) and long identifier (8 bytes), used to write an expected
// entry in which only one of the two is set.
const auto kFf5 = AddressIdCache::Blank().shortId;
const auto kFf8 = AddressIdCache::Blank().longId;

} // namespace

TEST_F(ModelDataTest, PrepareForSavingMarksTheImageAndTakesTheTemplatesBytes)
{
    // Argument 1 selects the saving preparation; the expectations below follow from it.
    model.PrepareSettings(current, 1);
    EXPECT_EQ(current.GetByte(0xCA3B), 0xFF);
    EXPECT_EQ(current.GetByte(0xCA3C), 0xFF);
    EXPECT_EQ(Bytes(current, kMakerTextAddress, 8), (std::vector<uint8_t>{'Q', 'A', 'R', 'N', ' ', 'I', 'n', 'c'}));
    EXPECT_EQ(current.GetByte(0x0700), 2);
    // Preparing for saving leaves the cache alone, so entry 0 keeps the value set by hand in the
    // constructor.
    EXPECT_NE(model.AddressIds().Get(0), AddressIdCache::Blank()) << "the cache stays";
}

TEST_F(ModelDataTest, PrepareAfterLoadingRebuildsTheIdentifierCache)
{
    // Argument 0 selects the preparation after loading: 0xCA3B keeps its 0 and the template
    // regions are copied.
    model.PrepareSettings(current, 0);
    EXPECT_EQ(current.GetByte(0xCA3B), 0);
    ExpectCopiedFromTheTemplate();
    // The cache is rebuilt from the image, so the hand-set entry 0 is blank again.
    EXPECT_EQ(model.AddressIds().Get(0), AddressIdCache::Blank());
    // Address 1 gets only the long identifier, the first 8 of the 9 bytes written in the
    // constructor; address 2 gets only the short one, its first 5 bytes.
    EXPECT_EQ(model.AddressIds().Get(1), (AddressIdCache::Entry{kFf5, {1, 2, 3, 4, 5, 6, 7, 8}}));
    EXPECT_EQ(model.AddressIds().Get(2), (AddressIdCache::Entry{{9, 8, 7, 6, 5}, kFf8}));
}

// The caller builds the new document's tree and fits it: an announcement would only have
// pruned the tree about to be replaced.
TEST_F(ModelDataTest, AfterLoadChangesToTheImagesModelTypeThenPreparesAndAnnouncesNothing)
{
    // Each case writes the model byte at 0x0680 and gives the model type the callback has to
    // receive.
    const std::pair<uint8_t, int> cases[] = {{0x13, 3}, {0x02, 0}, {0x01, 1}, {0xF3, 3}, {0x0F, 0}};
    for (const auto& [modelByte, type] : cases) {
        SCOPED_TRACE(modelByte);
        current.SetByte(0x0680, modelByte);
        // Events are cleared on each pass, so the empty check at the end judges only this load.
        events.clear();
        int changedTo = -1;
        // The callback switches the model type and replaces the template. The maker text in
        // `current` starting with "NEW" shows that preparation used the template as it stood after
        // the callback.
        model.AfterLoad(current, [&](int modelType) {
            changedTo = modelType;
            model.SetModelType(modelType);
            templateImage = testing_support::MakeBlankImage(modelType);
            templateImage.WriteBlock(kMakerTextAddress, reinterpret_cast<const uint8_t*>("NEW TEXT"), 8);
        });
        EXPECT_EQ(changedTo, type);
        EXPECT_EQ(model.ModelType(), type);
        EXPECT_EQ(Bytes(current, kMakerTextAddress, 3), (std::vector<uint8_t>{'N', 'E', 'W'}));
        // The cache is rebuilt from the image on each pass, so address 1 keeps the long identifier
        // from the constructor.
        EXPECT_EQ(model.AddressIds().Get(1).longId, (AddressIdCache::LongId{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_TRUE(events.empty());
    }
}

// A setting added in bytes older documents and radios left erased: an image that never
// stored it takes the default of the template the load changed to; a value it stored,
// 0xFF in some of its bytes too, stays.
TEST_F(ModelDataTest, AfterLoadGivesTheSettingsAnImageNeverStoredTheirDefaults)
{
    constexpr int kSetting = 0xD363;
    constexpr int kRowFlag = 0xD2D3;
    constexpr int kUnlisted = 0xD365;
    const UnstoredField fields[] = {{kSetting, 2}, {kRowFlag, 1}};
    // Only the fields listed here get defaults: the 2-byte setting and the 1-byte row flag;
    // kUnlisted sits outside both.
    model.SetUnstoredFields(fields);
    const struct {
        const char* name;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"never stored", {0xFF, 0xFF}, {0x34, 0x12}},
        {"stored", {0x02, 0x00}, {0x02, 0x00}},
        {"stored with 0xFF in one byte", {0xFF, 0x01}, {0xFF, 0x01}},
    };
    // Example: stored FF FF counts as never stored and takes the template's 34 12, while FF 01
    // holds a non-erased byte and stays as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        current.WriteBlock(kSetting, c.stored.data(), 2);
        current.SetByte(kRowFlag, 0xFF);
        current.SetByte(kUnlisted, 0xFF);
        // The template is built again inside the callback, so the default comes from the template
        // in place after the type change.
        model.AfterLoad(current, [&](int) {
            templateImage = testing_support::MakeBlankImage(0);
            templateImage.WriteBlock(kSetting, std::vector<uint8_t>{0x34, 0x12}.data(), 2);
        });
        EXPECT_EQ(Bytes(current, kSetting, 2), c.expected);
        // The erased row flag becomes 0x00.
        EXPECT_EQ(current.GetByte(kRowFlag), 0x00) << "the row is unlocked";
        EXPECT_EQ(current.GetByte(kUnlisted), 0xFF) << "a byte no field names stays";
    }
}

TEST_F(ModelDataTest, TheActiveOptionByteIsChosenByTheThird)
{
    // With the default option bytes the active byte is 0; a third byte of 0 selects the first byte
    // and 1 selects the second.
    EXPECT_EQ(model.GetActiveOptionByte(), 0);
    model.OptionBytes = {0x11, 0x22, 0};
    EXPECT_EQ(model.GetActiveOptionByte(), 0x11);
    model.OptionBytes[2] = 1;
    EXPECT_EQ(model.GetActiveOptionByte(), 0x22);
}

TEST_F(ModelDataTest, TheNetworkColumnsShowTheNetworksInOrder)
{
    // The default column map lists networks 0 to 9 in order.
    EXPECT_EQ(model.NetworkColumnMap, (std::array<uint8_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ModelDataTest, OwnFlagsAreTheCurrentImagesAndRowFlagsTheGivenImages)
{
    // A flag set through CT_NetworkChannels row 5 is expected to read back through CT_NetworkList
    // row 7.
    model.SetTableFlag(CT_NetworkChannels, 5, 0x08);
    EXPECT_EQ(model.GetTableFlag(CT_NetworkList, 7), 0x08);
    // Own table flags go to the current image: CT_Set_Time lands at 0xD1E0 and reads back through
    // CT_Setmode.
    model.SetOwnTableFlag(CT_Set_Time, 0x04);
    EXPECT_EQ(current.GetByte(0xD1E0), 0x04);
    EXPECT_EQ(model.GetOwnTableFlag(CT_Setmode), 0x04);

    const cmcEeprom before = current;
    // Row 500 is past the channel list, so the write is dropped and the image stays
    // byte-identical.
    model.SetOwnRowFlag(CT_ChannelList, 500, 0x08);
    EXPECT_TRUE(current.Equals(before));
    model.SetOwnRowFlag(CT_ChannelList, 499, 0x08);
    EXPECT_EQ(model.GetOwnRowFlag(CT_ChannelList, 499), 0x08);
    // Row flags go to the image passed in: the template gets 0x0C at 51995 + 3, while the current
    // image's row 3 stays 0.
    model.SetRowFlag(templateImage, CT_ChannelList, 3, 0x0C);
    EXPECT_EQ(templateImage.GetByte(51995 + 3), 0x0C);
    EXPECT_EQ(model.GetRowFlag(current, CT_ChannelList, 3), 0);
}
