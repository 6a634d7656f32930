#include "cells/BankRanges.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/ListBanks.h"

namespace {

// The bank that answers the query, or -1 (never a valid bank) when nobody does.
int32_t AnsweredBank(cmcEvMan& bus, int32_t query, BankAsker asker)
{
    const auto answers = bus.Query(query, reinterpret_cast<intptr_t>(asker.sheet), asker.paper ? 1 : 0);
    return answers.empty() ? -1 : static_cast<int32_t>(answers.front().V1);
}

} // namespace

bool AnswersBankQuery(const cmcEvent& event, const void* sheetToken, bool onPaper)
{
    if (event.P1 != 0 && event.P1 == reinterpret_cast<intptr_t>(sheetToken))
        return true;
    return !onPaper && event.P2 == 0;
}

CellBankRange BankRange(int32_t bank)
{
    if (!IsValidBank(bank))
        return {};
    return {bank, GetBankFirstIndex(bank), GetBankLastIndex(bank), GetBankSize(bank)};
}

CellBankRange CurrentBankRange(cmcEvMan& bus, BankAsker asker)
{
    return BankRange(AnsweredBank(bus, EV_QueryCurrentBank, asker));
}

CellBankRange Bank2Range(int32_t bank)
{
    if (!IsValidBank2(bank))
        return {};
    return {bank, GetBank2FirstIndex(bank), GetBank2LastIndex(bank), GetBank2Size(bank)};
}

CellBankRange CurrentBank2Range(cmcEvMan& bus, BankAsker asker)
{
    return Bank2Range(AnsweredBank(bus, EV_QueryCurrentSite, asker));
}
