#pragma once
#include "clone/SendPump.h"

#include <functional>
#include <string>

// What the serial and the TCP line share about failing: why their last open or send
// failed (their ErrorText()), and the writer their send pump offers chunks to, which
// fails hard once the line is closed, so the pump stops instead of waiting on a device
// that is gone.
class LineFault {
public:
    // Keeps the reason; false, for the failed call to answer.
    bool Fail(std::string reason);
    // The other end went away (a closed connection, a hung-up device): keeps the reason,
    // and Lost() answers true until the next Clear().
    void Lose(std::string reason);
    bool Lost() const { return lost_; }
    // What a read of the line answers for a device's `got`: the bytes taken, or 0 when the
    // device failed for good, which on a line only the other end going away makes it do;
    // the line is then lost, for the reason `why` gives.
    int Received(int got, const std::function<std::string()>& why);
    void Clear()
    {
        reason_.clear();
        lost_ = false;
    }
    const std::string& Text() const { return reason_; }

    // A writer that answers a hard failure while `isOpen` says no, else what `offer`
    // answers.
    static SendPump::Writer WhileOpen(std::function<bool()> isOpen, SendPump::Writer offer);

private:
    std::string reason_;
    bool lost_ = false;
};
