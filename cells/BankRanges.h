#pragma once
#include <cstdint>

class cmcEvMan;
struct cmcEvent;

// The channel rows of one bank; all zero when the bank is not valid.
struct CellBankRange {
    int32_t bank = 0;
    int32_t first = 0; // first index
    int32_t last = 0;  // last index
    int32_t count = 0; // channels in the bank

    bool operator==(const CellBankRange&) const = default;
};

// Who asks which bank is open: the sheet whose cell is shown (its grid token, null when
// the asker is no sheet) and whether that sheet is laid out on paper. Paper must not
// depend on what happens to be open on screen, and the screen must not see a sheet
// that only exists for a print job: a sheet on paper is answered by itself alone,
// every other asker by the sheets on screen.
struct BankAsker {
    const void* sheet = nullptr;
    bool paper = false;
};

// Whether the sheet of `sheetToken`, on paper or on screen, answers the bank query
// `event` that a BankAsker sent.
bool AnswersBankQuery(const cmcEvent& event, const void* sheetToken, bool onPaper);

CellBankRange BankRange(int32_t bank);
// The range of the bank whose sheet is open (a query on the bus); all zero when no
// bank sheet answers.
CellBankRange CurrentBankRange(cmcEvMan& bus, BankAsker asker = {});

// The same for the second bank family.
CellBankRange Bank2Range(int32_t bank);
CellBankRange CurrentBank2Range(cmcEvMan& bus, BankAsker asker = {});
