/*
 * Converts between hex or ASCII text, byte vectors and cmcBuff buffers, builds position-dependent
 * byte patterns for tests, and searches and joins byte vectors.
 */
#include "tests/support/Bytes.h"

#include "foundation/HexText.h"

#include <algorithm>

namespace testing_support {

Bytes Hex(std::string_view text) { return BytesOf(HexTextToBytes(text)); }

Bytes Ascii(std::string_view text) { return {text.begin(), text.end()}; }

Bytes BytesOf(const cmcBuff& buffer) { return {buffer.Data(), buffer.Data() + buffer.Length()}; }

std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

cmcBuff BuffOf(const Bytes& bytes)
{
    cmcBuff buffer;
    buffer.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

// Byte i is i*7 plus i/256, cut to 8 bits: i=1 gives 7, and i=256 gives (1792+1) mod 256 = 1, so
// each block of 256 bytes is shifted from the one before.
uint8_t PatternByte(size_t i) { return static_cast<uint8_t>(i * 7 + (i >> 8)); }

Bytes Pattern(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = PatternByte(i);
    return bytes;
}

// An empty part gives an empty match range, so it answers false.
bool Contains(const Bytes& bytes, const Bytes& part) { return !std::ranges::search(bytes, part).empty(); }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace testing_support
