#pragma once
#include "clone/CloneLink.h"
#include "clone/indCloneMan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class indEnviron;

// Where the service read stands. The numbers are the connection states the radio's
// service tools use; keep them if the state is ever stored or sent.
enum class AdjustState : uint8_t {
    None = 0,
    Stage1 = 14, // the first stage: a whole clone read
    Stage2 = 15, // the second: the end-of-service item
};

// The one clone chain that may run, and the steps every chain starts, goes on and ends
// with. A chain is a row of clone-manager requests joined by their completion callbacks;
// the manager shows no box of its own, so a failed step shows the request's clone error
// box here and ends the chain. Its state goes back to rest in one step, End, on every way
// out: success, failure, refusal or Cancel.
class CloneChain {
public:
    using Step = std::function<void(const dst_CDrv_Result&)>;

    // What a chain works with; everything outlives it.
    struct Context {
        indCloneMan& man;
        const indEnviron& settings;
        // Whether the main window's interaction is held locked by someone (a window).
        std::function<bool()> locked;
        // The model id every identify is sent with.
        std::function<int()> modelId;
    };

    explicit CloneChain(Context context);
    CloneChain(const CloneChain&) = delete;
    CloneChain& operator=(const CloneChain&) = delete;

    // No command may start a chain while one runs, the window is locked or the manager is
    // busy.
    bool Blocked() const;
    // Every command's chain starts the same way: refused (false) when Blocked, else the
    // chain runs in `state` and the radio is identified with `next` as the callback.
    bool Start(AdjustState state, Step next);
    // Identifies the radio with `next` as the callback; a refused request ends the chain.
    void Identify(Step next);
    // A failed step shows the request's clone error box and ends the chain: true when it did.
    bool StopOnFailure(const dst_CDrv_Result& result);
    // The chain goes back to rest.
    void End() { state_ = {}; }
    // The chain goes back to rest, and its guarded steps still to come (a box's answer, the
    // end of a wait) will not run: the program is ending.
    void Abandon()
    {
        End();
        alive_ = std::make_shared<bool>(true);
    }
    // The settings of a request made now.
    CloneSettings RequestSettings() const;
    // `step`, run only while this chain object lives (a box's answer may come later).
    template <class... Args>
    std::function<void(Args...)> Guarded(std::function<void(Args...)> step) const
    {
        return [alive = std::weak_ptr<bool>(alive_), step = std::move(step)](Args... args) {
            if (!alive.expired())
                step(args...);
        };
    }

    bool Running() const { return state_.running; }
    AdjustState Adjust() const { return state_.adjust; }
    void SetAdjust(AdjustState state) { state_.adjust = state; }
    // The write's confirmations were answered and the second identify is under way.
    bool TakeWriteConfirmed() { return std::exchange(state_.writeConfirmed, false); }
    void SetWriteConfirmed() { state_.writeConfirmed = true; }
    // The radio confirmed the clock in this chain.
    bool ClockSet() const { return state_.clockSet; }
    void SetClockSet(bool set) { state_.clockSet = set; }

    indCloneMan& Man() { return context_.man; }
    int ModelId() const { return context_.modelId(); }

private:
    struct State {
        bool running = false;
        AdjustState adjust = AdjustState::None;
        bool writeConfirmed = false;
        bool clockSet = false;
    };

    Context context_;
    State state_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
