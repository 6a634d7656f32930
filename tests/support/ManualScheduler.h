#pragma once
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testing_support {

// Virtual time: a clock and a scheduler that move only when the test advances them.
// While alive it is the current clock and scheduler.
class ManualScheduler final : public platform::Scheduler, public platform::Clock {
public:
    explicit ManualScheduler(uint32_t startMs = 1000);
    ~ManualScheduler() override;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    std::unique_ptr<platform::Timer> CreateTimer(std::function<void()> onTick) override;
    uint32_t NowMs() override { return now_; }

    // Moves the clock forward, firing every timer that falls due, in time order.
    void AdvanceBy(uint32_t ms);
    // Advances in steps until `done` answers true or `limitMs` pass; answers `done()`.
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs);
    void SetNow(uint32_t ms) { now_ = ms; }
    int ActiveTimers() const;

    struct TimerState;

private:
    uint32_t now_;
    uint64_t elapsed_ = 0; // monotonic time for due dates; the clock may wrap
    std::vector<std::weak_ptr<TimerState>> timers_;
    platform::SchedulerService::Scoped scheduler_{*this};
    platform::ClockService::Scoped clock_{*this};
};

} // namespace testing_support
