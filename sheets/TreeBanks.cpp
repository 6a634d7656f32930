#include "sheets/TreeBanks.h"

#include "foundation/StringUtils.h"
#include "image/ListBanks.h"

#include <charconv>
#include <string>

namespace {

// The type and parameter of a sheet reference "[type]key,param": the parameter follows
// the first ','; the type lies between a '[' and a later ']' before it.
struct ReferenceParts {
    std::string_view type;
    std::string_view param;
};

ReferenceParts SplitReference(std::string_view reference)
{
    ReferenceParts parts;
    const size_t comma = reference.find(',');
    const std::string_view head = reference.substr(0, comma);
    if (comma != std::string_view::npos)
        parts.param = reference.substr(comma + 1);
    const size_t open = head.find('[');
    const size_t close = open == std::string_view::npos ? open : head.find(']', open + 1);
    if (close != std::string_view::npos)
        parts.type = head.substr(open + 1, close - open - 1);
    return parts;
}

} // namespace

int BankIcon(const BankState& state)
{
    const int empty = state.firstTest ? 8 : state.trunking ? 6 : 4;
    return state.hasChannels ? empty + 1 : empty;
}

std::optional<int> BankOfReference(std::string_view reference)
{
    const ReferenceParts parts = SplitReference(reference);
    if (parts.type != "St_ChBank" || !parts.param.starts_with("Bank"))
        return std::nullopt;
    std::string number(parts.param.substr(4));
    TrimBlanks(number);
    int bank = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), bank);
    if (error != std::errc() || end != number.data() + number.size() || number.empty() || number[0] == '-')
        return std::nullopt;
    return bank;
}

BankState BankStateOf(ListContext& lists, int bank)
{
    // This model has no bank that the first test picks and no trunking bank (their
    // tests answer 0 for every bank), so only the channels decide.
    return {false, false, CountBankChannels(lists, bank) > 0};
}
