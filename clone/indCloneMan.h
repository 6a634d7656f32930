#pragma once
#include "clone/CloneLink.h"
#include "clone/CloneUi.h"
#include "clone/cmcCloneDrv.h"
#include "clone/dst_CDrv_Result.h"
#include "clone/imcCloneDrv.h"
#include "foundation/cmcTask.h"
#include "image/cmcQcfFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The application's one entry to the radio. It owns the clone driver and the adjustment
// driver. Each operation takes the settings it runs with (the line, the clone password),
// sets up the driver's options from them, holds the interaction lock while its request
// runs (reads, writes and the port search also show the progress window), routes the
// answer to the caller's check for that kind of answer and calls the caller back with the
// result.
//
// The manager shows no message: a failure's code, and the line it names, come back in the
// result (error, device, detail), and the caller shows the clone error box from its
// callback. It writes nothing of its caller's either. What the caller keeps (the radio's
// information, the clock-set flag, the found port, whether an adjustment request failed)
// it takes from the result and the accessors in its callback.
//
// Every operation is refused (false) while any request runs, in either driver, or while a
// port search moves from one port to the next. A refused operation changes nothing.
class indCloneMan {
public:
    using Callback = cmcCloneDrv::Callback;
    // Checks the answer of a request that succeeded; answers the code the request ends
    // with (0 accepts the answer).
    using ReplyCheck = std::function<int(const dst_CDrv_Result&)>;

    // The manager's operations.
    enum Operation : int32_t {
        MOP_None = 0,
        MOP_Identify = 1,
        MOP_Read = 2,
        MOP_Write = 3,
        MOP_Search = 4,
        MOP_Adjust = 5, // either adjustment request
        MOP_Clock = 6,
        MOP_Password = 7,
        MOP_Initialise = 8,
    };

    static constexpr int kTickMs = 30;
    static constexpr int kAnswerTimeoutMs = 1000;
    static constexpr int kWriteTimeoutMs = 5000; // the radio may take its time to store a block
    static constexpr int kAckInterval = 128;

    // `ui` may be null (no lock, no window) and must outlive the manager.
    explicit indCloneMan(CloneUi* ui = nullptr);
    ~indCloneMan();
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    void SetUi(CloneUi* ui) { ui_ = ui; }
    // Told true when a request takes the interaction lock and false when it gives it back
    // (before the request's callback runs): the main controller holds its lock by it.
    using BusyWatch = std::function<void(bool busy)>;
    void SetBusyWatch(BusyWatch watch) { busyWatch_ = std::move(watch); }

    // Set-up, for the following requests.
    // Both drivers. A manager without a model (0) adopts the radio's from the first
    // identify or search that succeeds (the caller's check accepting the radio).
    void SetModel(int model, int subCode);
    void SetImageSize(int bytes); // the clone driver's result image
    // The checks of identify, read and search answers. Without a check, an identify ends
    // with 11, a read with 8 and each port of a search fails.
    void SetOnRadioInfo(ReplyCheck check) { onRadioInfo_ = std::move(check); }
    void SetOnReadData(ReplyCheck check) { onReadData_ = std::move(check); }
    void SetOnSearch(ReplyCheck check) { onSearch_ = std::move(check); }
    // The adjustment requests' content: the single item of StartAdjustRead, the item
    // table of StartAdjustWrite (up to the first item with imcCloneDrv::kEndOfItems).
    // Both are copied and take effect at the next request; a running one keeps its own.
    void SetAdjustParams(uint8_t code, std::optional<uint8_t> value, bool wantAnswer);
    void SetAdjustBuffer(std::span<const AdjustItem> items);

