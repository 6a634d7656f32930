#include "clone/SendPump.h"

#include <algorithm>
#include <utility>

SendPump::SendPump(Writer writer, StallLimit stallLimit)
    : writer_(std::move(writer)), stallLimit_(std::move(stallLimit))
{
}

void SendPump::Push(const uint8_t* bytes, int n)
{
    if (n <= 0)
        return;
    const bool wasIdle = Queued() == 0;
    task_->Stop();
    queue_.AppendBytes(bytes, n);
    if (wasIdle)
        RestartStallClock();
    Arm(0);
    Pump();
}

void SendPump::Pump()
{
    if (Queued() > 0) {
        const int offered = std::min(kChunkSize, Queued());
        const int taken = writer_(queue_.Data(), offered);
        if (taken < 0)
            return Fail();
        if (taken > 0) {
            // Keep exactly the bytes the line did not take.
            queue_.AssignBytes(queue_.Data() + std::min(taken, offered), Queued() - std::min(taken, offered));
            RestartStallClock(std::min(taken, offered));
        }
    }
    if (Queued() == 0)
        return task_->Stop();
    if (stallLimit_ && stall_.Remaining() == 0)
        return Fail();
    Arm(kRetryMs);
}

void SendPump::Discard()
{
    task_->Stop();
    queue_.Clear();
}

void SendPump::Reset()
{
    Discard();
    failed_ = false;
}

void SendPump::Arm(int intervalMs)
{
    task_->SetCallback<&SendPump::Pump>(this);
    task_->Start(intervalMs);
}

// The bytes just handed over must still leave the line before the next chunk can go,
// so the limit covers both.
void SendPump::RestartStallClock(int inFlight)
{
    if (stallLimit_ && Queued() > 0)
        stall_.Start(stallLimit_(inFlight + std::min(kChunkSize, Queued())));
}

void SendPump::Fail()
{
    failed_ = true;
    task_->Stop();
}
