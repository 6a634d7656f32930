/*
 * Writes and reads the radio's hex text: AppendHex emits fixed-width upper-case digits, and
 * ParseHex accepts only 0-9 and A-F.
 */
#include "tests/support/SimRadioHex.h"

namespace testing_support::sim_hex {

void AppendHex(std::vector<uint8_t>& out, unsigned value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Works from the top digit down: 0x1A with 4 digits shifts by 12, 8, 4 and 0 and gives 001A,
    // and bits above the width are dropped.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(static_cast<uint8_t>(kDigits[(value >> shift) & 0xF]));
}

std::optional<unsigned> ParseHex(std::span<const uint8_t> digits)
{
    unsigned value = 0;
    for (uint8_t c : digits) {
        if (!IsUpperHexDigit(c))
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

bool IsUpperHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool IsLowerHexLetter(uint8_t c) { return c >= 'a' && c <= 'f'; }

} // namespace testing_support::sim_hex
