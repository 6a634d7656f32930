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
// digits> FD". An awaited answer is a frame FE EF EE E8 with the driver's model id whose
// bytes from 9 on are pairs of upper-case hex digits; the first one or two are the
// answer, which goes into the result's `answers`, one entry per item. A garbled answer
// is passed over, never taken as read: the request keeps waiting and ends with 5 when no
// good answer comes in time.
class imcCloneDrv : public cmcCloneDrv {
public:
    enum AdjustState : int32_t {
        IDS_NextItem = 21,
        IDS_SendItem = 23,
        IDS_WaitAnswer = 24,
    };

    static constexpr uint8_t kEndOfItems = 0xFF;
    static constexpr int kValueStepMs = 4;       // mode 5
    static constexpr int kSlowValueStepMs = 250; // mode 5 in the second stage of the adjustment read
    static constexpr int kItemStepMs = 10;       // mode 6
    static constexpr int kMinAnswerLength = 11;  // FE EF EE E8, model, sub code, code, one pair
    static constexpr int kMaxAnswerBytes = 2;
    // The speed switch: wake-up bytes, then E8 code 01 with "09" (go to 38400) or "27"
    // (go to 9600), sent at the speed the radio is at.
    static constexpr int kWakeBytes = 20;
    static constexpr uint8_t kSpeedCode = 0x01;
    static constexpr const char* kFastLine = "38400,N,8,1";
    static constexpr const char* kNormalLine = "9600,N,8,1";

    imcCloneDrv();
    ~imcCloneDrv() override;

    // Mode 5: the item of the next StartRead. Marks a frame pending.
    void SetBlock(uint8_t code, std::optional<uint8_t> value, bool wantAnswer);
    // Mode 6: copies the items up to and including the first with kEndOfItems; the end
    // of the span ends the table too. Marks a frame pending.
    // Both take effect at the next request: a running one steps through its own copy,
    // taken when it started, whatever is set meanwhile.
    void SetItemTable(std::span<const AdjustItem> items);

    // Serial line of the following requests: the script opens the line at the other
    // speed and tells the radio to switch to the chosen one (38400 when `fast`, else
    // 9600); once the script's bytes have left, the driver opens its own line, which this
    // sets to the chosen speed on `port`. Replaces any pre-frame script of those
    // requests. Never run over TCP, where there is no speed.
    void SetSpeedSwitch(int port, bool fast);
    // No switch: the following requests open the line as set by SetPort.
    void ClearSpeedSwitch();
    // The pre-frame script of a switch, for `model` (sub code 0).
    static std::string SpeedSwitchScript(int model, bool fast);

    // Mode 5, stepped every `intervalMs` (kValueStepMs, or kSlowValueStepMs in the second
    // stage of the adjustment read). Refused (false) while a request runs.
    bool StartRead(Callback callback, int intervalMs = kValueStepMs);
    // Mode 6. Refused (false) while a request runs.
    bool StartItems(Callback callback, int intervalMs = kItemStepMs);

    // A set item or table has not gone out yet. Busy is IsBusy() (a request runs).
    bool HasPendingFrame() const { return pending_ || runPending_; }
    // Items of the running table taken so far.
    int ItemIndex() const { return itemIndex_; }

    // The answer bytes of a frame taken off the line (FE EF EE E8 ..., without the FD), or
    // nullopt when the frame is no good answer to item `code` of a request of `model`:
    // too short, not FE EF EE E8, another model, another item code (a late answer to an
    // earlier frame), or text after the code byte that is not whole pairs of upper-case
    // hex digits. Pairs after the second are checked but not kept.
    static std::optional<AdjustAnswer> ParseAnswer(std::span<const uint8_t> frame, int model, uint8_t code);

protected:
    int FirstStateOf(int op) override;
    int StepExtra(int state, bool& progress) override;

private:
    bool Start(int op, Callback callback, int intervalMs);
    int NextItem();
    int SendItem();
    int WaitAnswer(bool& progress);
    // After an item is done: the next item (mode 6), or the end of the request.
    int ItemDone();

    // What the setters set, for the next request.
    std::vector<AdjustItem> items_ = {{kEndOfItems, std::nullopt, false}}; // always ends with the end item
    AdjustItem block_;
    std::optional<bool> speedSwitch_; // fast; none: no switch
    bool pending_ = false;

    // The running request's own copy of the table, and whether its frame is still to go.
    std::vector<AdjustItem> runItems_;
    bool runPending_ = false;
    int itemIndex_ = 0;
    AdjustItem current_;
    int answerSlot_ = 0; // entry of the result's answers for the current item
};
