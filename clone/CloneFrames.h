#pragma once
// Composes the frames the computer sends to the radio. Request frames are written as hex
// text and turned into bytes; the text parts of data, end, clock and password frames are
// ASCII characters appended after that conversion, never converted themselves.
#include "foundation/cmcBuff.h"

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace clone_frames {

// Upper-case hex digits of the low `digits` nibbles of `value`.
std::string Hex(uint32_t value, int digits);

// E0, E2 or E3: "FEFE EE EF <command> %04X %04X FD" of the model id and sub code.
cmcBuff Request(uint8_t command, int model, int subCode);

// The checksum that makes the address, count, data and checksum bytes add up to 0 mod 256.
uint8_t DataChecksum(int address, std::span<const uint8_t> data);

// E4: FE FE EE EF E4, then ASCII text of the address, count, data and checksum, then FD.
cmcBuff Data(int address, std::span<const uint8_t> data);

// E5: the maker name, with `withCount` the two digits of (frame count mod 256), then FD.
cmcBuff End(bool withCount, int frameCount);

// The head of every E8 frame: "FEFE EE EF E8 %04X %04X %02X" as bytes.
cmcBuff CommandHead(int model, int subCode, uint8_t code);

// E8 0x82 with the local time as the ASCII digits "ssnnhhddmmyy".
cmcBuff SetClock(int model, int subCode, const std::tm& localTime);

// E8 0x80 with the first 10 bytes of the password (0xFF after them) as 20 ASCII hex digits.
cmcBuff ClonePassword(int model, int subCode, std::string_view password);

// E8 0x84, the initialise command.
cmcBuff Initialise(int model, int subCode);

} // namespace clone_frames
