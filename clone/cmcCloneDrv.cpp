#include "clone/cmcCloneDrv.h"

#include "clone/CloneFrames.h"
#include "clone/CloneWire.h"
#include "foundation/HexText.h"
#include "foundation/indEnviron.h"

#include <algorithm>
#include <numeric>
#include <utility>

using namespace clone_wire;

// What one step decided so far.
struct cmcCloneDrv::StepState {
    int next = CDS_Idle;
    bool progress = true;   // the deadline restarts
    bool expired = false;   // the deadline had run out when the step began
    bool echoMoved = false; // echo bytes came back in this step
    bool repeat = false;    // a block answer was just taken: send data in this same tick
};

namespace {

std::tm CurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    return *std::localtime(&now); // one thread: the static result is safe
}

std::span<const uint8_t> View(const cmcBuff& bytes)
{
    return {bytes.Data(), static_cast<size_t>(bytes.Length())};
}

bool IsUpperHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int HexDigitValue(uint8_t c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

bool IsDecimalPair(uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

// True when the frame is an answer from the radio: FE EF EE <command>.
bool IsAnswer(std::span<const uint8_t> frame, uint8_t command)
{
    return frame.size() >= 4 && frame[0] == kFrameStart && frame[1] == kComputerAddress &&
           frame[2] == kRadioAddress && frame[3] == command;
}

} // namespace

cmcCloneDrv::cmcCloneDrv() : localTime_(CurrentLocalTime), task_(cmcTask::Create()) {}

cmcCloneDrv::~cmcCloneDrv() = default;

// ---- Options ----

void cmcCloneDrv::SetPort(int port, const std::string& line)
{
    options_.port = port;
    options_.line = line;
}

void cmcCloneDrv::SetModel(int model, int subCode)
{
    options_.model = model;
    options_.subCode = subCode;
}

void cmcCloneDrv::SetImageSize(int bytes) { options_.imageSize = bytes; }
void cmcCloneDrv::SetPreamble(int count) { options_.preamble = std::max(count, 0); }

void cmcCloneDrv::SetDataPreamble(int later, int first)
{
    options_.dataPreambleLater = std::max(later, 0);
    options_.dataPreambleFirst = std::max(first, 0);
}

void cmcCloneDrv::SetPreFrame(const std::string& script) { preFrame_ = script; }
void cmcCloneDrv::SetEndCount(bool on) { options_.endCount = on; }
void cmcCloneDrv::SetEchoCheck(bool on) { options_.echoCheck = on; }
void cmcCloneDrv::SetWriteAck(bool on) { options_.writeAck = on; }

void cmcCloneDrv::SetAckInterval(int interval, int offset)
{
    if (interval < 0)
        return;
    options_.ackInterval = interval;
    options_.ackOffset = offset;
}

void cmcCloneDrv::SetAnswerTimeout(int ms)
{
    if (ms > 0)
        options_.answerTimeout = ms;
}

void cmcCloneDrv::SetAckTimeout(int ms)
{
    if (ms > 0)
        options_.ackTimeout = ms;
}

void cmcCloneDrv::SetNetwork(bool useNetwork, const std::string& address, int port)
{
    useNetworkOption_ = useNetwork;
    netAddressOption_ = address;
    netPortOption_ = port;
}

void cmcCloneDrv::SetClonePassword(const std::string& password) { passwordOption_ = password; }

void cmcCloneDrv::SetLocalTimeSource(LocalTimeSource source)
{
    localTime_ = source ? std::move(source) : LocalTimeSource(CurrentLocalTime);
}

// ---- Starting a request ----

bool cmcCloneDrv::StartSearch(Callback callback) { return StartRequest(CDOP_Search, std::move(callback)); }
bool cmcCloneDrv::StartIdentify(Callback callback) { return StartRequest(CDOP_Identify, std::move(callback)); }
bool cmcCloneDrv::StartRead(Callback callback) { return StartRequest(CDOP_Read, std::move(callback)); }

bool cmcCloneDrv::StartRead(std::span<const CloneRange> ranges, Callback callback)
{
    if (IsBusy())
        return false;
    auto list = CopyRanges(ranges, options_.imageSize);
    if (!list)
        return false;
    StartRequest(CDOP_Read, std::move(callback));
    ranges_ = std::move(list);
    return true;
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& source, std::span<const CloneRange> ranges, Callback callback)
{
    if (IsBusy())
        return false;
    auto list = CopyRanges(ranges, source.Size());
    if (!list)
        return false;
    StartRequest(CDOP_Write, std::move(callback));
    result_->image.Assign(source);
    ranges_ = std::move(list);
    rangeIndex_ = 0;
    nextAddress_ = ranges_->empty() ? 0 : ranges_->front().first;
    return true;
}

bool cmcCloneDrv::StartClock(Callback callback) { return StartRequest(CDOP_SetClock, std::move(callback)); }
bool cmcCloneDrv::StartPassword(Callback callback) { return StartRequest(CDOP_ClonePassword, std::move(callback)); }
bool cmcCloneDrv::StartCommand84(Callback callback) { return StartRequest(CDOP_Command84, std::move(callback)); }

bool cmcCloneDrv::StartRequest(int op, Callback callback, int intervalMs)
{
    if (IsBusy())
        return false;
    LatchSettings();
    op_ = op;
    callback_ = std::move(callback);
    dataFrames_ = 0;
    dataBytes_ = 0;
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->op = op;
    result_->image.Resize(request_.imageSize);
    errorSet_ = false;
    // A script prepares a serial line; over TCP there is no line to prepare, and its
    // frames (a speed switch, say) would reach the radio unasked.
    script_ = std::exchange(preFrame_, {});
    if (useNetwork_)
        script_.clear();
    scriptPendingOut_ = 0;
    ranges_.reset();
    receive_.Clear();
    frame_.Clear();
    echo_.Clear();
    draining_ = false;
    state_ = CDS_Start;
    task_->SetCallback<&cmcCloneDrv::OnTaskTick>(this);
    task_->Start(intervalMs);
    return true;
}

// The options, the line, the address and the password hold for the whole request,
// whatever the setters and the settings do meanwhile.
void cmcCloneDrv::LatchSettings()
{
    request_ = options_;
    if (useNetworkOption_) {
        useNetwork_ = *useNetworkOption_;
        netAddress_ = netAddressOption_;
        netPort_ = netPortOption_;
    } else {
        const indEnviron* settings = EnvironService::Find();
        useNetwork_ = settings && settings->UseNetwork != 0;
        netAddress_ = settings ? settings->NetAddress : std::string();
        netPort_ = settings ? settings->NetPort : 0;
    }
    const indEnviron* settings = EnvironService::Find();
    password_ = passwordOption_ ? *passwordOption_ : settings ? settings->ClonePassword : std::string();
}

// A range past the image is the caller's mistake (an image size never set, say); the
// request is refused rather than the program ended, so the open document survives. A
// range past 0xFFFF would wrap in the four address digits of a data frame and put the
// data at the wrong place in the radio.
std::optional<std::vector<CloneRange>> cmcCloneDrv::CopyRanges(std::span<const CloneRange> ranges, int imageSize)
{
    const auto end = std::ranges::find_if(ranges, [](const CloneRange& r) { return r.first > r.last; });
    const auto fits = [&](const CloneRange& r) { return r.first >= 0 && r.last < imageSize && r.last <= kMaxAddress; };
    if (!std::all_of(ranges.begin(), end, fits))
        return std::nullopt;
    return std::vector<CloneRange>(ranges.begin(), end);
}

void cmcCloneDrv::SetError(int code)
{
    if (errorSet_ && result_->error != CDERR_Ok)
        return;
    result_->error = code;
    errorSet_ = true;
}

void cmcCloneDrv::SetPortOpenError()
{
    const bool first = !(errorSet_ && result_->error != CDERR_Ok);
    SetError(CDERR_PortOpen);
    if (first)
        result_->detail = useNetwork_ ? tcp_.ErrorText() : comm_.ErrorText();
}

// ---- Transport facade: the line latched at the start of the request ----

bool cmcCloneDrv::OpenPort(const std::string& line)
{
    lineOpen_ = useNetwork_ ? tcp_.Connect(netPort_, netAddress_) : comm_.Open(request_.port, line);
    return lineOpen_;
}

void cmcCloneDrv::ClosePort()
{
    lineOpen_ = false;
    if (useNetwork_)
        tcp_.Disconnect();
    else
        comm_.Close();
}

int cmcCloneDrv::ReadBytes(uint8_t* buffer, int n)
{
    return useNetwork_ ? tcp_.Receive(buffer, n) : comm_.Read(buffer, n);
}

int cmcCloneDrv::PendingOut() const { return useNetwork_ ? tcp_.PendingCount() : comm_.PendingOut(); }

// Only a line this request opened can have failed it: a transport may keep the flag of
// an earlier request until it opens again.
bool cmcCloneDrv::WriteFailed() const
{
    return lineOpen_ && (useNetwork_ ? tcp_.ShortSend() : comm_.WriteError());
}

// Drops what the line still holds to send. The serial port can only drop it by closing,
// which the end of the request does anyway.
void cmcCloneDrv::DiscardOutput()
{
    if (useNetwork_)
        tcp_.ClearPending();
    else
        ClosePort();
}

void cmcCloneDrv::SendFrame(const cmcBuff& frame)
{
    if (frame.Length() == 0)
        return;
    if (useNetwork_) {
        tcp_.Send(frame.Data(), frame.Length());
        paceTick_.Start(kNetPacingMs);
        return;
    }
    comm_.Send(frame.Data(), frame.Length());
    if (request_.echoCheck && comm_.IsOpen()) // a closed port drops the bytes: no echo can come
        echo_.Append(frame);
}

void cmcCloneDrv::SendRequestPreamble()
{
    if (useNetwork_ || request_.preamble == 0)
        return;
    cmcBuff preamble;
    preamble.AppendFill(kFrameStart, request_.preamble);
    SendFrame(preamble);
}

void cmcCloneDrv::ReadIntoReceive()
{
    uint8_t chunk[kReadChunk];
    const int n = ReadBytes(chunk, kReadChunk);
    if (n > 0)
        receive_.AppendBytes(chunk, n);
}

// A freshly opened serial line settles for a while; what it collected meanwhile is noise.
void cmcCloneDrv::StartDrain()
{
    drainTick_.Start(kDrainMs);
    draining_ = true;
}

bool cmcCloneDrv::DrainPending()
{
    if (!draining_)
        return false;
    if (drainTick_.Remaining() > 0)
        return true;
    draining_ = false;
    uint8_t chunk[kReadChunk];
    for (int dropped = 0, n = 0; dropped < kMaxDrainBytes; dropped += n) {
        n = ReadBytes(chunk, std::min(kReadChunk, kMaxDrainBytes - dropped));
        if (n <= 0)
            break;
    }
    deadline_.Start(TimeoutOf(state_));
    return false;
}

// ---- The step machine ----

void cmcCloneDrv::OnTaskTick()
{
    if (state_ != CDS_Idle)
        Step();
    if (state_ != CDS_Idle && state_ != CDS_Finish && WriteFailed()) {
        SetError(CDERR_SerialWrite);
        state_ = CDS_Finish;
    }
    if (state_ == CDS_Finish && !Finish())
        return;
    if (state_ == CDS_Idle)
        task_->Stop();
}

void cmcCloneDrv::Step()
{
    if (DrainPending())
        return;
    StepState s;
    do {
        s = StepState{};
        s.expired = deadline_.Remaining() == 0;
        if (CheckEcho(s))
            s.next = RunState(s);
        if (s.next != state_)
            s.progress = true;
        if (s.progress)
            deadline_.Start(static_cast<uint32_t>(TimeoutOf(s.next)));
        else if (s.expired)
            TimeOut(s);
        state_ = s.next;
    } while (s.repeat && state_ == CDS_SendData);
}

// Compares the bytes that came back with the bytes sent. False when the state must not
// run in this step: an echo byte differed (the request ends) or too many are outstanding.
bool cmcCloneDrv::CheckEcho(StepState& s)
{
    if (echo_.Length() == 0 || state_ == CDS_Drain)
        return true;
    ReadIntoReceive();
    s.progress = false;
    while (receive_.Length() > 0 && echo_.Length() > 0) {
        if (receive_.At(0) != echo_.At(0)) {
            SetError(CDERR_Echo);
            echo_.Clear();
            s.next = CDS_Drain;
            return false;
        }
        receive_.PopFront();
        echo_.PopFront();
        s.progress = s.echoMoved = true;
    }
    if (echo_.Length() == 0)
        echo_.Clear();
    const int allowed = state_ == CDS_SendData ? kDataEchoAllowance : 0;
    if (echo_.Length() > allowed) {
        s.next = state_;
        return false;
    }
    return true;
}

int cmcCloneDrv::TimeoutOf(int state) const
{
    switch (state) {
    case CDS_WaitConnect: return std::max(kConnectTimeoutMs, request_.answerTimeout);
    case CDS_WaitIdentify: return request_.identifyTimeout;
    case CDS_WaitWriteRequest: return request_.ackTimeout;
    case CDS_WaitWriteEnd: return request_.endTimeout;
    default: return request_.answerTimeout;
    }
}

// The deadline ran out without progress. Where the request waited for the line to send
// (the drain and the script states, and on TCP always), output that never went is
// dropped, so a stalled line cannot hold the request open.
void cmcCloneDrv::TimeOut(StepState& s)
{
    if (state_ == CDS_Drain) {
        DiscardOutput();
        SetError(CDERR_Timeout);
        s.next = CDS_Finish;
        return;
    }
    if (useNetwork_ || state_ == CDS_PreScript || state_ == CDS_PreScriptRest)
        DiscardOutput();
    SetError(echo_.Length() > 0 ? CDERR_Echo : CDERR_Timeout);
    s.next = CDS_Drain;
}

int cmcCloneDrv::RunState(StepState& s)
{
    using namespace clone_frames;
    switch (state_) {
    case CDS_Start: return useNetwork_ ? CDS_OpenPort : CDS_PreScript;
    case CDS_PreScript: return RunScript(true, s);
    case CDS_OpenPort: return OpenLine();
    case CDS_WaitConnect: return WaitConnect(s);
    case CDS_PreScriptRest: return RunScript(false, s);
    case CDS_Dispatch: return DispatchState();
    case CDS_SendIdentify:
        SendRequestPreamble();
        SendFrame(Request(kIdentify, request_.model, request_.subCode));
        frame_.Clear();
        return CDS_WaitIdentify;
    case CDS_WaitIdentify: return WaitIdentify(s);
    case CDS_SendReadRequest:
        SendRequestPreamble();
        SendFrame(Request(kReadRequest, request_.model, request_.subCode));
        frame_.Clear();
        return CDS_ReceiveData;
    case CDS_ReceiveData: return ReceiveData(s);
    case CDS_WriteInit: return CDS_SendWriteRequest;
    case CDS_SendWriteRequest:
        SendRequestPreamble();
        SendFrame(Request(kWriteRequest, request_.model, request_.subCode));
        return request_.writeAck ? CDS_WaitWriteRequest : CDS_SendData;
    case CDS_WaitWriteRequest:
    case CDS_WaitBlockAnswer: return WaitWriteAnswer(s);
    case CDS_SendData: return SendData(s);
    case CDS_SendEnd: SendFrame(End(request_.endCount, dataFrames_)); return CDS_WaitWriteEnd;
    case CDS_WaitWriteEnd: return WaitWriteEnd(s);
    case CDS_SendSetClock: SendFrame(SetClock(request_.model, request_.subCode, localTime_())); return CDS_WaitSetClock;
    case CDS_WaitSetClock: return WaitSetClock(s);
    case CDS_SendCommand84:
        SendFrame(Initialise(request_.model, request_.subCode));
        SetError(CDERR_Ok);
        return CDS_Drain;
    case CDS_SendPassword: SendFrame(ClonePassword(request_.model, request_.subCode, password_)); return CDS_WaitPassword;
    case CDS_WaitPassword: return WaitPassword(s);
    case CDS_Drain:
        if (PendingOut() == 0)
            return CDS_Finish;
        s.progress = false;
        return CDS_Drain;
    default:
        if ((state_ >= CDS_ExtraFirst && state_ <= CDS_ExtraLast) || state_ > CDS_Drain)
            return StepExtra(state_, s.progress);
        return state_ + 1;
    }
}

int cmcCloneDrv::DispatchState()
{
    switch (op_) {
    case CDOP_Search:
    case CDOP_Identify: return CDS_SendIdentify;
    case CDOP_Read: return CDS_SendReadRequest;
    case CDOP_Write: return CDS_WriteInit;
    case CDOP_SetClock: return CDS_SendSetClock;
    case CDOP_ClonePassword: return CDS_SendPassword;
    case CDOP_Command84: return CDS_SendCommand84;
    default: return FirstStateOf(op_);
    }
}

int cmcCloneDrv::FirstStateOf(int) { return CDS_SendIdentify; }

// The base has no states of its own here; a request that strays into them still ends
// through the drain and reports.
int cmcCloneDrv::StepExtra(int, bool&) { return CDS_Drain; }

// One item of the pre-frame script per step. The state holds while script text remains
// or the line still holds bytes to send. Holding is progress only while the script or
// the line moves: an output queue that never empties (a wedged adapter) runs into the
// answer time-out.
int cmcCloneDrv::RunScript(bool openLines, StepState& s)
{
    const bool taken = !script_.empty();
    if (taken && !RunScriptItem(openLines))
        return CDS_Drain;
    const int before = std::exchange(scriptPendingOut_, PendingOut());
    if (script_.empty() && scriptPendingOut_ == 0)
        return openLines ? CDS_OpenPort : CDS_Dispatch;
    s.progress = taken || scriptPendingOut_ < before || s.echoMoved;
    return openLines ? CDS_PreScript : CDS_PreScriptRest;
}

// Takes the script's first item: a line in parentheses, which reopens the serial line
// (`openLines`) or is skipped, or hex frame text up to the next "(", which is sent.
// False when the line did not reopen (the request ends).
bool cmcCloneDrv::RunScriptItem(bool openLines)
{
    size_t used = 0;
    if (script_.front() == '(') {
        const size_t close = script_.find(')');
        used = close == std::string::npos ? 0 : close + 1; // an unclosed line ends the script
        if (openLines && used > 0) {
            ClosePort();
            if (!OpenPort(script_.substr(1, close - 1))) {
                SetPortOpenError();
                script_.clear();
                return false;
            }
            StartDrain();
        }
    } else {
        used = std::min(script_.find('('), script_.size());
        SendFrame(HexTextToBytes(std::string_view(script_).substr(0, used)));
    }
    if (used == 0 || used >= script_.size())
        script_.clear();
    else
        script_.erase(0, used);
    return true;
}

int cmcCloneDrv::OpenLine()
{
    ClosePort();
    if (!OpenPort(request_.line)) {
        SetPortOpenError();
        return CDS_Drain;
    }
    if (useNetwork_)
        return CDS_WaitConnect;
    StartDrain();
    return CDS_PreScriptRest;
}

// A connect under way completes, fails, or runs out of time (then the port is reported
// as not opened, like a refused connection).
int cmcCloneDrv::WaitConnect(StepState& s)
{
    if (!tcp_.PollConnect() || (tcp_.IsNotConnected() && s.expired)) {
        SetPortOpenError();
        return CDS_Drain;
    }
    if (!tcp_.IsNotConnected())
        return CDS_PreScriptRest;
    s.progress = false;
    return CDS_WaitConnect;
}

// ---- Receiving ----

cmcCloneDrv::Collected cmcCloneDrv::CollectByte(int byte)
{
    if (byte == kFrameStart) { // a frame starts, or starts again
        frame_.Clear();
        frame_.AppendByte(byte);
        return Collected::Nothing;
    }
    if (frame_.Length() == 0) // noise between frames
        return Collected::Nothing;
    if (byte == kFrameEnd)
        return Collected::Complete;
    if (frame_.Length() >= kMaxFrame) {
        frame_.Clear();
        return Collected::Overflow;
    }
    frame_.AppendByte(byte);
    return Collected::Nothing;
}

// Takes every byte read so far; a later complete frame replaces an earlier one. A frame
// that grows too long answers as the one byte 0x00, which no check accepts.
bool cmcCloneDrv::ReceiveFrame(cmcBuff& frame)
{
    ReadIntoReceive();
    bool complete = false;
    while (receive_.Length() > 0) {
        switch (CollectByte(receive_.PopFront())) {
        case Collected::Complete:
            frame.Assign(frame_);
            frame_.Clear();
            complete = true;
            break;
        case Collected::Overflow:
            frame.Clear();
            frame.AppendByte(0);
            return true;
        case Collected::Nothing: break;
        }
    }
    return complete;
}

std::optional<cmcBuff> cmcCloneDrv::TakeAnswer(StepState& s)
{
    cmcBuff frame;
    if (ReceiveFrame(frame))
        return frame;
    s.progress = false;
    return std::nullopt;
}

bool cmcCloneDrv::IsCommandAnswer(const cmcBuff& frame, int minLength) const
{
    const auto f = View(frame);
    return static_cast<int>(f.size()) >= minLength && IsAnswer(f, kCommand) &&
           (f[4] << 8 | f[5]) == (request_.model & 0xFFFF);
}

int cmcCloneDrv::WaitIdentify(StepState& s)
{
    const auto frame = TakeAnswer(s);
    if (!frame)
        return CDS_WaitIdentify;
    const int code = ParseIdentifyAnswer(View(*frame), *result_);
    SetError(code);
    // A driver without a model adopts the radio's, unless a model was set meanwhile.
    if (code == CDERR_Ok && request_.model == 0) {
        request_.model = result_->model;
        if (options_.model == 0)
            options_.model = result_->model;
    }
    return CDS_Drain;
}

// Data frames are checked as they complete; the end frame closes the read with the
// coverage check. The deadline bounds the gap between two accepted frames.
int cmcCloneDrv::ReceiveData(StepState& s)
{
    ReadIntoReceive();
    s.progress = false;
    while (receive_.Length() > 0) {
        const Collected collected = CollectByte(receive_.PopFront());
        if (collected == Collected::Overflow) {
            SetError(CDERR_BadFrame);
            return CDS_Drain;
        }
        if (collected == Collected::Nothing)
            continue;
        bool isEnd = false;
        const int code = CheckEndFrame(frame_, isEnd);
        frame_.Clear();
        if (code != CDERR_Ok) {
            SetError(code);
            return CDS_Drain;
        }
        if (isEnd) {
            SetError(ranges_ ? CheckRangeCoverage(*result_, *ranges_, request_.imageSize) : CDERR_Ok);
            return CDS_Drain;
        }
        s.progress = true;
    }
    return CDS_ReceiveData;
}

int cmcCloneDrv::CheckEndFrame(const cmcBuff& frame, bool& isEnd)
{
    const auto f = View(frame);
    if (f.size() < 12 || f.size() > static_cast<size_t>(kMaxFrame + 1) || f[0] != kFrameStart ||
        f[1] != kComputerAddress || f[2] != kRadioAddress)
        return CDERR_BadFrame;
    if (f[3] == kData) {
        const int code = ParseDataFrame(f.subspan(4), request_.imageSize, *result_);
        if (code == CDERR_Ok) {
            ++dataFrames_;
            dataBytes_ += static_cast<int>(f.size() - 4) / 2 - 4;
        }
        return code;
    }
    if (f[3] == kEnd) {
        const int code = CheckEndPayload(f.subspan(4), request_.endCount, dataFrames_);
        isEnd = code == CDERR_Ok;
        return code;
    }
    return CDERR_BadFrame;
}

int cmcCloneDrv::ParseIdentifyAnswer(std::span<const uint8_t> frame, dst_CDrv_Result& result)
{
    if (frame.size() < 8 || !IsAnswer(frame, kIdentifyAnswer))
        return CDERR_BadFrame;
    const auto ids = frame.subspan(4, 4);
    if (!std::ranges::all_of(ids, IsDecimalPair))
        return CDERR_BadFrame;
    result.model = ids[0] << 8 | ids[1];
    result.subCode = ids[2] << 8 | ids[3];
    const auto info = frame.subspan(8);
    result.data.AssignBytes(info.data(), static_cast<int>(info.size()));
    return CDERR_Ok;
}

int cmcCloneDrv::ParseDataFrame(std::span<const uint8_t> text, int imageSize, dst_CDrv_Result& result)
{
    if (text.size() % 2 != 0 || !std::ranges::all_of(text, IsUpperHexDigit))
        return CDERR_BadFrame;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(HexDigitValue(text[2 * i]) << 4 | HexDigitValue(text[2 * i + 1]));
    if (bytes.size() < 4 || bytes[2] != bytes.size() - 4)
        return CDERR_BadFrame;
    if (std::accumulate(bytes.begin(), bytes.end(), 0u) % 256 != 0)
        return CDERR_BadFrame;
    const int address = bytes[0] << 8 | bytes[1];
    const int count = bytes[2];
    if (address + count > std::min(imageSize, result.image.Size()))
        return CDERR_OutOfRange;
    result.image.WriteBlock(address, bytes.data() + 3, count);
    cmcBuff& map = result.receivedMap;
    map.SetLength(std::max(map.Length(), (address + count + 7) / 8));
    for (int a = address; a < address + count; ++a)
        map.At(a / 8) |= static_cast<uint8_t>(1 << (a % 8));
    return CDERR_Ok;
}

int cmcCloneDrv::CheckEndPayload(std::span<const uint8_t> payload, bool withCount, int frameCount)
{
    std::string expected(kMakerName);
    if (withCount)
        expected += clone_frames::Hex(static_cast<uint32_t>(frameCount) % 256, 2);
    if (payload.size() != expected.size() || !std::equal(kMakerName.begin(), kMakerName.end(), payload.begin()))
        return CDERR_BadFrame;
    return std::ranges::equal(payload, expected) ? CDERR_Ok : CDERR_EndCount;
}

int cmcCloneDrv::CheckRangeCoverage(const dst_CDrv_Result& result, std::span<const CloneRange> ranges,
                                    int imageSize)
{
    const int length = (std::max(imageSize, 0) + 7) / 8;
    std::vector<uint8_t> wanted(static_cast<size_t>(length));
    for (const CloneRange& range : ranges) {
        if (range.first > range.last)
            break;
        for (int a = std::max(range.first, 0); a <= range.last && a / 8 < length; ++a)
            wanted[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1 << (a % 8));
    }
    const cmcBuff& map = result.receivedMap;
    if (map.Length() > length)
        return CDERR_OutOfRange;
    bool missing = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t got = i < map.Length() ? map.At(i) : 0;
        if ((got & ~wanted[static_cast<size_t>(i)]) != 0)
            return CDERR_OutOfRange;
        missing = missing || got != wanted[static_cast<size_t>(i)];
    }
    return missing ? CDERR_Missing : CDERR_Ok;
}

