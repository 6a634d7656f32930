#pragma once
#include "tests/support/SimRadioAnswer.h"
#include "tests/support/SimRadioCore.h"

#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

// One end of the line the simulated radio listens on: moves bytes between a file
// descriptor and the radio, never blocking.
class SimRadioLink {
public:
    virtual ~SimRadioLink() = default;

    // Takes a waiting connection; true when a new one began.
    virtual bool Accept() { return false; }
    // Up to n bytes from the computer: 0 when none wait, -1 when the computer closed.
    virtual int Read(uint8_t* buffer, size_t n) = 0;
    // The bytes the line took; a line that is gone takes (and loses) them all.
    virtual size_t Write(std::span<const uint8_t> bytes) = 0;
    virtual SimRadioCore::LineState State(int radioSpeed) const = 0;
    virtual void Carry(SimRadioControl control) = 0;
    // While suspended (the radio reboots) a network link refuses connections.
    virtual void Suspend(bool suspended) {}
    // Descriptors to wait on for bytes from the computer.
    virtual std::vector<int> Descriptors() const = 0;
};

} // namespace testing_support
