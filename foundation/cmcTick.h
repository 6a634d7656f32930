#pragma once
#include <cstdint>

// A millisecond deadline on the clock port. A deadline that has run out and one that
// was never started read the same: Remaining() == 0.
class cmcTick {
public:
    // Starts counting `ms` milliseconds from now.
    void Start(uint32_t ms);
    // Milliseconds left; 0 once run out (the deadline then stays inactive until started
    // again) or when never started. Survives a wrap of the 32-bit millisecond counter.
    uint32_t Remaining();
    bool IsActive() const { return active_; }

private:
    uint32_t duration_ = 0;
    uint32_t start_ = 0;
    bool active_ = false;
};
