/*
 * Reads and writes a non-blocking descriptor, waiting with poll against steady-clock deadlines, so
 * a stalled far end ends each call after a bounded real time instead of hanging it.
 */
#include "tests/support/DescriptorIo.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // Clamps to 0 once the deadline has passed, which the loops read as time up.
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    // A timeout, a poll error, or revents outside the asked events (POLLHUP alone, say) answers
    // false.
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & events) != 0;
}

} // namespace

bool WriteAll(int fd, std::span<const uint8_t> bytes, int limitMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A partial write advances the span; EAGAIN, EINTR or a zero-byte write waits for room
        // until the deadline.
        if (n > 0)
            bytes = bytes.subspan(static_cast<size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (MsLeft(end) == 0)
            return false;
        else
            WaitFor(fd, POLLOUT, MsLeft(end));
    }
    return true;
}

std::vector<uint8_t> ReadAvailable(int fd, int waitMs)
{
    std::vector<uint8_t> got;
    if (fd < 0 || !WaitFor(fd, POLLIN, waitMs))
        return got;
    uint8_t chunk[4096];
    // Reads until the descriptor runs dry; EAGAIN, end of stream and errors all end the loop and
    // keep what came.
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        got.insert(got.end(), chunk, chunk + n);
    return got;
}

std::vector<uint8_t> ReadExactly(int fd, size_t count, int limitMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    std::vector<uint8_t> got;
    // One pass may add any number of bytes, so the result can exceed count; a timeout leaves it
    // shorter.
    while (got.size() < count && MsLeft(end) > 0) {
        const auto more = ReadAvailable(fd, MsLeft(end));
        got.insert(got.end(), more.begin(), more.end());
    }
    return got;
}

} // namespace testing_support
