/*
 * Supplies the fallback scheduler: one function-local static whose timers only remember whether
 * they are armed and never call their tick, so IsActive() still answers.
 */
#include "platform/Scheduler.h"

namespace platform {
namespace {

class IdleTimer final : public Timer {
public:
    void Start(int) override { active_ = true; }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

private:
    bool active_ = false;
};

class NeverFiringScheduler final : public Scheduler {
public:
    std::unique_ptr<Timer> CreateTimer(std::function<void()>) override { return std::make_unique<IdleTimer>(); }
};

} // namespace

Scheduler& IdleScheduler()
{
    static NeverFiringScheduler scheduler;
    return scheduler;
}

} // namespace platform
