/*
 * Parses what the person types in the communication dialogs. Each parser trims blanks and tabs and
 * answers a value, or nothing to refuse the entry. Numbers pass through DigitsInRange. The dotted
 * address is split part by part and rebuilt, and the password is converted from UTF-8 to Latin-1
 * bytes.
 */
#include "app/CommOptionChecks.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A number written only with digits ("+5", "5x", "0x10" and "" are no numbers), within
// [low, high]; leading zeros are allowed.
std::optional<int> DigitsInRange(std::string_view text, int low, int high)
{
    // The digit check comes first because from_chars would accept a leading minus. An out-of-range
    // or overflowing value, such as "99999999999", gives an error, not a wrapped number.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

constexpr int kDottedParts = 4;
constexpr size_t kPartDigits = 3;
constexpr size_t kPasswordBytes = 10;

} // namespace

std::optional<int> ParseComPort(std::string_view text) { return DigitsInRange(Trimmed(text), 1, 256); }

std::optional<int> ParseTcpPort(std::string_view text) { return DigitsInRange(Trimmed(text), 1024, 65535); }

std::optional<std::string> ParseDottedQuad(std::string_view text)
{
    text = Trimmed(text);
    std::string normalised;
    for (int part = 0; part < kDottedParts; ++part) {
        const size_t dot = text.find('.');
        const bool last = part == kDottedParts - 1;
        // The dot must be missing exactly at the fourth part. "1.2.3" fails at its third part, and
        // "1.2.3.4.5" fails at its fourth.
        if (last != (dot == std::string_view::npos))
            return std::nullopt; // too few or too many parts
        const std::string_view digits = text.substr(0, dot);
        const auto value = DigitsInRange(digits, 0, 255);
        // The length check refuses "0001", though its value would fit.
        if (digits.size() > kPartDigits || !value)
            return std::nullopt;
        normalised += (part ? "." : "") + std::to_string(*value);
        // The last part takes the rest of the text, leaving it empty.
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return normalised;
}

std::optional<std::string> ClonePasswordBytes(std::string_view utf8)
{
    // Latin-1 is the first 256 code points: one or two UTF-8 bytes, the lead of a
    // two-byte one being C2 or C3.
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size())
            return std::nullopt;
        const auto trail = static_cast<uint8_t>(utf8[++i]);
        if ((trail & 0xC0) != 0x80)
            return std::nullopt;
        // Example: "é" is C3 A9, giving (3 << 6) | 0x29 = 0xE9. Only C2 and C3 leads are taken, so
        // just the low two bits of the lead matter.
        bytes += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
    }
    // The limit counts converted bytes, so ten accented letters pass although their UTF-8 is
    // twenty bytes.
    if (bytes.empty() || bytes.size() > kPasswordBytes)
        return std::nullopt;
    return bytes;
}

bool AccessCodeMatches(std::string_view typed, std::string_view stored) { return typed == stored; }
