/*
 * Converts between bytes and hexadecimal text in three ways: a lenient reader that collects hex
 * digits into a cmcBuff, a writer of upper-case digit pairs, and a strict reader that rejects any
 * pair that is not hex.
 */
#include "foundation/HexText.h"

#include "foundation/cmcBuff.h"

#include <charconv>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of a hexadecimal digit, or -1.
int HexDigitValue(char c)
{
    int value = -1;
    // On a character that is not a hex digit, from_chars leaves value untouched, so the -1
    // remains; lower-case digits parse too.
    std::from_chars(&c, &c + 1, value, 16);
    return value;
}

} // namespace

cmcBuff HexTextToBytes(std::string_view text)
{
    cmcBuff bytes;
    int high = -1; // the first digit of a pair still waiting for its second
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.AppendByte(high << 4 | digit);
            high = -1;
        }
    }
    // "A b-C" yields the digits A, B and C: first 0xAB, then the lone C becomes 0xC0.
    if (high >= 0)
        bytes.AppendByte(high << 4);
    return bytes;
}

std::string StrToHexText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
    }
    return text;
}

std::optional<std::string> HexTextToStr(std::string_view text)
{
    std::string bytes;
    for (size_t pos = 0; pos < text.size(); pos += 2) {
        const std::string_view pair = text.substr(pos, 2);
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
        // The end check rejects a pair whose second character is not hex: "4G" parses as 4 but
        // stops one character short.
        if (ec != std::errc() || end != pair.data() + pair.size())
            return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}
