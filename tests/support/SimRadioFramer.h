#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

// The radio's side of the framing: bytes are discarded until 0xFE; a run of 0xFE opens a
// frame at its last byte (so preambles pass); the frame is the bytes up to 0xFD.
class SimRadioFramer {
public:
    static constexpr size_t kLongest = 600;

    enum class Issue { None, StrayBytes, NotEnded, TooLong };
    struct Frame {
        std::vector<uint8_t> bytes; // from the destination address to before the 0xFD
        int starts = 0;             // the 0xFE bytes that opened it
    };
    struct Step {
        bool opened = false; // this byte opened a frame
        std::optional<Frame> frame;
        Issue issue = Issue::None;
    };

    Step Push(uint8_t byte);
    bool Idle() const { return state_ == State::Idle; }
    // Forgets a frame under way; answers whether there was one.
    bool Reset();

private:
    enum class State { Idle, Starts, Body };
    State state_ = State::Idle;
    int starts_ = 0;
    bool strayRun_ = false;
    std::vector<uint8_t> body_;
};

} // namespace testing_support
