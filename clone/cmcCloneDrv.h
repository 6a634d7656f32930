#pragma once
#include "clone/CloneCodes.h"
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
// run as a step machine that a timer task steps every 10 ms, over the serial line or TCP.
// Every request ends with exactly one call of its completion callback, after the line has
// been closed and the driver's buffers emptied, so the callback may start the next request.
//
// The radio is untrusted: every length, address and digit it sends is checked before use.
class cmcCloneDrv {
public:
    using Callback = std::function<void(const dst_CDrv_Result&)>;
    // The computer's local time, for the clock frame.
    using LocalTimeSource = std::function<std::tm()>;

    enum State : int32_t {
        CDS_Idle = 0,
        CDS_EchoWait = 1, // never stored: a step that waits for echo bytes keeps its state
        CDS_Start = 2,
        CDS_PreScript = 3,
        CDS_OpenPort = 4,
        CDS_WaitConnect = 5,
        CDS_PreScriptRest = 6,
        CDS_Dispatch = 7,
        CDS_SendIdentify = 8,
        CDS_WaitIdentify = 9,
        CDS_SendReadRequest = 10,
        CDS_ReceiveData = 11,
        CDS_WriteInit = 12,
        CDS_SendWriteRequest = 13,
        CDS_WaitWriteRequest = 14,
        CDS_SendData = 16,
        CDS_WaitBlockAnswer = 17,
        CDS_SendEnd = 18,
        CDS_WaitWriteEnd = 19,
        CDS_ExtraFirst = 20, // 20 to 26 belong to a subclass
        CDS_ExtraLast = 26,
        CDS_SendSetClock = 27,
        CDS_WaitSetClock = 28,
        CDS_SendCommand84 = 29,
        CDS_SendPassword = 30,
        CDS_WaitPassword = 31,
        CDS_Drain = 32,
        CDS_Finish = 33,
    };

    static constexpr int kStepMs = 10;
    static constexpr int kBlockSize = 16;          // data bytes per data frame sent
    static constexpr int kReadChunk = 256;         // most bytes taken from the line per read
    static constexpr int kMaxFrame = 521;          // bytes a received frame may hold (FD not counted)
    static constexpr int kPassesPerStep = 8;       // data frames composed per step at most
    static constexpr int kUnsentFrames = 4;        // frames' worth of bytes the line may still hold
    static constexpr int kDataEchoAllowance = 128; // echo bytes outstanding while sending data
    static constexpr int kDrainMs = 100;           // settle time after opening a serial line
    static constexpr int kNetPacingMs = 20;        // gap between data frames on TCP
    static constexpr int kConnectTimeoutMs = 5000; // at least; the answer time-out if longer
    static constexpr int kMaxDrainBytes = 65535;
    static constexpr int kMaxAddress = 0xFFFF; // four hex digits in a data frame

    cmcCloneDrv();
    virtual ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    // Options; each takes effect at the next request.
    void SetPort(int port, const std::string& line);
    void SetModel(int model, int subCode);
    void SetImageSize(int bytes);
    void SetPreamble(int count);
    void SetDataPreamble(int later, int first);
    void SetDataPreamble(int count) { SetDataPreamble(count, count); }
    // Run once by the next request after the line opens, then forgotten. A serial line
    // only: a request over TCP forgets it unrun.
    void SetPreFrame(const std::string& script);
    void SetEndCount(bool on);
    // Must match the line: on a line that echoes, a driver without the echo check could
    // take its own echoed request for the answer. Over TCP there is never an echo.
    void SetEchoCheck(bool on);
    void SetWriteAck(bool on);
    // 0 switches the block answers off; a negative interval is ignored.
    void SetAckInterval(int interval, int offset);
    // A value of 0 or less is ignored.
    void SetAnswerTimeout(int ms);
    void SetAckTimeout(int ms);
    // The link of the following requests. Until this is called, each request takes the
    // network switch, address and port from the settings (gEnviron) when it starts.
    void SetNetwork(bool useNetwork, const std::string& address, int port);
    // The clone password of the following requests. Until this is called, a password
    // request takes it from the settings when it starts.
    void SetClonePassword(const std::string& password);
    void SetLocalTimeSource(LocalTimeSource source);

    // Each is refused (false) while a request runs.
    bool StartSearch(Callback callback);
    bool StartIdentify(Callback callback);
    bool StartRead(Callback callback); // no range check
    // The ranges end at the first pair with first > last. Refused (false, nothing sent)
    // when a range starts below 0, ends past the image (the driver's image size for a
    // read, the source for a write) or ends past 0xFFFF, the last address a frame carries.
    bool StartRead(std::span<const CloneRange> ranges, Callback callback);
    bool StartWrite(const cmcEeprom& source, std::span<const CloneRange> ranges, Callback callback);
    bool StartClock(Callback callback);
    bool StartPassword(Callback callback);
    bool StartCommand84(Callback callback);

    bool IsBusy() const { return state_ != CDS_Idle; }
    // The model id and sub code of the running request, or else of the next one.
    int ModelId() const { return IsBusy() ? request_.model : options_.model; }
    int SubCode() const { return IsBusy() ? request_.subCode : options_.subCode; }
    // Progress of the running request: data bytes stored (read) or composed (write).
    int DataBytes() const { return dataBytes_; }
    int DataFrames() const { return dataFrames_; }

