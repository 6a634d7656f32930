#pragma once
#include "tests/support/SimRadioFault.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

// What the line does besides carrying bytes, in order with them.
enum class SimRadioControl { None, HangUp, Close, Reset };

// One answer of the simulated radio on its way out: the bytes of the frame (or single
// byte) and what the fault rules made of it.
class SimRadioAnswer {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    static SimRadioAnswer Nothing();
    static SimRadioAnswer Byte(uint8_t byte);
    // FE FE EF EE, the command, the body, FD. `textAt` is where ASCII hex text begins in the
    // body, `statusAt` where a status begins (kNone: no such part).
    static SimRadioAnswer Frame(uint8_t command, std::vector<uint8_t> body, size_t textAt = kNone,
                                size_t statusAt = kNone);
    static SimRadioAnswer Data(int address, std::span<const uint8_t> data);
    static SimRadioAnswer End(int frames, bool withCount);

    // Applies one fault action. Actions on the stream or the line only set the fields below.
    void Apply(const SimRadioFault& fault);

    std::vector<uint8_t> bytes;
    std::vector<uint8_t> extra; // raw bytes after the answer
    uint32_t extraDelayMs = 0;  // how long after the answer they go out
    uint32_t delayMs = 0;
    bool delayedByFault = false;
    bool silent = false;
    bool skip = false;
    bool duplicate = false;
    bool dead = false;
    bool endless = false;
    int resize = -1;
    int extraAddress = -1;
    int extraCount = 0;
    SimRadioControl control = SimRadioControl::None;

private:
    // The hex pair that ends the text (a checksum or a count), changed by `delta`.
    void BumpLastPair(int delta);
    void BumpPair(size_t at, int delta);
    size_t EndAt() const { return bytes.empty() ? 0 : bytes.size() - 1; } // where the FD is

    size_t textAt_ = kNone;   // absolute index in bytes
    size_t statusAt_ = kNone; // absolute index in bytes
};

} // namespace testing_support