// ---- Writing ----

// A single answer byte per step: 0xFB lets the data go on at once, 0xFA refuses the
// write, anything else is passed over.
int cmcCloneDrv::WaitWriteAnswer(StepState& s)
{
    ReadIntoReceive();
    s.progress = false;
    const int byte = receive_.PopFront();
    if (byte == kAccepted) {
        s.repeat = true;
        return CDS_SendData;
    }
    if (byte == kRefused) {
        SetError(CDERR_BadFrame);
        return CDS_Drain;
    }
    return state_;
}

// Up to eight passes, each composing or sending one data frame. Progress is only what
// went out (or came back as echo), so a line that stops taking bytes times out.
int cmcCloneDrv::SendData(StepState& s)
{
    int next = CDS_SendData;
    bool sent = false;
    for (int pass = 0; pass < kPassesPerStep && next == CDS_SendData; ++pass) {
        // One frame at a time when block answers are awaited (the frame that ends a block
        // must go out alone) and on TCP (each frame keeps its own pacing gap).
        const bool hold = frame_.Length() > 0 && (request_.ackInterval > 0 || useNetwork_);
        if (!hold)
            next = ComposeNext();
        if (next != CDS_SendData || frame_.Length() == 0 || !MaySendFrame())
            break;
        SendFrame(frame_);
        frame_.Clear();
        sent = true;
        if (request_.ackInterval > 0 && rangeIndex_ < ranges_->size() && nextAddress_ != (*ranges_)[rangeIndex_].first &&
            nextAddress_ % request_.ackInterval == request_.ackOffset)
            next = CDS_WaitBlockAnswer;
    }
    s.progress = sent || s.echoMoved;
    return next;
}

