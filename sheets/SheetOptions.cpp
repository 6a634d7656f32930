/*
 * Small parsers for option lines: splitting out the parenthesised options and reading a leading
 * number.
 */
#include "sheets/SheetOptions.h"

#include "foundation/CodePage.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>

std::vector<std::string_view> SplitSheetOptions(std::string_view line)
{
    std::vector<std::string_view> options;
    std::optional<size_t> open;
    // Stepping by CharLengthAt keeps whole characters together, and only single-byte characters
    // can open or close an option. A "(" inside an open option stays text, so "(a(b)x(c" gives
    // just "a(b".
    for (size_t pos = 0; pos < line.size(); pos += CharLengthAt(line, pos)) {
        if (CharLengthAt(line, pos) != 1)
            continue;
        if (!open && line[pos] == '(') {
            open = pos + 1;
        } else if (open && line[pos] == ')') {
            options.push_back(line.substr(*open, pos - *open));
            open.reset();
        }
    }
    return options;
}

std::optional<int32_t> LeadingDecimal(std::string_view text)
{
    text = SkipBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    // from_chars leaves value at 0 when it overflows, hence the explicit limit; negatives mirror
    // it, so "-99999999999" gives -2147483647.
    if (error == std::errc::result_out_of_range)
        value = kLimit;
    value = std::min(value, kLimit);
    return static_cast<int32_t>(negative ? -value : value);
}
