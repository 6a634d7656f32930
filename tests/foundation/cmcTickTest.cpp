/*
 * Tests the countdown. Start records the scheduler's current time and a duration, Remaining gives
 * what is left at the current time, and IsActive must agree with whether anything is left. Time is
 * unsigned 32-bit milliseconds, so readings must stay correct when the counter wraps.
 */
#include "foundation/cmcTick.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

namespace {

struct DeadlineCase {
    const char* name;
    uint32_t start;
    uint32_t now;
    uint32_t duration;
    uint32_t remaining;
};

class TickDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {
protected:
    testing_support::ManualScheduler clock;
};

TEST_P(TickDeadlineTest, AnswersTheTimeLeft)
{
    const DeadlineCase& c = GetParam();
    cmcTick tick;
    clock.SetNow(c.start);
    tick.Start(c.duration);
    clock.SetNow(c.now);
    EXPECT_EQ(tick.Remaining(), c.remaining);
    EXPECT_EQ(tick.IsActive(), c.remaining > 0);
}

// From 0xFFFFFF00 to 0x10 is a modular difference of 0x110 ms. That leaves 0x200 - 0x110 of a
// 0x200 span and nothing of a 0x110 span. FullRange leaves 1 of the largest duration.
INSTANTIATE_TEST_SUITE_P(
    Readings, TickDeadlineTest,
    ::testing::Values(DeadlineCase{"JustStarted", 1000, 1000, 250, 250},
                      DeadlineCase{"OneLeft", 1000, 1249, 250, 1},
                      DeadlineCase{"RunOut", 1000, 1250, 250, 0},
                      DeadlineCase{"LongPast", 1000, 90000, 250, 0},
                      DeadlineCase{"ZeroDuration", 1000, 1000, 0, 0},
                      DeadlineCase{"AcrossTheWrap", 0xFFFFFF00u, 0x00000010u, 0x200, 0x200 - 0x110},
                      DeadlineCase{"RunOutAcrossTheWrap", 0xFFFFFF00u, 0x00000010u, 0x110, 0},
                      DeadlineCase{"FullRange", 0, 0xFFFFFFFEu, 0xFFFFFFFFu, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class TickTest : public ::testing::Test {
protected:
    testing_support::ManualScheduler clock{5000};
    cmcTick tick;
};

TEST_F(TickTest, NeverStartedIsRunOut)
{
    EXPECT_EQ(tick.Remaining(), 0u);
    EXPECT_FALSE(tick.IsActive());
}

TEST_F(TickTest, StaysRunOutUntilStartedAgain)
{
    tick.Start(250);
    clock.AdvanceBy(250);
    EXPECT_EQ(tick.Remaining(), 0u);
    // The span ran from 5000 to 5250, and setting the clock back to 5100 must not revive it.
    clock.SetNow(5100); // a reading that would fall inside the old span counts for nothing now
    EXPECT_EQ(tick.Remaining(), 0u);
    tick.Start(250);
    clock.AdvanceBy(100);
    EXPECT_EQ(tick.Remaining(), 150u);
}

TEST_F(TickTest, RestartingMovesTheDeadline)
{
    tick.Start(250);
    clock.AdvanceBy(200);
    tick.Start(250); // as every cell change restarts the recheck delay
    // Restarted at 5200, the deadline becomes 5450, so at 5400 there are 50 left.
    clock.AdvanceBy(200);
    EXPECT_EQ(tick.Remaining(), 50u);
}

} // namespace
