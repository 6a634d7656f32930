/*
 * Fills an image's lists by writing bytes straight into it. FillLists draws from one seeded
 * generator through three passes: records, then references, then network membership, so their
 * order fixes the image for a seed. FillWidestLists writes each record of every kind with its
 * widest content and then zeroes the reference fields. StoreEveryEntry passes every entry once
 * through a record object bound to the image.
 */
#include "tests/support/FilledLists.h"

#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"

#include <random>

namespace testing_support {

namespace {

// The field whose content decides whether an entry is in use.
struct KeyField {
    // Byte offset of the key field within an entry's record.
    int offset;
    // Length of the key field in bytes.
    int size;
};

// The default branch serves every kind not named above.
KeyField KeyOf(int kind)
{
    switch (kind) {
    case kListChannel: return {ChannelField::RxFreq, 4};
    case kListNetwork:
    case kListAddress: return {0, kNameSize};
    case kListMessage: return {0, kMessageSize};
    case kListPhoneLink: return {PhoneLinkField::ShortId, kShortIdSize};
    case kListProfile: return {ProfileField::ShortId, kShortIdSize};
    case kListAleMessage: return {0, kAleMessageSize};
    default: return {0, kAleIdSize}; // the ALE identifier lists
    }
}

// Every byte gets a random value from 1 to 127. Then every third entry (i = 2, 5, 8, ...) has its
// key field blanked, to zeros for a channel and to 0xFF otherwise. Each other channel gets a
// receive frequency from 1,000,000 to 28,999,999.
void FillRecords(cmcEeprom& image, const ListLayout& layout, std::mt19937& random)
{
    for (int i = 0; i < layout.entries; ++i) {
        const int record = EntryAddress(layout, i);
        for (int b = 0; b < layout.size; ++b)
            image.SetByte(record + b, static_cast<uint8_t>(random() % 0x7F + 1));
        const KeyField key = KeyOf(layout.kind);
        if (i % 3 == 2)
            for (int b = 0; b < key.size; ++b)
                image.SetByte(record + key.offset + b, layout.kind == kListChannel ? 0x00 : 0xFF);
        else if (layout.kind == kListChannel)
            WriteU32(image, record + ChannelField::RxFreq, 1000000 + static_cast<uint32_t>(random() % 28000000));
        // Only entry 4 is marked exclusive, so a network list of fewer than five entries has none.
        if (layout.kind == kListNetwork)
            image.SetByte(record + NetworkField::Exclusive, i == 4 ? 1 : 0);
        // The bitmap bit is set exactly for the blanked entries and cleared for the rest.
        SetBit(image, layout.usedBitmap, i, i % 3 == 2);
    }
}

// For each site that refers to `referencedKind`, every holder entry gets a random entry number
// below the referenced list's count. Every fifth holder entry (i = 4, 9, ...) gets kNoReference
// instead and draws no random number.
void PlantReferences(cmcEeprom& image, int referencedKind, std::mt19937& random)
{
    const int entries = FindListLayout(referencedKind)->entries;
    for (const ReferenceSite& site : ReferenceSitesOf(referencedKind)) {
        const ListLayout& holder = *FindListLayout(site.kind);
        for (int i = 0; i < holder.entries; ++i) {
            const int address = EntryAddress(holder, i) + site.offset;
            const int value = i % 5 == 4 ? kNoReference : static_cast<int>(random() % static_cast<unsigned>(entries));
            // A two-byte site takes the value as 16 bits, any other width as one byte.
            if (site.width == 2)
                WriteU16(image, address, static_cast<uint16_t>(value));
            else
                image.SetByte(address, static_cast<uint8_t>(value));
        }
    }
}

// A BCD identifier of `digits` digits in a field of `size` bytes, the rest unused.
void FillBcd(cmcEeprom& image, int address, int size, int digits, char digit)
{
    // Turns the digit character into its value, so '7' makes bytes of 0x77.
    const int nibble = digit - '0';
    FillBytes(image, address, size, 0xFF);
    // The first digits/2 bytes hold the digit in both nibbles and the rest stay 0xFF. For example,
    // size 4, digits 6 and '7' give 77 77 77 FF.
    FillBytes(image, address, digits / 2, static_cast<uint8_t>(nibble << 4 | nibble));
}

void FillWidestRecord(cmcEeprom& image, int kind, int record, const WidestCharacters& widest)
{
    const auto text = [&](int offset, int size, char c) { FillBytes(image, record + offset, size, static_cast<uint8_t>(c)); };
    switch (kind) {
    case kListChannel:
        // Both frequencies take kMaxFrequency.
        WriteU32(image, record + ChannelField::RxFreq, kMaxFrequency);
        WriteU32(image, record + ChannelField::TxFreq, kMaxFrequency);
        text(ChannelField::Name, kNameSize, widest.printable);
        break;
    case kListNetwork: text(NetworkField::Name, kNameSize, widest.printable); break;
    case kListAddress:
        text(AddressField::Name, kNameSize, widest.printable);
        // An address uses every byte of its long id (two digits a byte) and marks its call type as
        // the long id.
        FillBcd(image, record + AddressField::Id, kLongIdSize, 2 * kLongIdSize, widest.digit);
        image.SetByte(record + AddressField::CallType, kLongIdCallType);
        break;
    case kListMessage: text(0, kMessageSize, widest.printable); break;
    case kListPhoneLink:
        text(PhoneLinkField::Name, kNameSize, widest.printable);
        FillBcd(image, record + PhoneLinkField::ShortId, kShortIdSize, kShortIdDigits, widest.digit);
        break;
    case kListProfile:
        text(ProfileField::Name, kNameSize, widest.printable);
        FillBcd(image, record + ProfileField::ShortId, kShortIdSize, kShortIdDigits, widest.digit);
        break;
    // ALE messages use the six-bit character and the ALE identifier lists the upper alphanumeric
    // one.
    case kListAleMessage: text(0, kAleMessageSize, widest.sixBit); break;
    default: text(AleIdField::Id, kAleIdSize, widest.upperAlnum); break; // the ALE identifier lists
    }
}

} // namespace

// Writes every record of every list with its widest content, then zeroes every reference field at
// every holder entry, so each one points at entry 0 of its list.
void FillWidestLists(cmcEeprom& image, const WidestCharacters& widest)
{
    for (const ListLayout& layout : ListLayouts()) {
        for (int i = 0; i < layout.entries; ++i) {
            FillWidestRecord(image, layout.kind, EntryAddress(layout, i), widest);
            // Clears the bit, the state FillRecords leaves for the entries it keeps in use.
            SetBit(image, layout.usedBitmap, i, false);
        }
    }
    for (const ListLayout& layout : ListLayouts())
        for (const ReferenceSite& site : ReferenceSitesOf(layout.kind))
            for (int i = 0; i < FindListLayout(site.kind)->entries; ++i)
                FillBytes(image, EntryAddress(*FindListLayout(site.kind), i) + site.offset, site.width, 0);
}

// Any change to the order of passes, layouts or draws changes the image for every seed.
void FillLists(cmcEeprom& image, unsigned seed)
{
    std::mt19937 random(seed);
    for (const ListLayout& layout : ListLayouts())
        FillRecords(image, layout, random);
    for (const ListLayout& layout : ListLayouts())
        PlantReferences(image, layout.kind, random);
    // Each network and channel pair is a member with one chance in four.
    for (int network = 0; network < kNetworkCount; ++network)
        for (int channel = 0; channel < kChannelCount; ++channel)
            SetNetworkMember(image, network, channel, random() % 4 == 0);
}

// Each entry is loaded into one record object and stored back at the same row, list by list.
void StoreEveryEntry(ListContext& context, cmcEeprom& image)
{
    datCh record(context, &image);
    for (const ListLayout& layout : ListLayouts())
        for (int row = 0; row < layout.entries; ++row)
            record.LoadAt(layout.kind, row).StoreAt(layout.kind, row);
}

} // namespace testing_support
