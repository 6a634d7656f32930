#include "cells/BankRanges.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/ListBanks.h"

namespace {

// The bank that answers the query, or -1 (never a valid bank) when nobody does.
int32_t AnsweredBank(cmcEvMan& bus, int32_t query)
{
    const auto answers = bus.Query(query);
    return answers.empty() ? -1 : static_cast<int32_t>(answers.front().V1);
}

} // namespace

CellBankRange BankRange(int32_t bank)
{
    if (!IsValidBank(bank))
        return {};
    return {bank, GetBankFirstIndex(bank), GetBankLastIndex(bank), GetBankSize(bank)};
}

CellBankRange CurrentBankRange(cmcEvMan& bus) { return BankRange(AnsweredBank(bus, EV_QueryCurrentBank)); }

CellBankRange Bank2Range(int32_t bank)
{
    if (!IsValidBank2(bank))
        return {};
    return {bank, GetBank2FirstIndex(bank), GetBank2LastIndex(bank), GetBank2Size(bank)};
}

CellBankRange CurrentBank2Range(cmcEvMan& bus) { return Bank2Range(AnsweredBank(bus, EV_QueryCurrentSite)); }
