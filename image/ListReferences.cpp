/*
 * Renames or removes the references that records of one list hold to entries of another, and keeps
 * each network's channel member bits. Each referenced kind has a fixed table of sites, each giving
 * the holding list, the field offset and the width. RewriteReferences walks every site of a kind
 * over every entry of the holding list and replaces matching numbers. RemoveReferences rewrites
 * matches to the none value and, for a channel, also clears its bit in every network's member
 * bitmap.
 */
#include "image/ListReferences.h"

#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"

#include <array>

namespace {

// Channel numbers are held in two bytes. Every other referenced kind is held in one byte.
constexpr std::array<ReferenceSite, 2> kChannelSites{{
    {kListAddress, AddressField::ChRef, 2},
    {kListPhoneLink, PhoneLinkField::ChRef, 2},
}};
constexpr std::array<ReferenceSite, 5> kNetworkSites{{
    {kListAddress, AddressField::NetRef, 1},
    {kListPhoneLink, PhoneLinkField::NetRef, 1},
    {kListProfile, ProfileField::NetRef, 1},
    {kListAleSelfId, AleIdField::NetRef, 1},
    {kListAleCallId, AleIdField::NetRef, 1},
}};
constexpr std::array<ReferenceSite, 1> kMessageSites{{{kListAddress, AddressField::MsgRef, 1}}};
constexpr std::array<ReferenceSite, 1> kPhoneLinkSites{{{kListAddress, AddressField::PhoneRef, 1}}};
constexpr std::array<ReferenceSite, 2> kAleNetIdSites{{
    {kListAleSelfId, AleIdField::AleNetRef, 1},
    {kListAleCallId, AleIdField::AleNetRef, 1},
}};

void RewriteSite(cmcEeprom& image, const ReferenceSite& site, int from, int to)
{
    const ListLayout& layout = *FindListLayout(site.kind);
    for (int i = 0; i < layout.entries; ++i) {
        const int address = EntryAddress(layout, i) + site.offset;
        // Both numbers are cut to the site's width. On a one-byte site, `to` = kNoReference
        // (0xFFFF) is stored as 0xFF.
        if (site.width == 2 && ReadU16(image, address) == static_cast<uint16_t>(from))
            WriteU16(image, address, static_cast<uint16_t>(to));
        else if (site.width == 1 && image.GetByte(address) == static_cast<uint8_t>(from))
            image.SetByte(address, static_cast<uint8_t>(to));
    }
}

// Both callers use this bounds test, so a position outside the network or channel counts never
// reaches the bitmap.
bool IsMemberPosition(int network, int channel)
{
    return network >= 0 && network < kNetworkCount && channel >= 0 && channel < kChannelCount;
}

// The start of network `network`'s member bitmap inside its network-list entry; bit `channel` from
// there is that channel's membership.
int MemberBitmap(int network)
{
    return EntryAddress(*FindListLayout(kListNetwork), network) + NetworkField::MemberBits;
}

} // namespace

std::span<const ReferenceSite> ReferenceSitesOf(int referencedKind)
{
    switch (referencedKind) {
    case kListChannel: return kChannelSites;
    case kListNetwork: return kNetworkSites;
    case kListMessage: return kMessageSites;
    case kListPhoneLink: return kPhoneLinkSites;
    case kListAleNetId: return kAleNetIdSites;
    // An empty span makes RewriteReferences and RemoveReferences do nothing for kinds that nothing
    // refers to.
    default: return {};
    }
}

void RewriteReferences(cmcEeprom& image, int referencedKind, int from, int to)
{
    for (const ReferenceSite& site : ReferenceSitesOf(referencedKind))
        RewriteSite(image, site, from, to);
}

void RemoveReferences(cmcEeprom& image, int referencedKind, int index)
{
    RewriteReferences(image, referencedKind, index, kNoReference);
    // Only channels have member bits, so every other kind is done once its references are
    // rewritten.
    if (referencedKind != kListChannel)
        return;
    for (int network = 0; network < kNetworkCount; ++network)
        SetNetworkMember(image, network, index, false);
}

bool IsNetworkMember(const cmcEeprom& image, int network, int channel)
{
    return IsMemberPosition(network, channel) && GetBit(image, MemberBitmap(network), channel);
}

void SetNetworkMember(cmcEeprom& image, int network, int channel, bool member)
{
    if (IsMemberPosition(network, channel))
        SetBit(image, MemberBitmap(network), channel, member);
}
