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
                             CellBankRange (*current)(cmcEvMan&))
    {
        BankSheet sheet{&bus, query, bank};
        bus.AddListener<&BankSheet::OnEvent>(&sheet);
        const CellBankRange range = current(bus);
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
