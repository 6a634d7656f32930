#pragma once
// The frames of the clone protocol: composing what the computer sends to the radio, and
// checking what the radio sends back.
//
// Request frames are written as hex text and turned into bytes; the text parts of data,
// end, clock and password frames are ASCII characters appended after that conversion,
// never converted themselves.
//
// The radio is untrusted: every length, address and digit it sends is checked before use.
// A received frame here is the bytes from its last 0xFE up to its 0xFD, neither included
// beyond that first 0xFE: FE EF EE <command> ...
#include "clone/dst_CDrv_Result.h"
#include "foundation/cmcBuff.h"
#include "image/cmcQcfFile.h"

#include <cstdint>
#include <ctime>
#include <optional>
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

// ---- What the radio sends ----

// The identify answer (E1): fills model, sub code and information block of `result`.
int ParseIdentifyAnswer(std::span<const uint8_t> frame, dst_CDrv_Result& result);
// The text of a data frame (after E4): stores its bytes into the result image and map.
// An address past `imageSize` (or past the result image) is out of range.
int ParseDataFrame(std::span<const uint8_t> text, int imageSize, dst_CDrv_Result& result);
// The payload of an end frame (after E5), with `withCount` carrying `frameCount` mod 256.
int CheckEndPayload(std::span<const uint8_t> payload, bool withCount, int frameCount);
// The addresses a read received against the wanted ranges: 0, 8 (missing) or 9 (outside).
int CheckRangeCoverage(const dst_CDrv_Result& result, std::span<const CloneRange> ranges, int imageSize);
// The answer to the end of a write (E6): 0 for "FE EF EE E6 00", else 10.
int CheckWriteEndAnswer(std::span<const uint8_t> frame);
// The answer to the clock frame (E8 83) of a request of `model`: 0, else 6.
int CheckClockAnswer(std::span<const uint8_t> frame, int model);
// The answer to the clone password (E8 81) of a request of `model`: 0 when accepted, 20
// when refused, 6 when malformed.
int CheckPasswordAnswer(std::span<const uint8_t> frame, int model);

// The most answer bytes an adjustment item keeps.
inline constexpr int kMaxAdjustAnswerBytes = 2;
// The answer bytes of an adjustment item's answer (E8 ..., without the FD), or nullopt
// when the frame is no good answer to item `code` of a request of `model`: shorter than
// FE EF EE E8, model, sub code, code and one pair; not FE EF EE E8; another model;
// another item code (a late answer to an earlier frame); or text after the code byte that
// is not whole pairs of upper-case hex digits. Pairs after the second are checked but not kept.
std::optional<AdjustAnswer> ParseAdjustAnswer(std::span<const uint8_t> frame, int model, uint8_t code);

} // namespace clone_frames
