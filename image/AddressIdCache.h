#pragma once
#include <array>
#include <cstdint>

class cmcEeprom;

// Both identifiers of every address of the current image. The image keeps only the one
// its call type selects; the cache keeps the other too, so switching the call type back
// and forth loses neither. A new image rebuilds it from the image's own bytes.
class AddressIdCache {
public:
    static constexpr int kEntries = 500;

    using ShortId = std::array<uint8_t, 5>;
    using LongId = std::array<uint8_t, 8>;
    struct Entry {
        ShortId shortId;
        LongId longId;
        bool operator==(const Entry&) const = default;
    };

    AddressIdCache();

    // The entry of address `index`; all 0xFF outside the list.
    Entry Get(int index) const;
    // Nothing outside the list.
    void Set(int index, const Entry& entry);

    // Fills the cache from the image's addresses.
    void RebuildChannelNameCache(const cmcEeprom& image);
    // The same for one address; nothing outside the list.
    void UpdateChannelNameCache(const cmcEeprom& image, int index);

    // What the image's own identifier field says of address `index`: the long identifier
    // when its call type is 1, else the short one; the other (and any index outside the
    // list) is all 0xFF.
    static Entry Decode(const cmcEeprom& image, int index);
    static Entry Blank();

private:
    static bool IsValidIndex(int index) { return index >= 0 && index < kEntries; }

    std::array<Entry, kEntries> entries_;
};
