#include "clone/cmcCloneDrv.h"

#include "clone/CloneFrames.h"
#include "clone/CloneWire.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <utility>

using namespace clone_wire;

// What one step decided so far.
struct cmcCloneDrv::StepState {
    State next = State::Idle;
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

} // namespace

cmcCloneDrv::cmcCloneDrv() : localTime_(CurrentLocalTime), task_(cmcTask::Create()) {}

cmcCloneDrv::~cmcCloneDrv() = default;

void cmcCloneDrv::SetLocalTimeSource(LocalTimeSource source) { localTime_ = std::move(source); }

// ---- Starting ----

bool cmcCloneDrv::StartSearch(const Options& options, Callback callback)
{
    return StartRequest(CDOP_Search, options, std::move(callback));
}

bool cmcCloneDrv::StartIdentify(const Options& options, Callback callback)
{
    return StartRequest(CDOP_Identify, options, std::move(callback));
}

bool cmcCloneDrv::StartRead(const Options& options, Callback callback)
{
    return StartRequest(CDOP_Read, options, std::move(callback));
}

bool cmcCloneDrv::StartRead(const Options& options, std::span<const CloneRange> ranges, Callback callback)
{
    if (IsBusy())
        return false;
    auto list = CopyRanges(ranges, options.imageSize);
    if (!list)
        return false;
    StartRequest(CDOP_Read, options, std::move(callback));
    readCapacity_ = 0;
    for (const CloneRange& range : *list)
        readCapacity_ += range.last - range.first + 1;
    ranges_ = std::move(list);
    return true;
}

bool cmcCloneDrv::StartWrite(const Options& options, const cmcEeprom& source, std::span<const CloneRange> ranges,
                             Callback callback)
{
    if (IsBusy())
        return false;
    auto list = CopyRanges(ranges, source.Size());
    if (!list)
        return false;
    StartRequest(CDOP_Write, options, std::move(callback));
    result_->image.Assign(source);
    ranges_ = std::move(list);
    rangeIndex_ = 0;
    nextAddress_ = ranges_->empty() ? 0 : ranges_->front().first;
    return true;
}

bool cmcCloneDrv::StartClock(const Options& options, Callback callback)
{
    return StartRequest(CDOP_SetClock, options, std::move(callback));
}

bool cmcCloneDrv::StartPassword(const Options& options, Callback callback)
{
    return StartRequest(CDOP_ClonePassword, options, std::move(callback));
}

bool cmcCloneDrv::StartCommand84(const Options& options, Callback callback)
{
    return StartRequest(CDOP_Command84, options, std::move(callback));
}

bool cmcCloneDrv::StartRequest(int op, const Options& options, Callback callback, int intervalMs)
{
    if (IsBusy())
        return false;
    request_ = Latched(options);
    line_ = request_.link.network ? static_cast<CloneLine*>(&tcp_) : &comm_;
    op_ = op;
    callback_ = std::move(callback);
    dataFrames_ = 0;
    dataBytes_ = 0;
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->op = op;
    result_->image.Resize(request_.imageSize);
    result_->device = DeviceLabel(request_.link);
    result_->network = request_.link.network;
    errorSet_ = false;
    // A script prepares a line that wakes the radio; elsewhere its frames (a speed
    // switch, say) would reach the radio unasked.
    script_ = line_->Traits().wakesRadio ? request_.preFrame : std::string();
    scriptPendingOut_ = 0;
    ranges_.reset();
    readCapacity_ = request_.imageSize;
    lineUsed_ = false;
    receive_.Clear();
    frame_.Clear();
    echo_.Clear();
    draining_ = false;
    state_ = State::Start;
    task_->SetCallback<&cmcCloneDrv::OnTaskTick>(this);
    stepMs_ = intervalMs;
    task_->Start(intervalMs);
    return true;
}

cmcCloneDrv::Options cmcCloneDrv::Latched(const Options& options)
{
    Options latched = options;
    latched.preamble = std::max(options.preamble, 0);
    latched.dataPreambleFirst = std::max(options.dataPreambleFirst, 0);
    latched.dataPreambleLater = std::max(options.dataPreambleLater, 0);
    latched.ackInterval = std::max(options.ackInterval, 0);
    latched.answerTimeout = options.answerTimeout > 0 ? options.answerTimeout : kDefaultTimeoutMs;
    latched.ackTimeout = options.ackTimeout > 0 ? options.ackTimeout : kDefaultTimeoutMs;
    return latched;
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
        result_->detail = line_->ErrorText();
}

// ---- The line chosen when the request started ----

