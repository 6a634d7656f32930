#pragma once
#include "foundation/cmcBuff.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// How tests write and compare bytes.
using Bytes = std::vector<uint8_t>;

// "FE FE EE EF" (any separators, either case) as bytes.
Bytes Hex(std::string_view text);
// The characters of `text` as bytes.
Bytes Ascii(std::string_view text);
// The bytes of a buffer, and the bytes as text.
Bytes BytesOf(const cmcBuff& buffer);
std::string TextOf(const Bytes& bytes);
cmcBuff BuffOf(const Bytes& bytes);

// A stream of `count` bytes in which a lost, repeated or reordered byte shows: byte i is
// PatternByte(i), which repeats only after 256 * 256 bytes.
uint8_t PatternByte(size_t i);
Bytes Pattern(size_t count);

// `part` occurs in `bytes`.
bool Contains(const Bytes& bytes, const Bytes& part);

// Bytes one after another: Hex("FE FE") + Ascii("abc") + Hex("FD").
Bytes operator+(Bytes a, const Bytes& b);

} // namespace testing_support
