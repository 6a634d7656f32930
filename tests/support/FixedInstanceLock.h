#pragma once
#include "platform/InstanceLock.h"

namespace testing_support {

// A single-instance lock whose answer the test chooses.
class FixedInstanceLock final : public platform::InstanceLock {
public:
    explicit FixedInstanceLock(State state = State::First) : state_(state) {}
    State Acquire() override { return state_; }
    std::string ErrorText() const override { return state_ == State::Failed ? "no lock for this test" : ""; }

private:
    State state_;
};

} // namespace testing_support