bool cmcCloneDrv::OpenPort(const CloneLink& link)
{
    lineOpen_ = line_->Open(link);
    lineUsed_ = true;
    return lineOpen_;
}

void cmcCloneDrv::ClosePort()
{
    lineOpen_ = false;
    line_->Close();
}

// Only a line this request opened can have failed it: a line keeps the flag of an
// earlier request until it closes or opens again.
bool cmcCloneDrv::WriteFailed() const { return lineOpen_ && line_->Failed(); }

void cmcCloneDrv::DiscardOutput()
{
    line_->Discard();
    lineOpen_ = lineOpen_ && line_->IsOpen();
}

void cmcCloneDrv::SendFrame(const cmcBuff& frame)
{
    if (frame.Length() == 0)
        return;
    const CloneLineTraits& traits = line_->Traits();
    // A closed line drops the bytes: no echo can come.
    if (line_->Send(frame.Data(), frame.Length()) && request_.echoCheck && traits.echoes)
        echo_.Append(frame);
    if (traits.framePacingMs > 0)
        paceTick_.Start(static_cast<uint32_t>(traits.framePacingMs));
}

void cmcCloneDrv::SendRequestPreamble()
{
    if (!line_->Traits().wakesRadio || request_.preamble == 0)
        return;
    cmcBuff preamble;
    preamble.AppendFill(kFrameStart, request_.preamble);
    SendFrame(preamble);
}

void cmcCloneDrv::ReadIntoReceive()
{
    uint8_t chunk[kReadChunk];
    const int n = line_->Read(chunk, kReadChunk);
    if (n > 0)
        receive_.AppendBytes(chunk, n);
}

cmcCloneDrv::State cmcCloneDrv::LineOpened()
{
    StartDrain();
    return State::PreScriptRest;
}

// A freshly opened line may settle for a while; what it collected meanwhile is noise.
void cmcCloneDrv::StartDrain()
{
    const int settleMs = line_->Traits().settleMs;
    if (settleMs <= 0)
        return;
    drainTick_.Start(static_cast<uint32_t>(settleMs));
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
        n = line_->Read(chunk, std::min(kReadChunk, kMaxDrainBytes - dropped));
        if (n <= 0)
            break;
    }
    deadline_.Start(static_cast<uint32_t>(TimeoutOf(state_)));
    return false;
}

// ---- The step machine ----

void cmcCloneDrv::OnTaskTick()
{
    if (state_ != State::Idle)
        Step();
    if (state_ != State::Idle && state_ != State::Finish && WriteFailed()) {
        SetError(CDERR_SerialWrite);
        state_ = State::Finish;
    }
    if (state_ == State::Finish && !Finish())
        return;
    if (state_ == State::Idle)
        task_->Stop();
    else
        PaceSteps();
}

// Nothing goes over the line while a write waits for the radio's answer to its request or
// to a block: a step that sees it late leaves the line idle, block after block, so it is
// looked for at once.
void cmcCloneDrv::PaceSteps()
{
    const bool awaited = state_ == State::WaitBlockAnswer || state_ == State::WaitWriteRequest;
    const int wanted = awaited ? kAnswerPollMs : stepMs_;
    if (task_->Interval() != wanted)
        task_->Start(wanted);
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
    } while (s.repeat && state_ == State::SendData);
}

// Compares the bytes that came back with the bytes sent. False when the state must not
// run in this step: an echo byte differed (the request ends) or too many are outstanding.
bool cmcCloneDrv::CheckEcho(StepState& s)
{
    if (echo_.Length() == 0 || state_ == State::Drain)
        return true;
    ReadIntoReceive();
    s.progress = false;
    while (receive_.Length() > 0 && echo_.Length() > 0) {
        if (receive_.At(0) != echo_.At(0)) {
            SetError(CDERR_Echo);
            echo_.Clear();
            s.next = State::Drain;
            return false;
        }
        receive_.PopFront();
        echo_.PopFront();
        s.progress = s.echoMoved = true;
    }
    if (echo_.Length() == 0)
        echo_.Clear();
    const int allowed = state_ == State::SendData ? kDataEchoAllowance : 0;
    if (echo_.Length() > allowed) {
        s.next = state_;
        return false;
    }
    return true;
}

int cmcCloneDrv::TimeoutOf(State state) const
{
    switch (state) {
    case State::WaitConnect: return std::max(kConnectTimeoutMs, request_.answerTimeout);
    case State::WaitIdentify: return kIdentifyTimeoutMs;
    case State::WaitWriteRequest: return request_.ackTimeout;
    case State::WaitWriteEnd: return kWriteEndTimeoutMs;
    default: return request_.answerTimeout;
    }
}

