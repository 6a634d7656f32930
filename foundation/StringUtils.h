#pragma once
#include <optional>
#include <string>
#include <string_view>

// Byte-string helpers. Texts may hold double-byte characters of the current code
// page (see CodePage.h): a separator, blank or "&" byte that is the second byte of
// such a character is part of it, never a character of its own.

// Field n (from 0) of `text` split at every `separator`; nullopt when the text has
// fewer than n + 1 fields. An empty text has one empty field.
std::optional<std::string> GetToken(std::string_view text, char separator, int n);

// The same, with any byte of `separators` splitting.
std::optional<std::string> GetTokenAny(std::string_view text, std::string_view separators, int n);

// True for a blank or a tab.
bool IsBlank(char c);

// The text from its first byte that is neither a blank nor a tab.
std::string_view SkipBlanks(std::string_view text);

// Removes blanks and tabs at both ends; the end is cut only at single-byte characters.
void TrimBlanks(std::string& text);

// Removes every blank and tab.
void RemoveBlanks(std::string& text);

// Doubles every single-byte "&", so that a caption shows it literally.
std::string EscapeAmpersand(std::string_view text);

// Character classes of the radio's text fields.
bool IsPrintableChar(int c);  // 0x20 to 0x7E
bool IsUpperAlnumChar(int c); // "A"-"Z", "0"-"9", "@" and "?"
bool IsSixBitChar(int c);     // 0x20 to 0x5F

constexpr bool InRange(long long value, long long low, long long high)
{
    return low <= value && value <= high;
}
