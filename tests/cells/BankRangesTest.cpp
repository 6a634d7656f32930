#include "cells/BankRanges.h"
#include "cells/OpenBankSheets.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <optional>

TEST(BankRangesTest, BankZeroHoldsTheWholeChannelList)
{
    EXPECT_EQ(BankRange(0), (CellBankRange{0, 0, 499, 500}));
    EXPECT_EQ(BankRange(1), CellBankRange{});
    EXPECT_EQ(BankRange(-1), CellBankRange{});
}

TEST(BankRangesTest, TheSecondFamilyHasNoEntries)
{
    EXPECT_EQ(Bank2Range(0), CellBankRange{});
    EXPECT_EQ(Bank2Range(1), CellBankRange{});
}

TEST(BankRangesTest, TheCellsRangesAreThoseOfTheBankAndSiteItBelongsTo)
{
    EXPECT_EQ(CurrentBankRange({0, std::nullopt}), (CellBankRange{0, 0, 499, 500}));
    EXPECT_EQ(CurrentBankRange({1, std::nullopt}), CellBankRange{});
    EXPECT_EQ(CurrentBankRange({}), CellBankRange{});
    // The site does not name a channel bank, nor the bank a site.
    EXPECT_EQ(CurrentBankRange({std::nullopt, 0}), CellBankRange{});
    EXPECT_EQ(CurrentBank2Range({0, std::nullopt}), CellBankRange{});
    EXPECT_EQ(CurrentBank2Range({std::nullopt, 0}), Bank2Range(0));
}

// The open bank sheets tell the bank of the most recently shown one that shows a bank,
// and the site of the most recently shown one that shows a site, as the first answer of
// a query on the bus did: the bus asks its most recent listener first.
TEST(OpenBankSheetsTest, TheMostRecentSheetTellsEachOfBankAndSite)
{
    OpenBankSheets open;
    const char bankSheet = 0, siteSheet = 0, otherBank = 0;
    EXPECT_EQ(open.Current(), CellBanks{});
    open.Open(&siteSheet, {0, 3});
    open.Open(&bankSheet, {2, std::nullopt});
    EXPECT_EQ(open.Current(), (CellBanks{2, 3}));
    open.Open(&otherBank, {5, std::nullopt});
    EXPECT_EQ(open.Current(), (CellBanks{5, 3}));
    // Shown again, a sheet is the most recent once more, not twice in the list.
    open.Open(&bankSheet, {2, std::nullopt});
    EXPECT_EQ(open.Current(), (CellBanks{2, 3}));
    open.Close(&bankSheet);
    EXPECT_EQ(open.Current(), (CellBanks{5, 3}));
    open.Close(&otherBank);
    EXPECT_EQ(open.Current(), (CellBanks{0, 3}));
    open.Close(&siteSheet);
    open.Close(&siteSheet); // no longer open: nothing changes
    EXPECT_EQ(open.Current(), CellBanks{});
}

// The asker of a bank query on the bus names its sheet and says whether it is on paper:
// a paper sheet answers for itself alone, a screen sheet every asker that is not on paper.
TEST(BankQueryAnswers, PaperIsAnsweredByItsOwnSheetOnly)
{
    const char self = 0, other = 0;
    const auto token = [](const char& sheet) { return reinterpret_cast<intptr_t>(&sheet); };
    const struct {
        const char* asker;
        intptr_t sheet;
        intptr_t paper;
        bool onPaper; // the answering sheet
        bool answers;
    } cases[] = {
        {"no sheet asks the screen", 0, 0, false, true},
        {"no sheet asks paper", 0, 0, true, false},
        {"the screen sheet itself", token(self), 0, false, true},
        {"another screen sheet asks the screen", token(other), 0, false, true},
        {"another screen sheet asks paper", token(other), 0, true, false},
        {"the paper sheet itself", token(self), 1, true, true},
        {"a paper sheet asks the screen", token(other), 1, false, false},
        {"a paper sheet asks another paper sheet", token(other), 1, true, false},
    };
    for (const auto& c : cases) {
        cmcEvent event;
        event.Id = EV_QueryCurrentBank;
        event.Mode = cmcEvMode::Query;
        event.P1 = c.sheet;
        event.P2 = c.paper;
        EXPECT_EQ(AnswersBankQuery(event, &self, c.onPaper), c.answers) << c.asker;
    }
}
