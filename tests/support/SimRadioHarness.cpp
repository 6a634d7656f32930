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
    for (uint32_t t = 0; !done() && t < limitMs; ++t) {
        clock.AdvanceBy(1);
        if (t % 4 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return done();
}

ScopedPortMap::ScopedPortMap(const std::map<int, std::string>& ports)
{
    std::string text;
    for (const auto& [number, path] : ports)
        text += (text.empty() ? "" : ",") + std::to_string(number) + "=" + path;
    resolver_ = std::make_unique<ComPortResolver>(ComPortResolver::Sources{.overrideText = text});
    SetPortResolver(resolver_.get());
}

ScopedPortMap::~ScopedPortMap() { SetPortResolver(nullptr); }

} // namespace testing_support
