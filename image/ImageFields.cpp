/*
 * Builds little-endian numbers, byte runs and bit flags from single image bytes. The numeric and
 * bit helpers go through GetByte and SetByte one byte at a time. The run helpers check the whole
 * block against the image first and then copy it in one ReadBlock or WriteBlock call.
 */
#include "image/ImageFields.h"

#include "image/cmcEeprom.h"

#include "foundation/Fatal.h"

#include <algorithm>
#include <vector>

namespace {

void RequireBlock(const cmcEeprom& image, int address, size_t length, const char* operation)
{
    // A zero length skips the check, so an empty span passes at any address. Otherwise a block
    // that does not fit the image is fatal, and the operation name appears in the message.
    if (length > 0 && !image.IsValidBlock(address, static_cast<int64_t>(length)))
        Fatal(std::string("Out of EEPROM image address (") + operation + ").");
}

} // namespace

uint16_t ReadU16(const cmcEeprom& image, int address)
{
    // The low byte comes first, so bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(image.GetByte(address) | image.GetByte(address + 1) << 8);
}

uint32_t ReadU32(const cmcEeprom& image, int address)
{
    // The two halves are read as separate 16-bit values, with the lower address being the low
    // half.
    return ReadU16(image, address) | static_cast<uint32_t>(ReadU16(image, address + 2)) << 16;
}

void WriteU16(cmcEeprom& image, int address, uint16_t value)
{
    image.SetByte(address, static_cast<uint8_t>(value));
    image.SetByte(address + 1, static_cast<uint8_t>(value >> 8));
}

void WriteU32(cmcEeprom& image, int address, uint32_t value)
{
    WriteU16(image, address, static_cast<uint16_t>(value));
    WriteU16(image, address + 2, static_cast<uint16_t>(value >> 16));
}

void ReadBytes(const cmcEeprom& image, int address, std::span<uint8_t> destination)
{
    RequireBlock(image, address, destination.size(), "GetByte");
    image.ReadBlock(address, destination.data(), static_cast<int64_t>(destination.size()));
}

void WriteBytes(cmcEeprom& image, int address, std::span<const uint8_t> source)
{
    RequireBlock(image, address, source.size(), "SetByte");
    image.WriteBlock(address, source.data(), static_cast<int64_t>(source.size()));
}

void FillBytes(cmcEeprom& image, int address, int length, uint8_t value)
{
    // A negative length is clamped to 0, which writes nothing.
    WriteBytes(image, address, std::vector<uint8_t>(static_cast<size_t>(std::max(length, 0)), value));
}

bool GetBit(const cmcEeprom& image, int bitmap, int n)
{
    // For n = 11, this reads bit 3 of the byte at bitmap + 1.
    return (image.GetByte(bitmap + n / 8) >> (n % 8) & 1) != 0;
}

void SetBit(cmcEeprom& image, int bitmap, int n, bool value)
{
    const int address = bitmap + n / 8;
    const auto mask = static_cast<uint8_t>(1u << (n % 8));
    const uint8_t byte = image.GetByte(address);
    // Read-modify-write, so the other seven bits of the byte are kept.
    image.SetByte(address, static_cast<uint8_t>(value ? byte | mask : byte & ~mask));
}

bool IsAllFF(std::span<const uint8_t> bytes)
{
    // An empty span counts as all 0xFF.
    return std::ranges::all_of(bytes, [](uint8_t b) { return b == 0xFF; });
}
