#include "sheets/TreeBanks.h"

#include "foundation/StringUtils.h"
#include "image/ListBanks.h"
#include "sheets/SheetRef.h"

#include <charconv>
#include <string>

int BankIcon(const BankState& state)
{
    const int empty = state.firstTest ? 8 : state.trunking ? 6 : 4;
    return state.hasChannels ? empty + 1 : empty;
}

std::optional<int> BankOfReference(std::string_view reference)
{
    const SheetRef parts = SheetRef::Parse(reference);
    if (parts.type != "St_ChBank" || !parts.param.starts_with("Bank"))
        return std::nullopt;
    std::string number = parts.param.substr(4);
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
