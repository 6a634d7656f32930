#pragma once
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcComm.h"
#include "clone/cmcTcpClient.h"
#include "clone/dst_CDrv_Result.h"
#include "foundation/cmcBuff.h"
#include "foundation/cmcTask.h"
#include "foundation/cmcTick.h"
#include "image/cmcQcfFile.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Speaks the clone protocol with the transceiver: one request at a time (identify, read
// ranges of the image, write ranges, set the clock, send the clone password, initialise),
// run as a step machine that a timer task steps every 10 ms, over the line its options
// name (the serial port or TCP). Every request ends with exactly one call of its
// completion callback, after the line has been closed and the driver's buffers emptied,
// so the callback may start the next request.
//
// The radio is untrusted: what it sends is checked by the parsers of clone/CloneFrames.
class cmcCloneDrv {
public:
    using Callback = std::function<void(const dst_CDrv_Result&)>;
    // The computer's local time, for the clock frame.
    using LocalTimeSource = std::function<std::tm()>;

    // The options of one request. A request runs on its own copy, taken when it starts,
    // so what the caller changes meanwhile is for its next request.
    struct Options {
        CloneLink link;
        int model = 0;
        int subCode = 0;
        int imageSize = 1; // of the result image: a read's ranges must lie inside it
        // 0xFE bytes before each request frame, and before the first and each later data
        // frame of a write; sent only on a line that wakes the radio. Negative: none.
        int preamble = 0;
        int dataPreambleFirst = 0;
        int dataPreambleLater = 0;
        bool endCount = true; // end frames carry the frame count
        // Must match the line: on a line that echoes, a driver without the echo check could
        // take its own echoed request for the answer. A line without echo never checks.
        bool echoCheck = false;
        bool writeAck = false; // the radio answers the write request before the data
        // After each data frame that ends where address % ackInterval == ackOffset, the
        // radio's block answer is awaited. 0 (or less): no block answers.
        int ackInterval = 0;
        int ackOffset = 0;
        // Milliseconds to wait for an answer, and for the answer to the write request;
        // 0 or less: 1000.
        int answerTimeout = 1000;
        int ackTimeout = 1000;
        // Run once after the line opens, on a line that wakes the radio (elsewhere it is
        // dropped unrun): a line settings string in parentheses reopens the serial line at
        // those settings, hex text up to the next "(" is sent.
        std::string preFrame;
        std::string password; // the clone password of a password request
    };

    static constexpr int kStepMs = 10;
    // How often a write looks for the radio's answer to its request or to a block: the line
    // is quiet until it comes.
    static constexpr int kAnswerPollMs = 1;
    static constexpr int kBlockSize = 16;          // data bytes per data frame sent
    static constexpr int kReadChunk = 256;         // most bytes taken from the line per read
    static constexpr int kMaxFrame = 521;          // bytes a received frame may hold (FD not counted)
    static constexpr int kPassesPerStep = 8;       // data frames composed per step at most
    static constexpr int kUnsentFrames = 4;        // frames' worth of bytes the line may still hold
    static constexpr int kDataEchoAllowance = 128; // echo bytes outstanding while sending data
    static constexpr int kConnectTimeoutMs = 5000; // at least; the answer time-out if longer
    static constexpr int kIdentifyTimeoutMs = 1000;
    static constexpr int kWriteEndTimeoutMs = 2000;
    static constexpr int kDefaultTimeoutMs = 1000;
    static constexpr int kMaxDrainBytes = 65535;
    static constexpr int kMaxAddress = 0xFFFF; // four hex digits in a data frame

    cmcCloneDrv();
    virtual ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetLocalTimeSource(LocalTimeSource source);

    // Each is refused (false) while a request runs.
    bool StartSearch(const Options& options, Callback callback);
    bool StartIdentify(const Options& options, Callback callback);
    bool StartRead(const Options& options, Callback callback); // no range check
    // The ranges end at the first pair with first > last. Refused (false, nothing sent)
    // when a range starts below 0, ends past the image (the options' image size for a
    // read, the source for a write) or ends past 0xFFFF, the last address a frame carries.
    //
    // A read takes no more data than its ranges hold (without ranges, than the image
    // holds), in no more data frames than that: a radio that streams on past it ends the
    // read with 9 and the cause CloneCause::Overrun, so no stream keeps a read alive.
    bool StartRead(const Options& options, std::span<const CloneRange> ranges, Callback callback);
    bool StartWrite(const Options& options, const cmcEeprom& source, std::span<const CloneRange> ranges,
                    Callback callback);
    bool StartClock(const Options& options, Callback callback);
    bool StartPassword(const Options& options, Callback callback);
    bool StartCommand84(const Options& options, Callback callback);

    // Ends the running request at once, its callback never called: the bytes not yet sent
    // are dropped and the line is closed. For the program's end, when nobody is left to
    // take an answer. Answers what the request had come to (a write: the data frames it
    // had begun to send); nothing happens when idle, and the answer's op is CDOP_None.
    dst_CDrv_Result Abandon();