// One pass of composing: moves to the next range, composes the next frame, or, once every
// range went out and the line is empty, answers the end state.
int cmcCloneDrv::ComposeNext()
{
    const std::vector<CloneRange>& ranges = *ranges_;
    if (rangeIndex_ >= ranges.size())
        return PendingOut() == 0 && frame_.Length() == 0 ? CDS_SendEnd : CDS_SendData;
    const CloneRange& range = ranges[rangeIndex_];
    if (nextAddress_ > range.last) {
        if (++rangeIndex_ < ranges.size())
            nextAddress_ = ranges[rangeIndex_].first;
        return CDS_SendData;
    }
    const int count = std::min(kBlockSize - nextAddress_ % kBlockSize, range.last - nextAddress_ + 1);
    frame_.AppendFill(kFrameStart, dataFrames_ == 0 ? request_.dataPreambleFirst : request_.dataPreambleLater);
    frame_.Append(clone_frames::Data(nextAddress_, result_->image.Bytes().subspan(
                                                       static_cast<size_t>(nextAddress_), static_cast<size_t>(count))));
    ++dataFrames_;
    nextAddress_ += count;
    dataBytes_ += count;
    return CDS_SendData;
}

// The line holds at most four times the composed bytes unsent, the echo has nearly caught
// up, and on TCP the gap since the last frame has passed.
bool cmcCloneDrv::MaySendFrame()
{
    return PendingOut() <= kUnsentFrames * frame_.Length() && echo_.Length() <= kDataEchoAllowance &&
           (!useNetwork_ || paceTick_.Remaining() == 0);
}

