#pragma once
#include "foundation/cmcBuff.h"
#include "foundation/cmcTask.h"
#include "foundation/cmcTick.h"

#include <cstdint>
#include <functional>

// Bytes queued for a non-blocking line and handed to it by a timer task, at most
// kChunkSize at a time. What the line does not take stays at the front of the queue for
// the next try kRetryMs later, so a slow line neither loses nor repeats a byte. A hard
// error, or a line that takes nothing for longer than the stall limit, marks the pump
// failed and stops it; the queued bytes stay until discarded.
class SendPump {
public:
    static constexpr int kChunkSize = 1024;
    static constexpr int kRetryMs = 10;

    // Offers the line up to n bytes; answers how many it took, 0 when it takes nothing
    // now, a negative number on a hard error.
    using Writer = std::function<int(const uint8_t* bytes, int n)>;
    // The longest the line may take nothing while a chunk of n bytes waits.
    using StallLimit = std::function<uint32_t(int n)>;

    // Without a stall limit, a line that takes nothing is waited for without end.
    explicit SendPump(Writer writer, StallLimit stallLimit = {});
    SendPump(const SendPump&) = delete;
    SendPump& operator=(const SendPump&) = delete;

    // Queues the bytes and offers them to the line at once.
    void Push(const uint8_t* bytes, int n);
    // One offer of the first chunk: the task's tick.
    void Pump();
    // Drops the queued bytes and stops; Failed() stays as it was.
    void Discard();
    // Discards and forgets a failure.
    void Reset();

    int Queued() const { return queue_.Length(); }
    bool Failed() const { return failed_; }

private:
    void Arm(int intervalMs);
    void RestartStallClock(int inFlight = 0);
    void Fail();

    Writer writer_;
    StallLimit stallLimit_;
    cmcBuff queue_;
    cmcTick stall_; // runs while the line takes nothing
    cmcTask::Ptr task_ = cmcTask::Create();
    bool failed_ = false;
};
