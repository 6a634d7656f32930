#pragma once
#include <cstdint>

namespace platform {

// Millisecond counter that wraps at 2^32, like the radio-era multimedia timer.
// Deadlines subtract readings in unsigned arithmetic, so a wrap is harmless.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
};

// The clock every deadline reads. Defaults to std::chrono::steady_clock;
// tests install a manual clock. Passing nullptr restores the default.
Clock& CurrentClock();
void SetClock(Clock* clock);

} // namespace platform
