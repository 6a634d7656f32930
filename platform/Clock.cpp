/*
 * Implements the fallback clock over std::chrono::steady_clock, as one shared static object.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {
namespace {

class SteadyChronoClock final : public Clock {
public:
    uint32_t NowMs() override
    {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        // The conversion keeps the low 32 bits, so the count wraps every 2^32 ms.
        return static_cast<uint32_t>(ms);
    }
};

} // namespace

Clock& SteadyClock()
{
    static SteadyChronoClock clock;
    return clock;
}

} // namespace platform
