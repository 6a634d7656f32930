/*
 * Maps bank numbers to their row ranges for both bank families and decides which sheet answers a
 * bank query event; an invalid bank, or a cell without a bank or site, yields an all-zero range.
 */
#include "cells/BankRanges.h"

#include "foundation/cmcEvMan.h"
#include "image/ListBanks.h"

bool AnswersBankQuery(const cmcEvent& event, const void* sheetToken, bool onPaper)
{
    // A zero P1 names no asker, so it can never match, not even a null token.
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

CellBankRange CurrentBankRange(const CellBanks& banks) { return banks.bank ? BankRange(*banks.bank) : CellBankRange{}; }

CellBankRange Bank2Range(int32_t bank)
{
    if (!IsValidBank2(bank))
        return {};
    return {bank, GetBank2FirstIndex(bank), GetBank2LastIndex(bank), GetBank2Size(bank)};
}

CellBankRange CurrentBank2Range(const CellBanks& banks)
{
    return banks.site ? Bank2Range(*banks.site) : CellBankRange{};
}
