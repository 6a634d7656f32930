#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Small text helpers of the value editors. Numbers are read without the process locale:
// "145.500" is one hundred and forty-five and a half under any locale.

// ASCII case changes that no process locale affects.
char AsciiUpper(char c);
char AsciiLower(char c);
void ToAsciiUpper(std::string& text);
void ToAsciiLower(std::string& text);

// Removes every character that is neither a decimal digit nor one of `keep`.
void StripChars(std::string& text, std::string_view keep);

// The typed text reduced to the digits and the characters of `keep`, cut to 9 characters:
// the number part of a typed value.
std::string NumberText(std::string_view typed, std::string_view keep);

// The leading number of `text` ("12.5x" gives 12.5); 0 when it does not begin with one.
double ReadNumber(std::string_view text);

// An integer from a typed text: its digits, '.' and '-' (cut to 9 characters) read as a
// number and rounded half away from zero.
int32_t ParseRoundedNumber(std::string_view text);

// Brings `value` into [min, max]; answers whether it moved.
bool ClampToRange(int32_t min, int32_t max, int32_t& value);

// Cuts the text to its first `count` characters and masks each one outside 0x20..0x7E
// with '*'.
void MaskUnprintable(std::string& text, size_t count);

// A numbered line: number + 1, ':' and two blanks over the start of `text`, the rest of
// the text masked.
std::string FormatNumberedLine(int number, std::string_view text);
