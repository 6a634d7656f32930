#pragma once
#include "clone/ComPortResolver.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/SimRadio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace testing_support {

// Pieces shared by the tests that run clone requests against the simulated radio.

// The test name suffix of a transport parameter: "Pty" or "Tcp".
std::string TransportName(const testing::TestParamInfo<SimRadio::Transport>& info);

// Advances virtual time by single milliseconds until `done` answers true or `limitMs`
// pass, now and then giving the kernel a moment to move the bytes in flight (a
// pseudo-terminal delivers through a work queue). Answers done().
bool RunRadioUntil(ManualScheduler& clock, const std::function<bool()>& done, uint32_t limitMs);

// Maps COM port numbers to device paths (the resolver's override) while alive.
class ScopedPortMap {
public:
    explicit ScopedPortMap(const std::map<int, std::string>& ports);
    ~ScopedPortMap();
    ScopedPortMap(const ScopedPortMap&) = delete;
    ScopedPortMap& operator=(const ScopedPortMap&) = delete;

private:
    ComPortResolver resolver_;
    PortResolverService::Scoped installed_{resolver_};
};

} // namespace testing_support
