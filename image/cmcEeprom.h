#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The radio's settings memory held in the computer: a flat array of bytes whose
// addresses are the radio's memory addresses. Plain data: no header, no checksum.
class cmcEeprom {
public:
    // Every image of this model is this long.
    static constexpr int kImageSize = 0xFFF0;

    cmcEeprom() = default;
    explicit cmcEeprom(int size) { Resize(size); }

    cmcEeprom& Assign(const cmcEeprom& other);
    bool Equals(const cmcEeprom& other) const { return bytes_ == other.bytes_; }
    bool NotEquals(const cmcEeprom& other) const { return !Equals(other); }

    // Sets the size (0 for a negative one) and clears every byte, even at the same size.
    void Resize(int size);
    int Size() const { return static_cast<int>(bytes_.size()); }
    bool IsValidAddress(int64_t address) const { return address >= 0 && address < Size(); }
    void Fill(uint8_t value);

    // Single bytes at addresses that come from outside; out of range is fatal.
    void SetByte(int64_t address, uint8_t value);
    uint8_t GetByte(int64_t address) const;

    // Block copies do nothing unless the whole block lies inside the image.
    void WriteBlock(int64_t address, const uint8_t* source, int64_t length);
    void ReadBlock(int64_t address, uint8_t* destination, int64_t length) const;
    bool IsValidBlock(int64_t address, int64_t length) const;

    // The bytes, bounded: code that indexes the image by its layout goes through these.
    std::span<uint8_t> Bytes() { return bytes_; }
    std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
