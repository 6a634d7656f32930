#include "platform/Scheduler.h"

namespace platform {
namespace {

// Used when no event loop exists: timers keep their state but never fire.
class IdleTimer final : public Timer {
public:
    void Start(int) override { active_ = true; }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

private:
    bool active_ = false;
};

class IdleScheduler final : public Scheduler {
public:
    std::unique_ptr<Timer> CreateTimer(std::function<void()>) override { return std::make_unique<IdleTimer>(); }
};

IdleScheduler gIdleScheduler;
Scheduler* gCurrentScheduler = &gIdleScheduler;

} // namespace

Scheduler& CurrentScheduler() { return *gCurrentScheduler; }
void SetScheduler(Scheduler* scheduler) { gCurrentScheduler = scheduler ? scheduler : &gIdleScheduler; }

} // namespace platform
