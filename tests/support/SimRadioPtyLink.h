#pragma once
#include "tests/support/PtyPair.h"
#include "tests/support/SimRadioLink.h"

#include <string>

namespace testing_support {

// The simulated radio's serial cable: a pseudo-terminal whose slave path the computer
// opens as its port. The speed it reports is the one the computer set on its end.
class SimRadioPtyLink final : public SimRadioLink {
public:
    SimRadioPtyLink() = default;
    ~SimRadioPtyLink() override;

    PtyPair& Pair() { return pair_; }
    const std::string& DevicePath() const { return pair_.SlavePath(); }
    // A path where no device exists, for a port that is missing.
    static std::string MissingPath() { return "/dev/pts/r5520-no-such-port"; }

    // Holds an exclusive flock on the slave path, so the port reads as busy.
    bool HoldLock();
    void ReleaseLock();
    // Unplugs the cable: the computer's reads and writes fail, and its next open too.
    void HangUp() { pair_.Close(); }

    int Read(uint8_t* buffer, size_t n) override;
    size_t Write(std::span<const uint8_t> bytes) override;
    SimRadioCore::LineState State(int radioSpeed) const override;
    void Carry(SimRadioControl control) override;
    std::vector<int> Descriptors() const override;

private:
    PtyPair pair_;
    int lockFd_ = -1;
};

} // namespace testing_support
