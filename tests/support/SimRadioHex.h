#pragma once
// Hex text as the simulated radio writes and reads it: upper-case digits only.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace testing_support::sim_hex {

// Appends `digits` upper-case hex digits of the value, most significant first.
void AppendHex(std::vector<uint8_t>& out, unsigned value, int digits);

// The value of a run of upper-case hex digits; nullopt when any byte is something else.
std::optional<unsigned> ParseHex(std::span<const uint8_t> digits);

bool IsUpperHexDigit(uint8_t c);
bool IsLowerHexLetter(uint8_t c);

} // namespace testing_support::sim_hex
