/*
 * Keeps the open sheets in a vector, newest first, so that Current can scan from the front.
 * Opening a token that is already open moves it to the front.
 */
#include "cells/OpenBankSheets.h"

#include <algorithm>

void OpenBankSheets::Open(const void* sheet, CellBanks banks)
{
    Close(sheet);
    open_.insert(open_.begin(), {sheet, banks});
}

void OpenBankSheets::Close(const void* sheet)
{
    std::erase_if(open_, [sheet](const auto& entry) { return entry.first == sheet; });
}

CellBanks OpenBankSheets::Current() const
{
    CellBanks current;
    for (const auto& [sheet, banks] : open_) {
        // Each field keeps the first value it meets, so a newer sheet wins over an older one.
        if (!current.bank)
            current.bank = banks.bank;
        if (!current.site)
            current.site = banks.site;
    }
    return current;
}

OpenBankSheets& ProgramOpenBankSheets()
{
    static OpenBankSheets sheets;
    return sheets;
}
