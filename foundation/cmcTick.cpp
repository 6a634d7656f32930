/*
 * Keeps one deadline as a start time and a duration, both read from the clock service.
 */
#include "foundation/cmcTick.h"

#include "platform/Clock.h"

void cmcTick::Start(uint32_t ms)
{
    duration_ = ms;
    start_ = platform::ClockService::Current().NowMs();
    active_ = true;
}

uint32_t cmcTick::Remaining()
{
    if (!active_)
        return 0;
    // Example: with start 4294967290 and now 10, elapsed is 16.
    const uint32_t elapsed = platform::ClockService::Current().NowMs() - start_; // modulo 2^32: a wrap is harmless
    if (elapsed < duration_)
        return duration_ - elapsed;
    active_ = false;
    return 0;
}
