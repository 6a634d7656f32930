#pragma once
#include "platform/Scheduler.h"

namespace platform {

// Timers on the Qt event loop: precise QTimers (the clone steps need their 4 and 10 ms
// periods kept), a period below 1 ms runs every millisecond. Needs a QCoreApplication;
// the timers fire while an event loop runs, nested loops included. A timer may be
// destroyed from inside its own tick.
class QtScheduler final : public Scheduler {
public:
    std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;

    // No timer fires again: once a fatal error is being reported, nothing may go on
    // talking to a radio or writing files behind the stop box.
    static void HaltAll();
};

} // namespace platform
