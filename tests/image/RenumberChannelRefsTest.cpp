// A move renumbers every reference to the moved entries, through the temporary number.
#include "tests/image/ListFixture.h"

#include "image/ListLayout.h"
#include "image/RenumberChannelRefs.h"
#include "image/cmcClipCh.h"

using namespace list_tests;

namespace {

// The temporary number lets a swap run as 3 to temp, 8 to 3, temp to 8, so at no step do both
// entries' references share one number.
constexpr int kTemp = RenumberChannelRefs::kTemporary;

// Record i of every site refers to 3, 8 or 5 in turn; channel 3 belongs to the even
// networks, channel 8 to the odd ones, channel 5 to all.
void Plant(cmcEeprom& image)
{
    // Record i of each site gets 3, 8, 5 in turn: i = 0 gives 3, i = 1 gives 8, i = 2 gives 5, i =
    // 3 gives 3 again.
    for (const DocumentedSite& site : kDocumentedSites)
        for (int i = 0; i < site.count; ++i)
            WriteSite(image, site, i, std::array{3, 8, 5}[static_cast<size_t>(i % 3)]);
    for (int network = 0; network < 10; ++network) {
        SetMember(image, network, 3, network % 2 == 0);
        SetMember(image, network, 8, network % 2 == 1);
        SetMember(image, network, 5, true);
    }
}

// The planted image with 3 and 8 exchanged in the references to `kind`.
cmcEeprom Swapped(const cmcEeprom& planted, int kind)
{
    // Only sites that refer to `kind` change, with 3 and 8 exchanged and 5 left alone; member bits
    // are exchanged only for channels.
    cmcEeprom expected = planted;
    for (const DocumentedSite& site : kDocumentedSites)
        if (site.referencedKind == kind)
            for (int i = 0; i < site.count; ++i)
                WriteSite(expected, site, i, std::array{8, 3, 5}[static_cast<size_t>(i % 3)]);
    if (kind == kListChannel)
        for (int network = 0; network < 10; ++network) {
            SetMember(expected, network, 8, network % 2 == 0);
            SetMember(expected, network, 3, network % 2 == 1);
        }
    return expected;
}

class Renumber : public ListFixture, public testing::WithParamInterface<int> {};
class RenumberCommand : public ListFixture {};

} // namespace

TEST_P(Renumber, SwappingThroughTheTemporaryExchangesEveryReference)
{
    const int kind = GetParam();
    // The expected image is built from the planted one before any renumbering touches `current`.
    Plant(current);
    const cmcEeprom expected = Swapped(current, kind);
    RenumberChannelRefs renumber(current);
    // The three calls form the swap through the temporary number.
    renumber(kind, 3, kTemp);
    renumber(kind, 8, 3);
    renumber(kind, kTemp, 8);
    EXPECT_TRUE(current.Equals(expected));
    // No reference may be left holding 0xFFFE on a 2-byte site or 0xFE on a 1-byte site.
    for (const DocumentedSite& site : kDocumentedSites)
        for (int i = 0; i < site.count; ++i)
            ASSERT_NE(ReadSite(current, site, i), site.width == 2 ? 0xFFFE : 0xFE);
}

INSTANTIATE_TEST_SUITE_P(ReferencedKinds, Renumber,
                         testing::Values(kListChannel, kListNetwork, kListMessage, kListPhoneLink, kListAleNetId));

TEST_F(RenumberCommand, RenumberingChangesNothingForTheSameNumberOrAnUnreferencedKind)
{
    Plant(current);
    const cmcEeprom before = current;
    RenumberChannelRefs renumber(current);
    // Renumbering a number to itself is expected to write nothing.
    renumber(kListNetwork, 3, 3);
    // These kinds (26 among them) are not in the referenced kinds of the Renumber cases, and
    // renumbering any of them leaves the image unchanged.
    for (int kind : std::initializer_list<int>{26, kListAddress, kListProfile, kListAleSelfId, kListAleCallId,
                                               kListAleMessage, kListMembership})
        renumber(kind, 3, 8);
    EXPECT_TRUE(current.Equals(before));
}

TEST_F(RenumberCommand, MemberBitsStayWhenANumberIsNoChannel)
{
    Plant(current);
    RenumberChannelRefs renumber(current);
    // 600 is past the channel list: the references still become 600, but channel 3's member bits
    // keep their even-network pattern.
    renumber(kListChannel, 3, 600);
    for (int network = 0; network < 10; ++network)
        EXPECT_EQ(IsMember(current, network, 3), network % 2 == 0);
    EXPECT_EQ(ReadSite(current, kDocumentedSites[0], 0), 600) << "the references still move";
}

TEST_F(RenumberCommand, AMoveThatRenumbersBeforeItPastesKeepsTheUsedEntrysReferences)
{
    // Channel 4 is in use and referred to; channel 3 above it is empty. Move row 4 up.
    datCh used = Load(kListChannel, 4);
    used.RxFreq = 7000000;
    used.Name = Text<20>("USED");
    used.Store();
    // Address 0 and phone link 1 refer to channel 4, and channel 4 is a member of network 2.
    PutU16(current, 0x4039 + 29, 4);        // address 0 -> channel 4
    PutU16(current, 0x8A8F + 28 + 26, 4);   // phone link 1 -> channel 4
    SetMember(current, 2, 4, true);

    // Both rows are copied to clipboards before any renumbering, so the pastes write the rows'
    // original contents.
    cmcClipCh neighbour(model), moved(model);
    neighbour.Copy(current, kListChannel, 3, 1);
    moved.Copy(current, kListChannel, 4, 1);
    RenumberChannelRefs renumber(current);
    // The references are renumbered before the pastes, so the references to the used channel
    // follow it from row 4 to row 3.
    renumber(kListChannel, 3, kTemp);
    renumber(kListChannel, 4, 3);
    renumber(kListChannel, kTemp, 4);
    // Pasting the rows in swapped order finishes the move; the empty row 3 ends up on row 4.
    moved.Paste(current, kListChannel, 3, 1);
    neighbour.Paste(current, kListChannel, 4, 1);

    EXPECT_EQ(Load(kListChannel, 3).Name, Text<20>("USED"));
    EXPECT_EQ(Load(kListChannel, 4).Used, 0);
    EXPECT_EQ(U16(current, 0x4039 + 29), 3);
    EXPECT_EQ(U16(current, 0x8A8F + 28 + 26), 3);
    // The membership moved with the used entry: network 2 now has row 3 and no longer has row 4.
    EXPECT_TRUE(IsMember(current, 2, 3));
    EXPECT_FALSE(IsMember(current, 2, 4));
}