    bool IsBusy() const { return state_ != State::Idle; }
    // Progress of the running request: data bytes stored (read) or composed (write).
    int DataBytes() const { return dataBytes_; }
    int DataFrames() const { return dataFrames_; }

protected:
    // The steps of a request. A subclass runs its own steps inside Extra.
    enum class State {
        Idle,
        Start,
        PreScript, // the script, with its line items
        OpenPort,
        WaitConnect,
        PreScriptRest, // the rest of the script, line items skipped
        Dispatch,
        SendIdentify,
        WaitIdentify,
        SendReadRequest,
        ReceiveData,
        WriteInit,
        SendWriteRequest,
        WaitWriteRequest,
        SendData,
        WaitBlockAnswer,
        SendEnd,
        WaitWriteEnd,
        Extra, // a subclass's own steps (StepExtra)
        SendSetClock,
        WaitSetClock,
        SendCommand84,
        SendPassword,
        WaitPassword,
        Drain,
        Finish,
    };

    // First state of an operation the base does not know; a subclass that runs it enters
    // its own first step and answers Extra.
    virtual State FirstStateOf(int op);
    // Runs one of the subclass's own steps; answers Extra to stay in them, or the base
    // state that follows. Clears `progress` while it waits, so that the answer time-out
    // runs; moving to another of its steps counts as progress.
    virtual State StepExtra(bool& progress);

    // Begins a request of `op` stepped every `intervalMs`; false while one runs.
    bool StartRequest(int op, const Options& options, Callback callback, int intervalMs = kStepMs);
    int Op() const { return op_; }
    // The running request's own copy of its options.
    const Options& RunningOptions() const { return request_; }
    dst_CDrv_Result& Result() { return *result_; }
    // The first nonzero code of a request is the one it reports.
    void SetError(int code);
    // Sends bytes on the request's line (recorded for the echo check).
    void SendFrame(const cmcBuff& frame);
    // The request preamble, on a line that wakes the radio only.
    void SendRequestPreamble();
    // Collects received bytes into frames; true when a frame completed in this call.
    bool ReceiveFrame(cmcBuff& frame);

private:
    struct StepState;
    enum class Collected { Nothing, Complete, Overflow };

    // The line chosen when the request started.
    bool OpenPort(const CloneLink& link);
    void ClosePort();
    bool WriteFailed() const;
    void DiscardOutput();
    void ReadIntoReceive();
    // Code 2, with the line's reason (the device path, the permission, the address).
    void SetPortOpenError();
    // The line is open: it settles, if it must, before the rest of the script.
    State LineOpened();
    void StartDrain();
    bool DrainPending();

    void OnTaskTick();
    // The step task's period for the state the request is in.
    void PaceSteps();
    void Step();
    bool CheckEcho(StepState& s);
    State RunState(StepState& s);
    int TimeoutOf(State state) const;
    void TimeOut(StepState& s);
    // Answers false when the callback destroyed the driver.
    bool Finish();

    State DispatchState();
    State RunScript(bool openLines, StepState& s);
    bool RunScriptItem(bool openLines);
    State OpenLine();
    State WaitConnect(StepState& s);
    State WaitIdentify(StepState& s);
    State ReceiveData(StepState& s);
    int CheckEndFrame(const cmcBuff& frame, bool& isEnd);
    // The stream went on past all the read can take.
    bool Overrun() const;
    State WaitWriteAnswer(StepState& s);
    State SendData(StepState& s);
    State ComposeNext();
    bool MaySendFrame();
    // Takes the answer of a wait state and ends the request with the code `check` gives it.
    State WaitFinalAnswer(State waiting, StepState& s, const std::function<int(std::span<const uint8_t>)>& check);
    // Adds one received byte to the frame being collected.
    Collected CollectByte(int byte);
    // The received frame of an answer state, or nullopt while none has come.
    std::optional<cmcBuff> TakeAnswer(StepState& s);

    // The options as the request runs them: out-of-range values at their defaults.
    static Options Latched(const Options& options);
    // The list up to its end mark, or nullopt when a range lies outside an image of
    // `imageSize` bytes or beyond the addresses a data frame can carry.
    static std::optional<std::vector<CloneRange>> CopyRanges(std::span<const CloneRange> ranges, int imageSize);

    LocalTimeSource localTime_;

    // The running request.
    Options request_;
    int op_ = CDOP_None;
    State state_ = State::Idle;
    bool errorSet_ = false;
    CloneLine* line_ = nullptr;
    bool lineOpen_ = false; // the line was opened by this request and not closed since
    bool lineUsed_ = false; // this request opened the line at least once
    std::string script_;
    int scriptPendingOut_ = 0; // unsent bytes after the last step of the script states
    std::optional<std::vector<CloneRange>> ranges_; // read: for the coverage check; write: to send
    int readCapacity_ = 0; // data bytes (and data frames) a read can take
    size_t rangeIndex_ = 0;
    int nextAddress_ = 0;
    int dataFrames_ = 0;
    int dataBytes_ = 0;
    std::unique_ptr<dst_CDrv_Result> result_;
    Callback callback_;

    cmcComm comm_;
    cmcTcpClient tcp_;
    cmcBuff receive_;
    cmcBuff frame_;
    cmcBuff echo_;
    cmcTick deadline_;
    cmcTick drainTick_;
    bool draining_ = false;
    cmcTick paceTick_;
    cmcTask::Ptr task_;
    int stepMs_ = kStepMs; // the running request's step
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