// The deadline ran out without progress. Where the request waited for the line to send
// (the drain and the script states), output that never went is dropped, so a stalled line
// cannot hold the request open. Where dropping it leaves the line open, it is dropped at
// every time-out.
void cmcCloneDrv::TimeOut(StepState& s)
{
    if (state_ == State::Drain) {
        DiscardOutput();
        SetError(CDERR_Timeout);
        s.next = State::Finish;
        return;
    }
    if (!line_->Traits().discardCloses || state_ == State::PreScript || state_ == State::PreScriptRest)
        DiscardOutput();
    SetError(echo_.Length() > 0 ? CDERR_Echo : CDERR_Timeout);
    s.next = State::Drain;
}

cmcCloneDrv::State cmcCloneDrv::RunState(StepState& s)
{
    using namespace clone_frames;
    const Options& r = request_;
    switch (state_) {
    case State::Start: return line_->Traits().wakesRadio ? State::PreScript : State::OpenPort;
    case State::PreScript: return RunScript(true, s);
    case State::OpenPort: return OpenLine();
    case State::WaitConnect: return WaitConnect(s);
    case State::PreScriptRest: return RunScript(false, s);
    case State::Dispatch: return DispatchState();
    case State::SendIdentify:
        SendRequestPreamble();
        SendFrame(Request(kIdentify, r.model, r.subCode));
        frame_.Clear();
        return State::WaitIdentify;
    case State::WaitIdentify: return WaitIdentify(s);
    case State::SendReadRequest:
        SendRequestPreamble();
        SendFrame(Request(kReadRequest, r.model, r.subCode));
        frame_.Clear();
        return State::ReceiveData;
    case State::ReceiveData: return ReceiveData(s);
    case State::WriteInit: return State::SendWriteRequest;
    case State::SendWriteRequest:
        SendRequestPreamble();
        SendFrame(Request(kWriteRequest, r.model, r.subCode));
        return r.writeAck ? State::WaitWriteRequest : State::SendData;
    case State::WaitWriteRequest:
    case State::WaitBlockAnswer: return WaitWriteAnswer(s);
    case State::SendData: return SendData(s);
    case State::SendEnd: SendFrame(End(r.endCount, dataFrames_)); return State::WaitWriteEnd;
    case State::WaitWriteEnd: return WaitFinalAnswer(State::WaitWriteEnd, s, CheckWriteEndAnswer);
    case State::Extra: return StepExtra(s.progress);
    case State::SendSetClock: SendFrame(SetClock(r.model, r.subCode, localTime_())); return State::WaitSetClock;
    case State::WaitSetClock:
        return WaitFinalAnswer(State::WaitSetClock, s, [&](std::span<const uint8_t> frame) {
            const int code = CheckClockAnswer(frame, r.model);
            result_->clockSet = code == CDERR_Ok;
            return code;
        });
    case State::SendCommand84:
        SendFrame(Initialise(r.model, r.subCode));
        SetError(CDERR_Ok);
        return State::Drain;
    case State::SendPassword: SendFrame(ClonePassword(r.model, r.subCode, r.password)); return State::WaitPassword;
    case State::WaitPassword:
        return WaitFinalAnswer(State::WaitPassword, s,
                               [&](std::span<const uint8_t> frame) { return CheckPasswordAnswer(frame, r.model); });
    case State::Drain:
        if (line_->PendingOut() == 0)
            return State::Finish;
        s.progress = false;
        return State::Drain;
    case State::Idle:
    case State::Finish: break;
    }
    return state_;
}

cmcCloneDrv::State cmcCloneDrv::DispatchState()
{
    switch (op_) {
    case CDOP_Search:
    case CDOP_Identify: return State::SendIdentify;
    case CDOP_Read: return State::SendReadRequest;
    case CDOP_Write: return State::WriteInit;
    case CDOP_SetClock: return State::SendSetClock;
    case CDOP_ClonePassword: return State::SendPassword;
    case CDOP_Command84: return State::SendCommand84;
    default: return FirstStateOf(op_);
    }
}

cmcCloneDrv::State cmcCloneDrv::FirstStateOf(int) { return State::SendIdentify; }

// The base has no steps of its own there; a request that strays into them still ends
// through the drain and reports.
cmcCloneDrv::State cmcCloneDrv::StepExtra(bool&) { return State::Drain; }

