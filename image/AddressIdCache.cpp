/*
 * Keeps a short and a long identifier for each of the 500 addresses, with every byte 0xFF meaning
 * none. Decode reads the image's single identifier field into the slot that the call type selects.
 * Rebuild and Update store that result over both slots of an entry, so the unselected slot becomes
 * 0xFF. Set stores an entry as given.
 */
#include "image/AddressIdCache.h"

#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"

AddressIdCache::AddressIdCache() { entries_.fill(Blank()); }

AddressIdCache::Entry AddressIdCache::Blank()
{
    Entry entry;
    entry.shortId.fill(0xFF);
    entry.longId.fill(0xFF);
    return entry;
}

AddressIdCache::Entry AddressIdCache::Get(int index) const
{
    // An index outside 0..499 returns a blank entry instead of failing.
    return IsValidIndex(index) ? entries_[static_cast<size_t>(index)] : Blank();
}

void AddressIdCache::Set(int index, const Entry& entry)
{
    if (IsValidIndex(index))
        entries_[static_cast<size_t>(index)] = entry;
}

void AddressIdCache::RebuildChannelNameCache(const cmcEeprom& image)
{
    for (int index = 0; index < kEntries; ++index)
        UpdateChannelNameCache(image, index);
}

void AddressIdCache::UpdateChannelNameCache(const cmcEeprom& image, int index)
{
    if (IsValidIndex(index))
        entries_[static_cast<size_t>(index)] = Decode(image, index);
}

AddressIdCache::Entry AddressIdCache::Decode(const cmcEeprom& image, int index)
{
    Entry entry = Blank();
    if (!IsValidIndex(index))
        return entry;
    // Index 2 reads the record at 0x4039 + 2 * 35 = 0x407F.
    const int record = EntryAddress(*FindListLayout(kListAddress), index);
    // Only a call type of exactly 1 reads 8 bytes into the long slot. Any other byte, including an
    // erased 0xFF, reads the first 5 bytes of the same field into the short slot.
    if (image.GetByte(record + AddressField::CallType) == kLongIdCallType)
        ReadBytes(image, record + AddressField::Id, entry.longId);
    else
        ReadBytes(image, record + AddressField::Id, entry.shortId);
    return entry;
}
