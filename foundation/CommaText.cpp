/*
 * Writes and reads the comma text of list rows: JoinCommaText quotes only the fields that need it,
 * SplitCommaText walks a row once with a position that ReadQuoted moves past each quoted field,
 * and CountQuotes lets a line reader tell whether a row goes on in the next line.
 */
#include "foundation/CommaText.h"

#include <algorithm>

namespace {

constexpr char kQuote = '"';

bool NeedsQuotes(std::string_view field)
{
    return std::ranges::any_of(field, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 1 to 32 take in control characters and the blank, so a field with a leading space
        // is quoted and keeps that space when read back; a NUL byte is written bare.
        return c == ',' || c == kQuote || (byte >= 1 && byte <= 32);
    });
}

void AppendField(std::string& row, std::string_view field)
{
    if (!NeedsQuotes(field)) {
        row += field;
        return;
    }
    row += kQuote;
    for (const char c : field) {
        if (c == kQuote)
            row += kQuote;
        row += c;
    }
    row += kQuote;
}

// Reads the quoted field that starts at `at` (on its opening quote); leaves `at` just
// past the closing quote. False when the quote is never closed.
bool ReadQuoted(std::string_view row, size_t& at, std::string& field)
{
    ++at;
    while (at < row.size()) {
        const char c = row[at++];
        if (c != kQuote) {
            field += c;
            continue;
        }
        // A quote followed by a second one is an escaped quote, so "a""b" reads as a"b; any other
        // quote closes the field.
        if (at < row.size() && row[at] == kQuote) {
            field += kQuote;
            ++at;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

std::string JoinCommaText(std::span<const std::string> fields)
{
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        AppendField(row, fields[i]);
    }
    return row;
}

std::optional<std::vector<std::string>> SplitCommaText(std::string_view row)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (true) {
        std::string field;
        if (at < row.size() && row[at] == kQuote) {
            if (!ReadQuoted(row, at, field))
                return std::nullopt;
            if (at < row.size() && row[at] != ',')
                return std::nullopt;
        } else {
            // find answers npos when no comma is left; min turns that into the row's end, so the
            // last field runs to the end of the row.
            const size_t comma = std::min(row.find(',', at), row.size());
            field.assign(row.substr(at, comma - at));
            at = comma;
        }
        fields.push_back(std::move(field));
        if (at >= row.size())
            return fields;
        ++at; // the comma; a row ending with one has an empty last field
    }
}

size_t CountQuotes(std::string_view text) { return static_cast<size_t>(std::ranges::count(text, kQuote)); }
