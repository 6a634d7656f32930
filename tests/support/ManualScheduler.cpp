/*
 * Virtual timers share a TimerState with the scheduler, which holds it only weakly, so destroying
 * a timer drops it from scheduling. Due dates run on the monotonic elapsed_ count, while now_
 * moves by the same steps and may wrap.
 */
#include "tests/support/ManualScheduler.h"

#include <algorithm>

namespace testing_support {

struct ManualScheduler::TimerState {
    std::function<void()> onTick;
    bool active = false;
    uint64_t interval = 1;
    uint64_t due = 0;
};

namespace {

class ManualTimer final : public platform::Timer {
public:
    ManualTimer(std::shared_ptr<ManualScheduler::TimerState> state, const uint64_t& elapsed)
        : state_(std::move(state)), elapsed_(elapsed) {}
    void Start(int intervalMs) override
    {
        // A zero or negative interval becomes 1 ms, so AdvanceBy cannot keep firing at one
        // instant.
        state_->interval = static_cast<uint64_t>(std::max(1, intervalMs));
        state_->due = elapsed_ + state_->interval;
        state_->active = true;
    }
    void Stop() override { state_->active = false; }
    bool IsActive() const override { return state_->active; }

private:
    std::shared_ptr<ManualScheduler::TimerState> state_;
    // The timer reads its scheduler's elapsed count through this reference, so it must not be
    // started once the scheduler is gone.
    const uint64_t& elapsed_;
};

} // namespace

ManualScheduler::ManualScheduler(uint32_t startMs) : now_(startMs) {}

ManualScheduler::~ManualScheduler() = default;

std::unique_ptr<platform::Timer> ManualScheduler::CreateTimer(std::function<void()> onTick)
{
    auto state = std::make_shared<TimerState>();
    state->onTick = std::move(onTick);
    timers_.push_back(state);
    return std::make_unique<ManualTimer>(state, elapsed_);
}

void ManualScheduler::AdvanceBy(uint32_t ms)
{
    const uint64_t target = elapsed_ + ms;
    for (;;) {
        // Drops the states of destroyed timers before each pick.
        std::erase_if(timers_, [](const auto& w) { return w.expired(); });
        std::shared_ptr<TimerState> next;
        for (const auto& w : timers_) {
            auto t = w.lock();
            // Picks the earliest due active timer within the target. On a tie, the strict `<`
            // keeps the one created first.
            if (t && t->active && t->due <= target && (!next || t->due < next->due))
                next = t;
        }
        if (!next)
            break;
        now_ += static_cast<uint32_t>(next->due - elapsed_);
        elapsed_ = next->due;
        // Reschedules before the tick, so a Stop or Start inside the tick overrides it.
        next->due += next->interval;
        auto tick = next->onTick; // the timer may be destroyed by its own tick
        tick();
    }
    // Moves the clock the rest of the way to the target when no timer is left due.
    if (target > elapsed_) { // a tick that advanced the clock itself may have gone past the target
        now_ += static_cast<uint32_t>(target - elapsed_);
        elapsed_ = target;
    }
}

bool ManualScheduler::RunUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    // Advances in 1 ms steps, so a limit of 0 only checks `done`.
    for (uint32_t spent = 0; !done() && spent < limitMs; ++spent)
        AdvanceBy(1);
    return done();
}

int ManualScheduler::ActiveTimers() const
{
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const auto& w) {
        auto t = w.lock();
        return t && t->active;
    }));
}

} // namespace testing_support
