/*
 * Trims blanks, then parses with std::from_chars, which ignores the locale.
 */
#include "clone/DecimalText.h"

#include "foundation/StringUtils.h"

#include <charconv>
#include <string>

std::optional<int> ParseDecimal(std::string_view text)
{
    std::string trimmed(text);
    TrimBlanks(trimmed);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    // Rejects empty text, overflow and trailing characters such as "12a".
    if (trimmed.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
