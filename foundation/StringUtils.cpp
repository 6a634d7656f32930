/*
 * Splits, trims and escapes byte strings by walking them one character at a time through
 * CharLengthAt, so that only single-byte characters are tested as separators, blanks or "&".
 * SkipBlanks and RemoveBlanks work byte by byte instead.
 */
#include "foundation/StringUtils.h"

#include "foundation/CodePage.h"

#include <algorithm>

namespace {

constexpr std::string_view kBlanks = " \t";

// Calls visit(pos, length) for each character of the text in order, until visit
// answers false.
template <typename Visit>
void ForEachChar(std::string_view text, Visit visit)
{
    for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        length = CharLengthAt(text, pos);
        if (!visit(pos, length))
            return;
    }
}

} // namespace

std::optional<std::string> GetToken(std::string_view text, char separator, int n)
{
    return GetTokenAny(text, std::string_view(&separator, 1), n);
}

std::optional<std::string> GetTokenAny(std::string_view text, std::string_view separators, int n)
{
    if (n < 0)
        return std::nullopt;
    int field = 0;
    size_t start = 0;
    std::optional<std::string> token;
    ForEachChar(text, [&](size_t pos, size_t length) {
        if (length != 1 || separators.find(text[pos]) == std::string_view::npos)
            return true;
        // On "a,b,,c", n 2 stops at the third comma and answers the empty field between the two
        // commas.
        if (field == n) {
            token = text.substr(start, pos - start);
            return false;
        }
        ++field;
        start = pos + 1;
        return true;
    });
    // The last field has no separator after it: on "a,b,,c", n 3 takes "c" here, while n 4 leaves
    // field at 3 and answers nullopt.
    if (!token && field == n)
        token = text.substr(start);
    return token;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text)
{
    // When every byte is blank, find answers npos, which min turns into the size, giving an empty
    // view.
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

void TrimBlanks(std::string& text)
{
    text.erase(0, text.size() - SkipBlanks(text).size());
    size_t end = 0;
    ForEachChar(text, [&](size_t pos, size_t length) {
        // end stays just past the last character that is not a single-byte blank, so the resize
        // cuts only trailing blanks and tabs.
        if (length != 1 || !IsBlank(text[pos]))
            end = pos + length;
        return true;
    });
    text.resize(end);
}

void RemoveBlanks(std::string& text) { std::erase_if(text, IsBlank); }

std::string EscapeAmpersand(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    ForEachChar(text, [&](size_t pos, size_t length) {
        escaped += text.substr(pos, length);
        if (length == 1 && text[pos] == '&')
            escaped += '&';
        return true;
    });
    return escaped;
}

bool IsPrintableChar(int c) { return InRange(c, 0x20, 0x7E); }

bool IsUpperAlnumChar(int c) { return InRange(c, 'A', 'Z') || InRange(c, '0', '9') || c == '@' || c == '?'; }

bool IsSixBitChar(int c) { return InRange(c, 0x20, 0x5F); }
