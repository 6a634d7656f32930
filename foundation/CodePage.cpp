/*
 * Holds one process-wide code page, UTF-8 until set or read from the environment; IsDbcsLeadByte
 * and CharLengthAt read it on every call, so a change applies to all later calls.
 */
#include "foundation/CodePage.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

int gCodePage = kCodePageUtf8;

} // namespace

void SetCodePage(int codePage) { gCodePage = codePage; }

int CurrentCodePage() { return gCodePage; }

void InitCodePageFromEnvironment()
{
    const char* text = std::getenv("R5520_CODEPAGE");
    if (!text)
        return;
    int codePage = 0;
    const char* end = text + std::strlen(text);
    // Only text that is entirely a number is taken: "932x" or an out-of-range number leaves the
    // code page as it was.
    if (const auto [ptr, ec] = std::from_chars(text, end, codePage); ec == std::errc() && ptr == end)
        SetCodePage(codePage);
}

bool IsDbcsLeadByte(uint8_t byte)
{
    switch (gCodePage) {
    case 932: // Shift-JIS leaves the half-width katakana 0xA0-0xDF single
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

size_t CharLengthAt(std::string_view text, size_t pos)
{
    // A lead byte in the last position counts as one byte, so the length never reaches past the
    // text's end.
    return pos + 1 < text.size() && IsDbcsLeadByte(static_cast<uint8_t>(text[pos])) ? 2 : 1;
}
