/*
 * Splits the computer's bytes into frames one byte at a time. Push moves between Idle, Starts (a
 * run of 0xFE) and Body, and its Step reports whether a frame opened, ended or broke. Reset drops
 * a half-built frame.
 */
#include "tests/support/SimRadioFramer.h"

#include "clone/CloneWire.h"

namespace testing_support {

using clone_wire::kFrameEnd;
using clone_wire::kFrameStart;

SimRadioFramer::Step SimRadioFramer::Push(uint8_t byte)
{
    Step step;
    if (byte == kFrameStart) {
        if (state_ == State::Body)
            step.issue = Issue::NotEnded;
        // A 0xFE inside a run of starts only adds to the count, and in any other state it begins a
        // fresh frame, so FE FE FE gives one frame with starts 3.
        if (state_ != State::Starts) {
            step.opened = true;
            starts_ = 0;
            body_.clear();
        }
        state_ = State::Starts;
        ++starts_;
        strayRun_ = false;
        return step;
    }
    switch (state_) {
    case State::Idle:
        if (!strayRun_)
            step.issue = Issue::StrayBytes; // once per run of stray bytes
        strayRun_ = true;
        break;
    case State::Starts:
    case State::Body:
        if (byte == kFrameEnd) {
            step.frame = Frame{std::move(body_), starts_};
            body_.clear();
            state_ = State::Idle;
        } else if (body_.size() == kLongest) {
            step.issue = Issue::TooLong;
            body_.clear();
            state_ = State::Idle;
            strayRun_ = true; // the rest of the long frame is not reported again
        } else {
            body_.push_back(byte);
            state_ = State::Body;
        }
        break;
    }
    return step;
}

bool SimRadioFramer::Reset()
{
    const bool under = state_ != State::Idle;
    state_ = State::Idle;
    body_.clear();
    starts_ = 0;
    strayRun_ = false;
    return under;
}

} // namespace testing_support
