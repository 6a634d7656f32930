#pragma once
#include "platform/Installed.h"

#include <functional>
#include <memory>

namespace platform {

// One periodic timer. Start() (re)arms it with a period in milliseconds (at least 1);
// Stop() disarms it. Destroying the timer disarms it for good.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Makes timers that call back on the one program thread.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
};

// Used where no event loop exists: its timers keep their state but never fire.
Scheduler& IdleScheduler();

// The scheduler every timer task uses. The program installs the Qt event loop's;
// tests install a manual one.
using SchedulerService = Installed<Scheduler, Scheduler, &IdleScheduler>;

} // namespace platform