int cmcCloneDrv::WaitWriteEnd(StepState& s)
{
    const auto frame = TakeAnswer(s);
    if (!frame)
        return CDS_WaitWriteEnd;
    constexpr uint8_t kGood[] = {kFrameStart, kComputerAddress, kRadioAddress, kWriteEndAnswer, 0x00};
    SetError(std::ranges::equal(View(*frame), kGood) ? CDERR_Ok : CDERR_WriteEnd);
    return CDS_Drain;
}

// ---- Clock and password ----

int cmcCloneDrv::WaitSetClock(StepState& s)
{
    const auto frame = TakeAnswer(s);
    if (!frame)
        return CDS_WaitSetClock;
    const bool confirmed = IsCommandAnswer(*frame, 9) && frame->At(8) == kSetClockAnswer;
    result_->clockSet = confirmed;
    SetError(confirmed ? CDERR_Ok : CDERR_BadFrame);
    return CDS_Drain;
}

int cmcCloneDrv::WaitPassword(StepState& s)
{
    const auto frame = TakeAnswer(s);
    if (!frame)
        return CDS_WaitPassword;
    if (!IsCommandAnswer(*frame, 11) || frame->At(8) != kClonePasswordAnswer)
        SetError(CDERR_BadFrame);
    else
        SetError(std::ranges::equal(View(*frame).subspan(9, 2), kPasswordAccepted) ? CDERR_Ok : CDERR_Password);
    return CDS_Drain;
}

// ---- Completion ----

// Closes the line, empties the buffers and reports. The driver is idle before the
// callback runs, so the callback may start the next request.
bool cmcCloneDrv::Finish()
{
    ClosePort();
    state_ = CDS_Idle;
    draining_ = false;
    receive_.Clear();
    frame_.Clear();
    echo_.Clear();
    script_.clear();
    ranges_.reset();
    const std::unique_ptr<dst_CDrv_Result> result = std::move(result_);
    const Callback callback = std::exchange(callback_, nullptr);
    if (!callback)
        return true;
    const std::weak_ptr<bool> alive = alive_;
    callback(*result);
    return !alive.expired();
}
