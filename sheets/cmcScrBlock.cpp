/*
 * The constructor does all the parsing through the local Trimmed helper; Arg and Resize only read
 * or reshape the stored arguments, and every out-of-range read returns the one static empty
 * string.
 */
#include "sheets/cmcScrBlock.h"

#include <algorithm>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    // For "  ab \t", first is 2 and last is 3, so the result is substr(2, 2), "ab".
    return text.substr(first, last - first + 1);
}

const std::string kNone;

} // namespace

cmcScrBlock::cmcScrBlock(std::string_view text)
{
    text = Trimmed(text);
    const size_t blank = text.find_first_of(kBlanks);
    keyword_ = std::string(text.substr(0, blank));
    if (blank == std::string_view::npos)
        return;
    std::string_view rest = Trimmed(text.substr(blank));
    if (rest.empty())
        return;
    // Each comma starts a new argument, so "R 9,3," yields "9", "3" and a trailing "".
    for (;;) {
        const size_t comma = rest.find(',');
        args_.emplace_back(Trimmed(rest.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
}

const std::string& cmcScrBlock::Arg(int i) const
{
    return i >= 0 && i < ArgCount() ? args_[static_cast<size_t>(i)] : kNone;
}

// A negative n clears every argument.
void cmcScrBlock::Resize(int n) { args_.resize(static_cast<size_t>(std::max(n, 0))); }
