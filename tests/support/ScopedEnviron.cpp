#include "tests/support/ScopedEnviron.h"

#include "tests/support/MemorySettingsStore.h"

namespace testing_support {
namespace {

class FirstInstanceLock final : public platform::InstanceLock {
public:
    State Acquire() override { return State::First; }
    std::string ErrorText() const override { return {}; }
};

} // namespace

ScopedEnviron::ScopedEnviron()
    : environ_(std::make_unique<indEnviron>(std::make_unique<FirstInstanceLock>(),
                                            std::make_unique<MemorySettingsStore>(), nullptr, Size{1920, 1080})),
      previous_(gEnviron)
{
    gEnviron = environ_.get();
}

ScopedEnviron::~ScopedEnviron() { gEnviron = previous_; }

} // namespace testing_support
