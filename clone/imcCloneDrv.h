#pragma once
#include "clone/cmcCloneDrv.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One adjustment item: an E8 frame of the item code and a value byte, and whether the
// radio's answer is awaited before the next item goes out.
struct AdjustItem {
    uint8_t code = 0;             // imcCloneDrv::kEndOfItems ends a table
    std::optional<uint8_t> value; // none: the value characters "00"
    bool wantAnswer = false;
    bool operator==(const AdjustItem&) const = default;
};

// The clone driver for adjustment and status values. It runs the base driver's whole
// request (open, pre-frame script, drain, close, completion) and adds the E8 item
// exchanges:
//   mode 5 (CDOP_AdjustValue): one item (SetBlock, StartRead);
//   mode 6 (CDOP_AdjustItems): an item table, item by item (SetItemTable, StartItems).
// Each item sends "FE FE EE EF E8 <model> <sub code> <code> <value as two ASCII hex
// digits> FD". An awaited answer (clone_frames::ParseAdjustAnswer) goes into the result's
// `answers`, one entry per item. A garbled answer is passed over, never taken as read:
// the request keeps waiting and ends with 5 when no good answer comes in time.
class imcCloneDrv : public cmcCloneDrv {
public:
    static constexpr uint8_t kEndOfItems = 0xFF;
    static constexpr int kValueStepMs = 4;       // mode 5
    static constexpr int kSlowValueStepMs = 250; // mode 5 in the second stage of the adjustment read
    static constexpr int kItemStepMs = 10;       // mode 6
    // The speed switch: wake-up bytes, then E8 code 01 with "09" (go to 38400) or "27"
    // (go to 9600), sent at the speed the radio is at.
    static constexpr int kWakeBytes = 20;
    static constexpr uint8_t kSpeedCode = 0x01;

    imcCloneDrv();
    ~imcCloneDrv() override;

    // Mode 5: the item of the next StartRead. Marks a frame pending.
    void SetBlock(uint8_t code, std::optional<uint8_t> value, bool wantAnswer);
    // Mode 6: copies the items up to and including the first with kEndOfItems; the end
    // of the span ends the table too. Marks a frame pending.
    // Both take effect at the next request: a running one steps through its own copy,
    // taken when it started, whatever is set meanwhile.
    void SetItemTable(std::span<const AdjustItem> items);

    // `options` for a request that first switches the radio's speed: the script opens the
    // serial line at the other speed and tells the radio to switch to the chosen one
    // (38400 when `fast`, else 9600); once the script's bytes have left, the driver opens
    // its own line at the chosen speed. Replaces any pre-frame script. A line that does
    // not wake the radio (TCP, which has no speed) drops the script unrun.
    static Options WithSpeedSwitch(Options options, bool fast);
    // The pre-frame script of a switch, for `model` (sub code 0).
    static std::string SpeedSwitchScript(int model, bool fast);

    // Mode 5, stepped every `intervalMs` (kValueStepMs, or kSlowValueStepMs in the second
    // stage of the adjustment read). Refused (false) while a request runs.
    bool StartRead(const Options& options, Callback callback, int intervalMs = kValueStepMs);
    // Mode 6. Refused (false) while a request runs.
    bool StartItems(const Options& options, Callback callback, int intervalMs = kItemStepMs);

    // A set item or table has not gone out yet. Busy is IsBusy() (a request runs).
    bool HasPendingFrame() const { return pending_ || runPending_; }
    // Items of the running table taken so far.
    int ItemIndex() const { return itemIndex_; }

protected:
    State FirstStateOf(int op) override;
    State StepExtra(bool& progress) override;

private:
    // The driver's own steps, run inside the base's Extra state.
    enum class ItemStep { NextItem, SendItem, WaitAnswer };

    bool Start(int op, const Options& options, Callback callback, int intervalMs);
    // Each answers the base state that follows: Extra to go on with `step_`.
    State NextItem();
    State SendItem();
    State WaitAnswer(bool& progress);
    // After an item is done: the next item (mode 6), or the end of the request.
    State ItemDone();
    State Enter(ItemStep step);

    // What the setters set, for the next request.
    std::vector<AdjustItem> items_ = {{kEndOfItems, std::nullopt, false}}; // always ends with the end item
    AdjustItem block_;
    bool pending_ = false;

    // The running request's own copy of the table, and whether its frame is still to go.
    std::vector<AdjustItem> runItems_;
    bool runPending_ = false;
    int itemIndex_ = 0;
    AdjustItem current_;
    int answerSlot_ = 0; // entry of the result's answers for the current item
    ItemStep step_ = ItemStep::NextItem;
};
