#pragma once
#include <string>

namespace platform {

// The process-wide single-instance lock. The kernel releases it when the process dies.
class InstanceLock {
public:
    enum class State { First, Second, Failed };
    virtual ~InstanceLock() = default;
    // Tries once; the answer stays the same for the lock's life.
    virtual State Acquire() = 0;
    // Why Acquire() failed (for the diagnostic); empty otherwise.
    virtual std::string ErrorText() const = 0;
};

} // namespace platform
