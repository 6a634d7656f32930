#pragma once
#include <cstdint>
#include <span>

class cmcEeprom;

// Multi-byte fields and bits of an image, assembled byte by byte (little-endian).
// An address outside the image is fatal, as for single bytes: the layouts are the
// program's own constants, so only a wrongly sized image can get there.

uint16_t ReadU16(const cmcEeprom& image, int address);
uint32_t ReadU32(const cmcEeprom& image, int address);
void WriteU16(cmcEeprom& image, int address, uint16_t value);
void WriteU32(cmcEeprom& image, int address, uint32_t value);

void ReadBytes(const cmcEeprom& image, int address, std::span<uint8_t> destination);
void WriteBytes(cmcEeprom& image, int address, std::span<const uint8_t> source);
void FillBytes(cmcEeprom& image, int address, int length, uint8_t value);

// Bit n of a bitmap is bit n % 8 (from the least significant) of byte n / 8.
bool GetBit(const cmcEeprom& image, int bitmap, int n);
void SetBit(cmcEeprom& image, int bitmap, int n, bool value);

// True when every byte is 0xFF: an empty text or identifier.
bool IsAllFF(std::span<const uint8_t> bytes);
