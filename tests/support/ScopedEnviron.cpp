/*
 * Builds a settings object over a fixed instance lock, an in-memory settings store and a 1920x1080
 * size, and installs it for as long as the object lives.
 */
#include "tests/support/ScopedEnviron.h"

#include "tests/support/FixedInstanceLock.h"
#include "tests/support/MemorySettingsStore.h"

namespace testing_support {

ScopedEnviron::ScopedEnviron()
    : environ_(std::make_unique<indEnviron>(std::make_unique<FixedInstanceLock>(),
                                            std::make_unique<MemorySettingsStore>(), nullptr, Size{1920, 1080})),
      installed_(*environ_)
{
}

ScopedEnviron::~ScopedEnviron() = default;

} // namespace testing_support
