#pragma once
#include <cstdint>

class cmcEvMan;

// The channel rows of one bank; all zero when the bank is not valid.
struct CellBankRange {
    int32_t bank = 0;
    int32_t first = 0; // first index
    int32_t last = 0;  // last index
    int32_t count = 0; // channels in the bank

    bool operator==(const CellBankRange&) const = default;
};

CellBankRange BankRange(int32_t bank);
// The range of the bank whose sheet is open (a query on the bus); all zero when no
// bank sheet answers.
CellBankRange CurrentBankRange(cmcEvMan& bus);

// The same for the second bank family.
CellBankRange Bank2Range(int32_t bank);
CellBankRange CurrentBank2Range(cmcEvMan& bus);