// One item of the pre-frame script per step. The state holds while script text remains
// or the line still holds bytes to send. Holding is progress only while the script or
// the line moves: an output queue that never empties (a wedged adapter) runs into the
// answer time-out.
cmcCloneDrv::State cmcCloneDrv::RunScript(bool openLines, StepState& s)
{
    const bool taken = !script_.empty();
    if (taken && !RunScriptItem(openLines))
        return State::Drain;
    const int before = std::exchange(scriptPendingOut_, line_->PendingOut());
    if (script_.empty() && scriptPendingOut_ == 0)
        return openLines ? State::OpenPort : State::Dispatch;
    s.progress = taken || scriptPendingOut_ < before || s.echoMoved;
    return openLines ? State::PreScript : State::PreScriptRest;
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
            CloneLink link = request_.link;
            link.lineSettings = script_.substr(1, close - 1);
            ClosePort();
            if (!OpenPort(link)) {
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

cmcCloneDrv::State cmcCloneDrv::OpenLine()
{
    ClosePort();
    if (!OpenPort(request_.link)) {
        SetPortOpenError();
        return State::Drain;
    }
    return line_->Traits().opensLater ? State::WaitConnect : LineOpened();
}

// A connect under way completes, fails, or runs out of time (then the port is reported
// as not opened, like a refused connection).
cmcCloneDrv::State cmcCloneDrv::WaitConnect(StepState& s)
{
    switch (line_->PollOpen()) {
    case CloneLine::OpenState::Open: return LineOpened();
    case CloneLine::OpenState::Opening:
        if (!s.expired) {
            s.progress = false;
            return State::WaitConnect;
        }
        break;
    case CloneLine::OpenState::Closed: break;
    }
    SetPortOpenError();
    return State::Drain;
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

cmcCloneDrv::State cmcCloneDrv::WaitFinalAnswer(State waiting, StepState& s,
                                                const std::function<int(std::span<const uint8_t>)>& check)
{
    const auto frame = TakeAnswer(s);
    if (!frame)
        return waiting;
    SetError(check(View(*frame)));
    return State::Drain;
}

cmcCloneDrv::State cmcCloneDrv::WaitIdentify(StepState& s)
{
    return WaitFinalAnswer(State::WaitIdentify, s, [this](std::span<const uint8_t> frame) {
        return clone_frames::ParseIdentifyAnswer(frame, *result_);
    });
}

// Data frames are checked as they complete; the end frame closes the read with the
// coverage check. The deadline bounds the gap between two accepted frames.
cmcCloneDrv::State cmcCloneDrv::ReceiveData(StepState& s)
{
    ReadIntoReceive();
    s.progress = false;
    while (receive_.Length() > 0) {
        const Collected collected = CollectByte(receive_.PopFront());
        if (collected == Collected::Overflow) {
            SetError(CDERR_BadFrame);
            return State::Drain;
        }
        if (collected == Collected::Nothing)
            continue;
        bool isEnd = false;
        const int code = CheckEndFrame(frame_, isEnd);
        frame_.Clear();
        if (code != CDERR_Ok) {
            SetError(code);
            return State::Drain;
        }
        if (isEnd) {
            SetError(ranges_ ? clone_frames::CheckRangeCoverage(*result_, *ranges_, request_.imageSize) : CDERR_Ok);
            return State::Drain;
        }
        if (Overrun()) {
            SetError(CDERR_OutOfRange);
            result_->cause = CloneCause::Overrun;
            return State::Drain;
        }
        s.progress = true;
    }
    return State::ReceiveData;
}

int cmcCloneDrv::CheckEndFrame(const cmcBuff& frame, bool& isEnd)
{
    const auto f = View(frame);
    if (f.size() < 12 || f.size() > static_cast<size_t>(kMaxFrame + 1) || f[0] != kFrameStart ||
        f[1] != kComputerAddress || f[2] != kRadioAddress)
        return CDERR_BadFrame;
    if (f[3] == kData) {
        const int code = clone_frames::ParseDataFrame(f.subspan(4), request_.imageSize, *result_);
        if (code == CDERR_Ok) {
            ++dataFrames_;
            dataBytes_ += static_cast<int>(f.size() - 4) / 2 - 4;
        }
        return code;
    }
    if (f[3] == kEnd) {
        const int code = clone_frames::CheckEndPayload(f.subspan(4), request_.endCount, dataFrames_);
        isEnd = code == CDERR_Ok;
        return code;
    }
    return CDERR_BadFrame;
}

// Each frame a read needs carries at least one byte, so neither the bytes nor the frames
// of a stream that keeps to the request pass the capacity.
bool cmcCloneDrv::Overrun() const { return dataBytes_ > readCapacity_ || dataFrames_ > readCapacity_; }

// ---- Writing ----

// A single answer byte per step: 0xFB lets the data go on at once, 0xFA refuses the
// write, anything else is passed over.
cmcCloneDrv::State cmcCloneDrv::WaitWriteAnswer(StepState& s)
{
    ReadIntoReceive();
    s.progress = false;
    const int byte = receive_.PopFront();
    if (byte == kAccepted) {
        s.repeat = true;
        return State::SendData;
    }
    if (byte == kRefused) {
        SetError(CDERR_BadFrame);
        return State::Drain;
    }
    return state_;
}

// Up to eight passes, each composing or sending one data frame. Progress is only what
// went out (or came back as echo), so a line that stops taking bytes times out.
cmcCloneDrv::State cmcCloneDrv::SendData(StepState& s)
{
    State next = State::SendData;
    bool sent = false;
    for (int pass = 0; pass < kPassesPerStep && next == State::SendData; ++pass) {
        // One frame at a time when block answers are awaited (the frame that ends a block
        // must go out alone) and on a paced line (each frame keeps its own gap).
        const bool hold = frame_.Length() > 0 && (request_.ackInterval > 0 || line_->Traits().framePacingMs > 0);
        if (!hold)
            next = ComposeNext();
        if (next != State::SendData || frame_.Length() == 0 || !MaySendFrame())
            break;
        SendFrame(frame_);
        frame_.Clear();
        sent = true;
        if (request_.ackInterval > 0 && rangeIndex_ < ranges_->size() && nextAddress_ != (*ranges_)[rangeIndex_].first &&
            nextAddress_ % request_.ackInterval == request_.ackOffset)
            next = State::WaitBlockAnswer;
    }
    s.progress = sent || s.echoMoved;
    return next;
}

// One pass of composing: moves to the next range, composes the next frame, or, once every
// range went out and the line is empty, answers the end state.
cmcCloneDrv::State cmcCloneDrv::ComposeNext()
{
    const std::vector<CloneRange>& ranges = *ranges_;
    if (rangeIndex_ >= ranges.size())
        return line_->PendingOut() == 0 && frame_.Length() == 0 ? State::SendEnd : State::SendData;
    const CloneRange& range = ranges[rangeIndex_];
    if (nextAddress_ > range.last) {
        if (++rangeIndex_ < ranges.size())
            nextAddress_ = ranges[rangeIndex_].first;
        return State::SendData;
    }
    const int count = std::min(kBlockSize - nextAddress_ % kBlockSize, range.last - nextAddress_ + 1);
    frame_.AppendFill(kFrameStart, dataFrames_ == 0 ? request_.dataPreambleFirst : request_.dataPreambleLater);
    frame_.Append(clone_frames::Data(nextAddress_, result_->image.Bytes().subspan(
                                                       static_cast<size_t>(nextAddress_), static_cast<size_t>(count))));
    ++dataFrames_;
    nextAddress_ += count;
    dataBytes_ += count;
    return State::SendData;
}

// The line holds at most four times the composed bytes unsent, the echo has nearly caught
// up, and on a paced line the gap since the last frame has passed.
bool cmcCloneDrv::MaySendFrame()
{
    return line_->PendingOut() <= kUnsentFrames * frame_.Length() && echo_.Length() <= kDataEchoAllowance &&
           (line_->Traits().framePacingMs == 0 || paceTick_.Remaining() == 0);
}

// ---- Completion ----

dst_CDrv_Result cmcCloneDrv::Abandon()
{
    dst_CDrv_Result reached; // op CDOP_None
    if (!IsBusy())
        return reached;
    // Finish's own report, taken here instead of by the caller's callback.
    callback_ = [&reached](const dst_CDrv_Result& result) { reached = result; };
    Finish();
    task_->Stop();
    return reached;
}

// Closes the line, empties the buffers and reports. The driver is idle before the
// callback runs, so the callback may start the next request.
bool cmcCloneDrv::Finish()
{
    // A request the other end walked out of says so: its code is the time-out or the echo
    // or send failure that followed, which alone would send a person after the radio.
    if (lineUsed_ && line_->Lost() && result_->error != CDERR_Ok && result_->cause == CloneCause::None)
        result_->cause = request_.link.network ? CloneCause::PeerClosed : CloneCause::LineLost;
    ClosePort();
    state_ = State::Idle;
    draining_ = false;
    receive_.Clear();
    frame_.Clear();
    echo_.Clear();
    script_.clear();
    ranges_.reset();
    const std::unique_ptr<dst_CDrv_Result> result = std::move(result_);
    if (op_ == CDOP_Write)
        result->dataFrames = dataFrames_;
    const Callback callback = std::exchange(callback_, nullptr);
    if (!callback)
        return true;
    const std::weak_ptr<bool> alive = alive_;
    callback(*result);
    return !alive.expired();
}
