#include "platform/qt/QtScheduler.h"

#include "foundation/cmcTask.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Real timers on the Qt event loop; the timings are loose on purpose.
class QtSchedulerTest : public ::testing::Test {
protected:

    // Runs the event loop until `done` answers true or `limitMs` pass; answers `done()`.
    static bool SpinUntil(const std::function<bool()>& done, int limitMs = 2000)
    {
        QEventLoop loop;
        QTimer poll;
        poll.callOnTimeout([&] {
            if (done())
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    // Runs a nested event loop for `ms`, as a modal dialog would.
    static void SpinFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    platform::QtScheduler scheduler_;
    platform::SchedulerService::Scoped installed_{scheduler_};
};

struct Counter {
    void OnTick() { ++calls; }
    int calls = 0;
};

TEST_F(QtSchedulerTest, TaskIsCalledRepeatedly)
{
    Counter counter;
    cmcTask::Ptr task = cmcTask::Create();
    task->SetCallback<&Counter::OnTick>(&counter);
    task->Start(5);
    EXPECT_TRUE(SpinUntil([&] { return counter.calls >= 3; }));
}

TEST_F(QtSchedulerTest, ZeroIntervalRunsAsAOneMillisecondTimer)
{
    Counter counter;
    cmcTask::Ptr task = cmcTask::Create();
    task->SetCallback<&Counter::OnTick>(&counter);
    task->Start(0);
    QElapsedTimer elapsed;
    elapsed.start();
    SpinFor(30);
    // A zero-period QTimer would fire on every pass of the loop, thousands of times.
    EXPECT_GE(counter.calls, 1);
    EXPECT_LE(counter.calls, elapsed.elapsed() + 1);
}

TEST_F(QtSchedulerTest, CallbackRunningANestedEventLoopIsNotReentered)
{
    struct Modal {
        void OnTick()
        {
            ++calls;
            ++depth;
            deepest = std::max(deepest, depth);
            if (calls == 1) {
                SpinFor(50);
                othersDuringLoop = other.calls;
            }
            --depth;
        }
        Counter& other;
        int calls = 0;
        int depth = 0;
        int deepest = 0;
        int othersDuringLoop = 0;
    };
    Counter other;
    Modal modal{other};
    cmcTask::Ptr modalTask = cmcTask::Create();
    cmcTask::Ptr otherTask = cmcTask::Create();
    modalTask->SetCallback<&Modal::OnTick>(&modal);
    otherTask->SetCallback<&Counter::OnTick>(&other);
    modalTask->Start(1);
    otherTask->Start(5);
    EXPECT_TRUE(SpinUntil([&] { return modal.calls >= 3; }));
    EXPECT_EQ(modal.deepest, 1);
    EXPECT_GT(modal.othersDuringLoop, 0); // the nested loop did deliver timer events
}

TEST_F(QtSchedulerTest, TaskReleasedFromItsOwnCallbackIsNotCalledAgain)
{
    struct SelfEnding {
        void OnTick()
        {
            ++calls;
            task.reset(); // deletes the task, and its QTimer, once this returns
        }
        cmcTask::Ptr task = cmcTask::Create();
        int calls = 0;
    };
    SelfEnding owner;
    owner.task->SetCallback<&SelfEnding::OnTick>(&owner);
    owner.task->Start(1);
    EXPECT_TRUE(SpinUntil([&] { return owner.calls > 0; }));
    SpinFor(20);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.task, nullptr);
}

} // namespace
