#include "cells/BankRanges.h"
#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the bank queries as an open bank sheet would.
struct BankSheet {
    void OnEvent(const cmcEvent& event)
    {
        if (event.Id == query && bank)
            bus->Answer(*bank, 0);
    }

    cmcEvMan* bus;
    int32_t query;
    std::optional<int32_t> bank;
};

class BankRangesTest : public ::testing::Test {
protected:
    CellBankRange WithAnswer(int32_t query, std::optional<int32_t> bank,
                             CellBankRange (*current)(cmcEvMan&, BankAsker))
    {
        BankSheet sheet{&bus, query, bank};
        bus.AddListener<&BankSheet::OnEvent>(&sheet);
        const CellBankRange range = current(bus, {});
        bus.RemoveListener<&BankSheet::OnEvent>(&sheet);
        return range;
    }

    cmcEvMan bus; // no scheduler: the pump never runs, queries are answered at once
};

} // namespace

TEST_F(BankRangesTest, BankZeroHoldsTheWholeChannelList)
{
    EXPECT_EQ(BankRange(0), (CellBankRange{0, 0, 499, 500}));
    EXPECT_EQ(BankRange(1), CellBankRange{});
    EXPECT_EQ(BankRange(-1), CellBankRange{});
}

TEST_F(BankRangesTest, TheSecondFamilyHasNoEntries)
{
    EXPECT_EQ(Bank2Range(0), CellBankRange{});
    EXPECT_EQ(Bank2Range(1), CellBankRange{});
}

TEST_F(BankRangesTest, CurrentRangesComeFromTheOpenSheet)
{
    EXPECT_EQ(WithAnswer(EV_QueryCurrentBank, 0, CurrentBankRange), (CellBankRange{0, 0, 499, 500}));
    EXPECT_EQ(WithAnswer(EV_QueryCurrentBank, 1, CurrentBankRange), CellBankRange{});
    EXPECT_EQ(WithAnswer(EV_QueryCurrentBank, std::nullopt, CurrentBankRange), CellBankRange{});
    // The other family's query does not answer for the channel banks.
    EXPECT_EQ(WithAnswer(EV_QueryCurrentSite, 0, CurrentBankRange), CellBankRange{});
    EXPECT_EQ(WithAnswer(EV_QueryCurrentSite, 0, CurrentBank2Range), CellBankRange{});
    EXPECT_EQ(WithAnswer(EV_QueryCurrentSite, std::nullopt, CurrentBank2Range), CellBankRange{});
}

// The asker names its sheet and says whether it is on paper: a paper sheet answers its
// own cells alone, a screen sheet every asker that is not on paper.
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
