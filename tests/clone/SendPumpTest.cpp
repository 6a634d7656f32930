#include "clone/SendPump.h"
#include "clone/LineFault.h"
#include "tests/support/Bytes.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using testing_support::Pattern;

// A line that takes what its script says, one answer per offer (then everything offered),
// and remembers every offer and the bytes it took.
struct ScriptedLine {
    explicit ScriptedLine(testing_support::ManualScheduler& clock) : clock(clock) {}

    struct Offer {
        uint32_t atMs;
        int size;
    };

    int Take(const uint8_t* bytes, int n)
    {
        offers.push_back({clock.NowMs(), n});
        int taken = n;
        if (!script.empty()) {
            taken = std::min(script.front(), n);
            script.pop_front();
        }
        if (taken > 0)
            received.insert(received.end(), bytes, bytes + taken);
        return taken;
    }

    testing_support::ManualScheduler& clock;
    std::deque<int> script; // bytes taken per offer; negative: a hard error
    std::vector<Offer> offers;
    std::vector<uint8_t> received;
};

class SendPumpTest : public ::testing::Test {
protected:
    SendPump MakePump(SendPump::StallLimit limit = {})
    {
        return SendPump([this](const uint8_t* b, int n) { return line.Take(b, n); }, std::move(limit));
    }

    testing_support::ManualScheduler clock{0};
    ScriptedLine line{clock};
};

TEST_F(SendPumpTest, HandsOutChunksOfAtMost1024BytesEvery10Ms)
{
    SendPump pump = MakePump();
    const auto bytes = Pattern(3000);
    pump.Push(bytes.data(), 3000);
    clock.AdvanceBy(100);
    ASSERT_EQ(line.offers.size(), 3u);
    EXPECT_EQ(line.offers[0].size, 1024);
    EXPECT_EQ(line.offers[1].size, 1024);
    EXPECT_EQ(line.offers[2].size, 952);
    EXPECT_EQ(line.offers[0].atMs, 0u); // at once, then at the retry period
    EXPECT_EQ(line.offers[1].atMs, 10u);
    EXPECT_EQ(line.offers[2].atMs, 20u);
    EXPECT_EQ(line.received, bytes);
    EXPECT_EQ(pump.Queued(), 0);
    EXPECT_EQ(clock.ActiveTimers(), 0); // stopped once empty
}

TEST_F(SendPumpTest, KeepsWhatTheLineDidNotTakeForTheNextTry)
{
    SendPump pump = MakePump();
    line.script = {100, 0, 0, 1000, 0, 5};
    const auto bytes = Pattern(2500);
    pump.Push(bytes.data(), 2000);
    pump.Push(bytes.data() + 2000, 500); // joins the queue behind the waiting bytes
    clock.AdvanceBy(200);
    EXPECT_EQ(line.received, bytes); // in order, none lost, none twice
    EXPECT_FALSE(pump.Failed());
    ASSERT_GE(line.offers.size(), 3u);
    EXPECT_EQ(line.offers[1].size, 1024); // the unsent tail is offered again from its first byte
}

TEST_F(SendPumpTest, AHardErrorFailsAndStopsButKeepsTheQueue)
{
    SendPump pump = MakePump();
    line.script = {10, -1};
    const auto bytes = Pattern(100);
    pump.Push(bytes.data(), 100);
    clock.AdvanceBy(100);
    EXPECT_TRUE(pump.Failed());
    EXPECT_EQ(line.offers.size(), 2u); // no more offers after the failure
    EXPECT_EQ(pump.Queued(), 90);
    pump.Reset();
    EXPECT_FALSE(pump.Failed());
    EXPECT_EQ(pump.Queued(), 0);
}

TEST_F(SendPumpTest, DiscardKeepsTheFailure)
{
    SendPump pump = MakePump();
    line.script = {-1};
    const auto bytes = Pattern(10);
    pump.Push(bytes.data(), 10);
    pump.Discard();
    EXPECT_TRUE(pump.Failed());
    EXPECT_EQ(pump.Queued(), 0);
}

TEST_F(SendPumpTest, FailsOnlyWhenTheLineTakesNothingForLongerThanTheStallLimit)
{
    // 1 ms per byte of the waiting chunk plus 1000 ms.
    SendPump pump = MakePump([](int n) { return static_cast<uint32_t>(n) + 1000; });
    line.script = std::deque<int>(100000, 0);
    // The last progress, at time 0: the 24 bytes taken must still drain, then a chunk of
    // 1024 waits, so the limit is 24 + 1024 + 1000 ms.
    line.script.front() = 24;
    const auto bytes = Pattern(3000);
    pump.Push(bytes.data(), 3000);
    clock.AdvanceBy(2040);
    EXPECT_FALSE(pump.Failed());
    clock.AdvanceBy(20);
    EXPECT_TRUE(pump.Failed());
    EXPECT_EQ(pump.Queued(), 3000 - 24);
}

TEST_F(SendPumpTest, ProgressRestartsTheStallClock)
{
    SendPump pump = MakePump([](int) { return 500u; });
    line.script = std::deque<int>(100000, 0);
    line.script[40] = 1; // one byte taken at 400 ms
    const auto bytes = Pattern(100);
    pump.Push(bytes.data(), 100);
    clock.AdvanceBy(890);
    EXPECT_FALSE(pump.Failed());
    clock.AdvanceBy(20);
    EXPECT_TRUE(pump.Failed());
}

} // namespace

// A line that closes under its pump: the device is never asked again, and the pump
// fails at its next offer instead of waiting on a device that is gone.
TEST_F(SendPumpTest, ALineClosedUnderItsPumpFailsItWithoutAskingTheDevice)
{
    bool open = true;
    SendPump pump(LineFault::WhileOpen([&open] { return open; },
                                       [this](const uint8_t* b, int n) { return line.Take(b, n); }));
    line.script = {10, 0};
    const auto bytes = Pattern(100);
    pump.Push(bytes.data(), 100);
    clock.AdvanceBy(10);
    ASSERT_EQ(line.offers.size(), 2u);
    open = false;
    clock.AdvanceBy(100);
    EXPECT_TRUE(pump.Failed());
    EXPECT_EQ(line.offers.size(), 2u);
    EXPECT_EQ(pump.Queued(), 90);
}
