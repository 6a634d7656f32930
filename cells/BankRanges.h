#pragma once
#include "cells/CellBanks.h"

#include <cstdint>

struct cmcEvent;

// The channel rows of one bank; all zero when the bank is not valid.
struct CellBankRange {
    int32_t bank = 0;
    int32_t first = 0; // first index
    int32_t last = 0;  // last index
    int32_t count = 0; // channels in the bank

    bool operator==(const CellBankRange&) const = default;
};

// Whether the sheet of `sheetToken`, on paper or on screen, answers the bank query
// `event` (EV_QueryCurrentBank or EV_QueryCurrentSite). p1 names the asking sheet (0 for
// none) and p2 is 1 when that sheet is on paper: a sheet on paper answers for itself
// alone, a sheet on screen every asker that is not on paper.
bool AnswersBankQuery(const cmcEvent& event, const void* sheetToken, bool onPaper);

CellBankRange BankRange(int32_t bank);
// The range of the cell's bank; all zero when it lies in none.
CellBankRange CurrentBankRange(const CellBanks& banks);

// The same for the second bank family.
CellBankRange Bank2Range(int32_t bank);
CellBankRange CurrentBank2Range(const CellBanks& banks);
