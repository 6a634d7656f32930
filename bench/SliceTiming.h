#pragma once

// What the benchmarks that time event-loop slices share: the bound a person notices,
// and the CPU time the calling thread has spent, which other programs' load does not swell.

#include <ctime>

namespace bench {

inline constexpr double kFeltMs = 20; // a stall a person notices

inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace bench
