#pragma once
#include "platform/Installed.h"

#include <cstdint>

namespace platform {

// Millisecond counter that wraps at 2^32, like the radio-era multimedia timer.
// Deadlines subtract readings in unsigned arithmetic, so a wrap is harmless.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
};

// std::chrono::steady_clock.
Clock& SteadyClock();

// The clock every deadline reads: the steady clock unless another is installed
// (tests install a manual clock).
using ClockService = Installed<Clock, Clock, &SteadyClock>;

} // namespace platform
