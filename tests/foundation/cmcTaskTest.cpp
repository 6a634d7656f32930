/*
 * Tests the periodic task against a manual scheduler whose virtual clock moves only when the test
 * advances it. Each Owner creates a task, binds its own OnTick as the callback and records the
 * clock at every call. An optional action runs inside the callback, so a test can restart, release
 * or throw from there. The tests cover call times per interval, stopping, restarting, release
 * during a callback, exceptions, and the guard against re-entering a running callback.
 */
#include "foundation/cmcTask.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// An owner that holds its task the usual way and records the virtual time of each call.
struct Owner {
    explicit Owner(testing_support::ManualScheduler& clock) : clock(clock)
    {
        task->SetCallback<&Owner::OnTick>(this);
    }
    void OnTick(cmcTask* t)
    {
        EXPECT_EQ(t, task.get());
        calls.push_back(clock.NowMs());
        if (action)
            action();
    }

    testing_support::ManualScheduler& clock;
    // Resetting this handle releases the task, and ActiveTimers then shows whether its timer is
    // gone.
    cmcTask::Ptr task = cmcTask::Create();
    std::vector<uint32_t> calls;
    std::function<void()> action; // runs inside the callback
};

class TaskTest : public ::testing::Test {
protected:
    testing_support::ManualScheduler clock{0};
};

struct IntervalCase {
    int interval;
    uint32_t advance;
    std::vector<uint32_t> expectedCalls;
};

class TaskIntervalTest : public TaskTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TaskIntervalTest, CallsTheCallbackAtEveryPeriod)
{
    Owner owner(clock);
    owner.task->Start(GetParam().interval);
    clock.AdvanceBy(GetParam().advance);
    EXPECT_EQ(owner.calls, GetParam().expectedCalls);
    EXPECT_EQ(owner.task->IsStopped(), GetParam().interval < 0);
}

// Interval 10 over 35 ms fires at 10, 20 and 30, and interval 0 behaves like 1. A negative
// interval never fires and leaves the task stopped.
INSTANTIATE_TEST_SUITE_P(Intervals, TaskIntervalTest,
                         ::testing::Values(IntervalCase{10, 35, {10, 20, 30}}, //
                                           IntervalCase{1, 3, {1, 2, 3}},      //
                                           IntervalCase{0, 3, {1, 2, 3}},      // 0 means every millisecond
                                           IntervalCase{-1, 50, {}}));

TEST_F(TaskTest, NegativeIntervalStopsARunningTask)
{
    Owner owner(clock);
    owner.task->Start(10);
    clock.AdvanceBy(25);
    owner.task->Start(-1);
    clock.AdvanceBy(50);
    EXPECT_EQ(owner.calls, (std::vector<uint32_t>{10, 20}));
    EXPECT_TRUE(owner.task->IsStopped());
}

TEST_F(TaskTest, StopAlsoDropsTheCallback)
{
    Owner owner(clock);
    owner.task->Start(10);
    clock.AdvanceBy(10);
    owner.task->Stop();
    // Start alone after Stop gives no more calls, because Stop cleared the callback that only the
    // constructor set.
    owner.task->Start(10);
    clock.AdvanceBy(30);
    EXPECT_EQ(owner.calls, (std::vector<uint32_t>{10}));
}

TEST_F(TaskTest, RestartingKeepsTheNewPeriod)
{
    Owner owner(clock);
    owner.task->Start(10);
    // The call at 10 restarts the task with 25, so the next call is due at 35 and the one after at
    // 60.
    owner.action = [&] { owner.task->Start(25); };
    clock.AdvanceBy(60);
    EXPECT_EQ(owner.calls, (std::vector<uint32_t>{10, 35, 60}));
    EXPECT_EQ(owner.task->Interval(), 25);
}

TEST_F(TaskTest, ReleasingAnotherTaskFromACallbackEndsIt)
{
    Owner first(clock);
    Owner second(clock);
    first.task->Start(10);
    second.task->Start(10); // due at the same moments, called after the first
    // At 10 the first callback releases the second task before the second's own call runs, so the
    // second never runs and only one timer stays.
    first.action = [&] { second.task.reset(); };
    clock.AdvanceBy(30);
    EXPECT_EQ(first.calls.size(), 3u);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(clock.ActiveTimers(), 1);
}

TEST_F(TaskTest, ReleasedFromItsOwnCallbackGoesAfterTheCallbackReturns)
{
    Owner owner(clock);
    owner.task->Start(10);
    owner.action = [&] {
        cmcTask* task = owner.task.get();
        owner.task.reset();          // the owner tears down from inside the tick
        // The callback is still running, so the task outlives the reset until the callback
        // returns, while its timer is already gone.
        EXPECT_TRUE(task->IsBusy()); // still alive until the callback returns
        EXPECT_EQ(clock.ActiveTimers(), 0);
    };
    clock.AdvanceBy(50);
    EXPECT_EQ(owner.calls, (std::vector<uint32_t>{10}));
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(TaskTest, ReleasedFromInsideAThrowingCallbackIsStillDeleted)
{
    Owner owner(clock);
    owner.task->Start(10);
    owner.action = [&] {
        owner.task.reset();
        throw std::runtime_error("callback failed");
    };
    // The exception reaches the caller of AdvanceBy, yet the release made inside the callback
    // still takes effect.
    EXPECT_THROW(clock.AdvanceBy(10), std::runtime_error);
    clock.AdvanceBy(50);
    EXPECT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(TaskTest, AThrowingCallbackRunsAgainOnTheNextTick)
{
    Owner owner(clock);
    owner.task->Start(10);
    owner.action = [] { throw std::runtime_error("callback failed"); };
    EXPECT_THROW(clock.AdvanceBy(10), std::runtime_error);
    owner.action = nullptr;
    clock.AdvanceBy(10);
    EXPECT_EQ(owner.calls, (std::vector<uint32_t>{10, 20}));
}

// A callback that advances the clock stands for one that runs a nested event loop
// (a modal dialog): the ticks falling due meanwhile are skipped, other tasks still run.
TEST_F(TaskTest, NeverReentersItsCallback)
{
    Owner modal(clock);
    Owner other(clock);
    int depth = 0;
    int deepest = 0;
    // At 10 both tasks run, and modal's first call advances the clock to 60. Meanwhile the other
    // task runs at 20 to 60 while modal's own ticks are skipped. The next AdvanceBy reaches 70,
    // where both run again.
    modal.action = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (modal.calls.size() == 1)
            clock.AdvanceBy(50);
        --depth;
    };
    modal.task->Start(10);
    other.task->Start(10);
    clock.AdvanceBy(10);
    EXPECT_EQ(clock.NowMs(), 60u); // the callback's own 50 ms have passed too
    clock.AdvanceBy(10);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(modal.calls, (std::vector<uint32_t>{10, 70}));
    EXPECT_EQ(other.calls, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 70}));
}

} // namespace
