/*
 * Checks that the field is 16 hexadecimal characters, decodes its third and fourth numbers with
 * from_chars, and prints them in decimal. It returns dashes when either number is all F.
 */
#include "cells/SerialNumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t kFieldLength = 16;

uint32_t HexNumber(std::string_view digits)
{
    uint32_t value = 0;
    // Every digit was checked before this call, so from_chars reads the whole span; 8 hex digits
    // fit in uint32_t.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

} // namespace

std::optional<std::string> FormatSerialNumber(std::string_view field)
{
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (field.size() != kFieldLength || !std::all_of(field.begin(), field.end(), isHex))
        return std::nullopt;
    const uint32_t third = HexNumber(field.substr(6, 2));
    const uint32_t fourth = HexNumber(field.substr(8, 8));
    if (third == 0xFF || fourth == 0xFFFFFFFF)
        return "---------";
    // The fourth number is unsigned: a value above 0x7FFFFFFF is shown, not wrapped negative.
    char text[24];
    // For third "0A" and fourth "0000007B", this prints "10" then "0000123", giving "100000123".
    std::snprintf(text, sizeof text, "%02u%07u", static_cast<unsigned>(third), static_cast<unsigned>(fourth));
    return text;
}