    // Operations. Each runs with `settings`, and answers false when refused; the
    // callback, when given, runs once with the result after the lock is released.
    bool ReadRadioInfo(const CloneSettings& settings, Callback callback);
    // The ranges come from the program's own model tables: a range the driver cannot
    // carry (past the image, past 0xFFFF) is a fault of those tables and is Fatal.
    bool StartRead(const CloneSettings& settings, std::span<const CloneRange> ranges, Callback callback);
    bool StartWrite(const CloneSettings& settings, const cmcEeprom& source, std::span<const CloneRange> ranges,
                    Callback callback);
    // Tries the ports of the found-port table, as it is when the search starts, in turn
    // until a radio answers and the search check accepts it; the port is then
    // FoundPort(). Every port failing ends with 18; an empty table ends so at once, before
    // StartSearch returns. The search always runs on the serial line at the settings'
    // speed, whatever their link.
    bool StartSearch(const CloneSettings& settings, Callback callback);
    // Beware the names, kept from the design. StartAdjustRead sends the single item of
    // SetAdjustParams (mode 5; the adjustment read ends the radio's service read with
    // it), stepping every `stepMs` (imcCloneDrv::kSlowValueStepMs in the second stage of
    // the adjustment read). StartAdjustWrite runs the item table of SetAdjustBuffer
    // (mode 6): it is the A/D status READ, whose answers come back in the result's
    // `answers`. On a serial line the first switches the radio to 9600 baud, the second
    // to 38400, whatever the settings' speed; TCP has no line speed.
    bool StartAdjustRead(const CloneSettings& settings, Callback callback, int stepMs = imcCloneDrv::kValueStepMs);
    bool StartAdjustWrite(const CloneSettings& settings, Callback callback);
    bool SetRadioClock(const CloneSettings& settings, Callback callback);
    bool SendClonePassword(const CloneSettings& settings, Callback callback);
    bool SendInitRadio(const CloneSettings& settings, Callback callback);

    // Ends the running operation at once, for the program's end: the drivers drop their
    // requests (lines closed, nothing more sent), the progress window closes and the lock
    // is released; the caller's callback never runs. Nothing when idle. Answers what the
    // clone driver's request had come to (cmcCloneDrv::Abandon); the adjustment driver's
    // requests change no memory of the radio.
    dst_CDrv_Result Abandon();

    bool IsBusy() const;
    // The adjustment driver has a request running.
    bool AdjustState() const { return adjust_.IsBusy(); }

    // The ports the next search tries; the caller fills it (cmcComm::ScanPorts) before
    // StartSearch. A running search walks its own copy, so a change here waits for the next.
    std::vector<int>& FoundPorts() { return foundPorts_; }
    int SearchIndex() const { return searchIndex_; }
    // The port the last search found; 0 when it found none (or none has run).
    int FoundPort() const;

private:
    // The clone driver's options for a request with `settings`: every option, so none is left
    // over from an earlier request (a write's long time-outs, say).
    cmcCloneDrv::Options CloneOptions(const CloneSettings& settings) const;
    // The adjustment driver's, with the speed switch to 38400 (`fast`) or 9600.
    cmcCloneDrv::Options AdjustOptions(const CloneSettings& settings, bool fast) const;

    // Claims the manager for `op` and runs `start`; false (and nothing changed) when busy.
    bool Begin(Operation op, Callback callback, const std::function<bool()>& start);
    bool BeginWithProgress(Operation op, Callback callback, int64_t total, const char* caption,
                           const std::function<bool()>& start);
    void StartTick();
    void OnTick();
    int FilledSegments() const;
    void TrySearchPort();
    // A driver that refuses ranges after the busy check has found them bad.
    [[noreturn]] static void BadRanges(const char* what, std::span<const CloneRange> ranges);
    // A failed port moves the search on; false while ports remain to try.
    bool SearchEnds(dst_CDrv_Result& result);

    Callback CloneDone();
    // A manager without a model takes the one the radio answered.
    void AdoptModel(const dst_CDrv_Result& result);
    void OnCloneDone(const dst_CDrv_Result& driverResult);
    void OnAdjustDone(const dst_CDrv_Result& result);
    // Ends the operation: window, lock, callback.
    void Finish(const dst_CDrv_Result& result);

    CloneUi* ui_;
    BusyWatch busyWatch_;
    ReplyCheck onRadioInfo_;
    ReplyCheck onReadData_;
    ReplyCheck onSearch_;
    Callback callback_;
    int model_ = 0;
    int subCode_ = 0;
    int imageSize_ = cmcCloneDrv::Options{}.imageSize;
    cmcCloneDrv clone_;
    imcCloneDrv adjust_;
    int64_t total_ = 0; // progress: bytes of the ranges, or ports to search
    Operation op_ = MOP_None;
    std::vector<int> foundPorts_;
    std::vector<int> searchPorts_; // the running or last search's ports
    int searchIndex_ = 0;
    CloneSettings searchSettings_; // the running search's
    bool locked_ = false;
    bool progressShown_ = false;
    cmcTask::Ptr task_;
};
