/*
 * Locale-free text helpers for the value editors: ASCII case mapping by code range, digit
 * filtering, std::from_chars reading and clamping. ParseRoundedNumber chains NumberText,
 * ReadNumber and lround, and none of the functions keeps state.
 */
#include "cells/CellTextHelpers.h"

#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr size_t kNumberChars = 9;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void ToAsciiUpper(std::string& text) { std::ranges::transform(text, text.begin(), AsciiUpper); }

void ToAsciiLower(std::string& text) { std::ranges::transform(text, text.begin(), AsciiLower); }

void StripChars(std::string& text, std::string_view keep)
{
    std::erase_if(text, [keep](char c) { return !IsDecimalDigit(c) && keep.find(c) == std::string_view::npos; });
}

std::string NumberText(std::string_view typed, std::string_view keep)
{
    std::string text(typed);
    StripChars(text, keep);
    text.resize(std::min(text.size(), kNumberChars));
    return text;
}

double ReadNumber(std::string_view text)
{
    double number = 0;
    // from_chars reads only a leading number, with no leading blanks or '+'; a text that starts
    // otherwise, or a value out of double range, gives 0.
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? number : 0;
}

// Example: "145.5 MHz" strips to "145.5" and rounds to 146; "1-2" keeps all three characters but
// reads only 1.
int32_t ParseRoundedNumber(std::string_view text)
{
    // Nine characters hold at most 999999999, which fits.
    return static_cast<int32_t>(std::lround(ReadNumber(NumberText(text, ".-"))));
}

bool ClampToRange(int32_t min, int32_t max, int32_t& value)
{
    // When min exceeds max the result is min.
    const int32_t clamped = std::max(min, std::min(value, max));
    const bool moved = clamped != value;
    value = clamped;
    return moved;
}

void MaskUnprintable(std::string& text, size_t count)
{
    text.resize(std::min(text.size(), count));
    std::ranges::replace_if(text, [](char c) { return !IsPrintableChar(static_cast<unsigned char>(c)); }, '*');
}

std::string FormatNumberedLine(int number, std::string_view text)
{
    // The prefix replaces as many leading characters of text as it is long: number 4 gives "5:  ",
    // so "abcdefg" becomes "5:  efg".
    std::string line = std::to_string(number + 1) + ":  ";
    std::string rest(text.substr(std::min(line.size(), text.size())));
    MaskUnprintable(rest, rest.size());
    return line + rest;
}
