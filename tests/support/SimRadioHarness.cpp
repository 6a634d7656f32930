#include "tests/support/SimRadioHarness.h"

#include <chrono>
#include <thread>

namespace testing_support {

std::string TransportName(const testing::TestParamInfo<SimRadio::Transport>& info)
{
    return info.param == SimRadio::Transport::Pty ? "Pty" : "Tcp";
}

bool RunRadioUntil(ManualScheduler& clock, const std::function<bool()>& done, uint32_t limitMs)
{
    // Bytes on a pseudo-terminal reach the other side through a kernel worker, in real
    // time: every virtual millisecond gives it a moment, so a loaded machine does not
    // run the virtual clock past an answer that is still on its way.
    for (uint32_t t = 0; !done() && t < limitMs; ++t) {
        clock.AdvanceBy(1);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return done();
}

namespace {

// The resolver's override text for `ports`: "1=/dev/pts/5,2=/dev/pts/7".
std::string OverrideText(const std::map<int, std::string>& ports)
{
    std::string text;
    for (const auto& [number, path] : ports)
        text += (text.empty() ? "" : ",") + std::to_string(number) + "=" + path;
    return text;
}

} // namespace

ScopedPortMap::ScopedPortMap(const std::map<int, std::string>& ports)
    : resolver_(ComPortResolver::Sources{.overrideText = OverrideText(ports)})
{
}

ScopedPortMap::~ScopedPortMap() = default;

} // namespace testing_support
