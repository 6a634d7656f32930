/*
 * Holds the image bytes in a vector. Single-byte access calls Fatal on a bad address, while block
 * copies outside the image silently do nothing. Assign takes the other image's size along with its
 * bytes.
 */
#include "image/cmcEeprom.h"

#include "foundation/Fatal.h"

#include <algorithm>

cmcEeprom& cmcEeprom::Assign(const cmcEeprom& other)
{
    bytes_ = other.bytes_;
    return *this;
}

void cmcEeprom::Resize(int size)
{
    // assign zero-fills the whole vector at the new size, which is why even an unchanged size
    // clears every byte.
    bytes_.assign(static_cast<size_t>(std::max(size, 0)), 0);
}

void cmcEeprom::Fill(uint8_t value)
{
    std::ranges::fill(bytes_, value);
}

void cmcEeprom::SetByte(int64_t address, uint8_t value)
{
    if (!IsValidAddress(address))
        Fatal("Out of EEPROM image address (SetByte).");
    bytes_[static_cast<size_t>(address)] = value;
}

uint8_t cmcEeprom::GetByte(int64_t address) const
{
    if (!IsValidAddress(address))
        Fatal("Out of EEPROM image address (GetByte).");
    return bytes_[static_cast<size_t>(address)];
}

// For an image of 0xFFF0 bytes, address 0xFFE0 with length 16 passes (16 <= 16), length 17 fails,
// and length 0 always fails.
bool cmcEeprom::IsValidBlock(int64_t address, int64_t length) const
{
    // Compared as size - address so a huge length cannot overflow the test.
    return IsValidAddress(address) && length >= 1 && length <= Size() - address;
}

void cmcEeprom::WriteBlock(int64_t address, const uint8_t* source, int64_t length)
{
    // An invalid block writes nothing and reports nothing, so the caller cannot tell it was
    // skipped.
    if (IsValidBlock(address, length))
        std::copy_n(source, length, bytes_.begin() + address);
}

void cmcEeprom::ReadBlock(int64_t address, uint8_t* destination, int64_t length) const
{
    if (IsValidBlock(address, length))
        std::copy_n(bytes_.begin() + address, length, destination);
}