    // The checks of received frames. A frame here is the bytes from its last 0xFE up to
    // its 0xFD, neither included beyond that first 0xFE: FE EF EE <command> ...

    // The identify answer: fills model, sub code and information block of `result`.
    static int ParseIdentifyAnswer(std::span<const uint8_t> frame, dst_CDrv_Result& result);
    // The text of a data frame (after E4): stores its bytes into the result image and map.
    static int ParseDataFrame(std::span<const uint8_t> text, int imageSize, dst_CDrv_Result& result);
    // The payload of an end frame (after E5).
    static int CheckEndPayload(std::span<const uint8_t> payload, bool withCount, int frameCount);
    // The addresses received against the wanted ranges: 0, 8 (missing) or 9 (outside).
    static int CheckRangeCoverage(const dst_CDrv_Result& result, std::span<const CloneRange> ranges,
                                  int imageSize);

protected:
    // First state of an operation the base does not know.
    virtual int FirstStateOf(int op);
    // Runs states 20 to 26 and those above 32; answers the next state. Clears `progress`
    // while it waits, so that the answer time-out runs.
    virtual int StepExtra(int state, bool& progress);

    // Begins a request of `op` stepped every `intervalMs`; false while one runs.
    bool StartRequest(int op, Callback callback, int intervalMs = kStepMs);
    int Op() const { return op_; }
    dst_CDrv_Result& Result() { return *result_; }
    // The first nonzero code of a request is the one it reports.
    void SetError(int code);
    // Code 2, with the transport's reason (the device path, the permission, the address).
    void SetPortOpenError();
    // Sends bytes on the request's line (recorded for the echo check).
    void SendFrame(const cmcBuff& frame);
    // The request preamble, on a serial line only.
    void SendRequestPreamble();
    // Collects received bytes into frames; true when a frame completed in this call.
    bool ReceiveFrame(cmcBuff& frame);
    void SetDataBytes(int count) { dataBytes_ = count; }

private:
    struct StepState;
    enum class Collected { Nothing, Complete, Overflow };

    // What the setters set. A request runs on its own copy, taken when it starts.
    struct Options {
        int model = 0;
        int subCode = 0;
        int imageSize = 1;
        int port = 1;
        std::string line = "9600,n,8,1";
        int preamble = 0;
        int dataPreambleLater = 0;
        int dataPreambleFirst = 0;
        bool endCount = true;
        bool echoCheck = false;
        bool writeAck = false;
        int ackInterval = 0;
        int ackOffset = 0;
        int answerTimeout = 1000;
        int endTimeout = 2000;
        int identifyTimeout = 1000;
        int ackTimeout = 1000;
    };

    // Transport facade: the line chosen when the request started.
    bool OpenPort(const std::string& line);
    void ClosePort();
    int ReadBytes(uint8_t* buffer, int n);
    int PendingOut() const;
    bool WriteFailed() const;
    void DiscardOutput();
    void ReadIntoReceive();
    void StartDrain();
    bool DrainPending();

    void OnTaskTick();
    void Step();
    bool CheckEcho(StepState& s);
    int RunState(StepState& s);
    int TimeoutOf(int state) const;
    void TimeOut(StepState& s);
    // Answers false when the callback destroyed the driver.
    bool Finish();

    int DispatchState();
    int RunScript(bool openLines, StepState& s);
    bool RunScriptItem(bool openLines);
    int OpenLine();
    int WaitConnect(StepState& s);
    int WaitIdentify(StepState& s);
    int ReceiveData(StepState& s);
    int CheckEndFrame(const cmcBuff& frame, bool& isEnd);
    int WaitWriteAnswer(StepState& s);
    int SendData(StepState& s);
    int ComposeNext();
    bool MaySendFrame();
    int WaitWriteEnd(StepState& s);
    int WaitSetClock(StepState& s);
    int WaitPassword(StepState& s);
    // Adds one received byte to the frame being collected.
    Collected CollectByte(int byte);
    // The received frame of an answer state, or nullopt while none has come.
    std::optional<cmcBuff> TakeAnswer(StepState& s);
    // A frame FE EF EE E8 with this driver's model id, at least `minLength` long.
    bool IsCommandAnswer(const cmcBuff& frame, int minLength) const;

    void LatchSettings();
    // The list up to its end mark, or nullopt when a range lies outside an image of
    // `imageSize` bytes or beyond the addresses a data frame can carry.
    static std::optional<std::vector<CloneRange>> CopyRanges(std::span<const CloneRange> ranges, int imageSize);

    Options options_;
    std::string preFrame_;
    std::optional<bool> useNetworkOption_;
    std::string netAddressOption_;
    int netPortOption_ = 0;
    std::optional<std::string> passwordOption_;
    LocalTimeSource localTime_;

    // The running request.
    Options request_;
    int op_ = CDOP_None;
    int state_ = CDS_Idle;
    bool errorSet_ = false;
    bool lineOpen_ = false; // the line was opened by this request and not closed since
    bool useNetwork_ = false;
    std::string netAddress_;
    int netPort_ = 0;
    std::string password_;
    std::string script_;
    int scriptPendingOut_ = 0; // unsent bytes after the last step of the script states
    std::optional<std::vector<CloneRange>> ranges_; // read: for the coverage check; write: to send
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
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
