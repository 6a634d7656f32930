/*
 * Simulates the radio end of a clone link for tests. Bytes passed to Feed are echoed and pushed
 * through the framer; each finished frame reaches OnFrame, which checks addressing and protocol
 * rules, logs the request and hands it to one handler per command. Handlers build a
 * SimRadioAnswer, let ApplyFaults alter it by the matching fault rules, and Queue it into out_, a
 * queue of entries each due at a given time that Take drains onto the line. Broken rules are
 * recorded in log_ as violations instead of thrown. Reads stream memory_ as data frames; writes
 * decode hex data frames into memory_ and mark written_.
 */
#include "tests/support/SimRadioCore.h"

#include "clone/CloneWire.h"
#include "platform/Clock.h"
#include "tests/support/SimRadioHex.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace testing_support {

using namespace clone_wire;
using Do = SimRadioFault::Do;

namespace {

// OnFrame compares this with the echo bytes the computer had left unread when the frame began. A
// data frame may begin with up to 128 unread; any other command may begin with none.
constexpr int kDataEchoAllowance = 128; // unechoed bytes the computer may have out while sending data
constexpr uint8_t kAdjustSpeed = 0x01;
constexpr uint8_t kAdjustEndOfService = 0x02;
constexpr uint8_t kAdjustAdValue = 0x03;
constexpr uint8_t kFastSpeedValue = 0x09; // 38400
constexpr uint8_t kSlowSpeedValue = 0x27; // 9600

// Big-endian: {0x35, 0x00} gives 0x3500. The span must hold at least two bytes.
int Word(std::span<const uint8_t> bytes) { return bytes[0] << 8 | bytes[1]; }

std::string Text(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Pairs of upper-case hex digits as bytes; nullopt when a digit is anything else.
std::optional<std::vector<uint8_t>> DecodePairs(std::span<const uint8_t> digits)
{
    // An odd count cannot form pairs, so "3F0" gives nullopt before any digit is parsed.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const auto value = sim_hex::ParseHex(digits.subspan(i, 2));
        if (!value)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    return bytes;
}

// "ssnnhhddmmyy" with every field in its range.
bool IsClockText(std::span<const uint8_t> digits)
{
    // field(i) reads pair i as a decimal number, so "305912150624" gives seconds 30, minutes 59,
    // hour 12, day 15 and month 6. The sixth pair is not range-checked, and the day is not checked
    // against the month.
    if (digits.size() != static_cast<size_t>(kClockDigits)
        || !std::all_of(digits.begin(), digits.end(), [](uint8_t c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto field = [&](int i) { return (digits[2 * i] - '0') * 10 + (digits[2 * i + 1] - '0'); };
    return field(0) <= 59 && field(1) <= 59 && field(2) <= 23 && field(3) >= 1 && field(3) <= 31 && field(4) >= 1
        && field(4) <= 12;
}

} // namespace

SimRadioCore::SimRadioCore(SimRadioConfig config) : config_(std::move(config))
{
    // Now() must run first: it starts the monotonic clock, and SetSpeed records now_ with the
    // speed.
    now_ = Now();
    FillPattern();
    SetSpeed(config_.lineSpeed);
}

uint64_t SimRadioCore::Now()
{
    // Widens the 32-bit millisecond clock into a 64-bit count. The unsigned difference survives a
    // wrap: from 0xFFFFFFF0 to 0x10 it adds 0x20, that is 32 ms.
    const uint32_t raw = platform::ClockService::Current().NowMs();
    if (!clockStarted_) {
        monotonic_ = raw;
        clockStarted_ = true;
    } else {
        monotonic_ += static_cast<uint32_t>(raw - lastClock_);
    }
    lastClock_ = raw;
    return monotonic_;
}

void SimRadioCore::FillPattern()
{
    // A negative memorySize gives an empty memory. written_ is resized to match, because StoreData
    // and WrittenRanges index both with the same addresses.
    memory_.resize(static_cast<size_t>(std::max(0, config_.memorySize)));
    for (size_t a = 0; a < memory_.size(); ++a)
        memory_[a] = PatternByte(static_cast<int>(a));
    written_.assign(memory_.size(), false);
}

void SimRadioCore::Reset()
{
    // Clears the link and session state. Memory, written_, the log, the occurrence counters and
    // the fault rules are kept.
    unlocked_ = false;
    dead_ = false;
    rebootUntil_ = 0;
    writing_ = false;
    ackOwed_ = false;
    echoDelayMs_ = 0;
    echoCorruptAt_ = echoDropFrom_ = 0;
    endless_ = false;
    out_.clear();
    framer_.Reset();
    now_ = Now();
    SetSpeed(config_.lineSpeed);
}

// True while the window set by the end-of-service adjustment has not yet passed.
bool SimRadioCore::Rebooting() { return Now() < rebootUntil_; }

std::vector<CloneRange> SimRadioCore::WrittenRanges() const
{
    std::vector<CloneRange> ranges;
    // Merges consecutive written addresses. Writes at 4, 5, 6 and 10 give the ranges [4,6] and
    // [10,10].
    for (size_t a = 0; a < written_.size(); ++a) {
        if (!written_[a])
            continue;
        const auto address = static_cast<int32_t>(a);
        if (!ranges.empty() && ranges.back().last == address - 1)
            ranges.back().last = address;
        else
            ranges.push_back({address, address});
    }
    return ranges;
}

// ---- the line ----

void SimRadioCore::Feed(std::span<const uint8_t> bytes, const LineState& line)
{
    // now_ is the time for everything this call logs or queues, so every byte of the chunk carries
    // the same time.
    now_ = Now();
    line_ = line;
    if (config_.keepTranscript)
        log_.AddTransfer(true, now_, bytes);
    if (!line.notRaw.empty())
        Violate(SimViolation::LineNotRaw, line.notRaw);
    // A computer whose line discipline echoes would bounce the cable's echo back for ever.
    const bool echoes = config_.echo && !line.tcp && !line.peerEchoes;
    // Only when no frame is under way at the start of the chunk: this counts the echo the computer
    // has not read plus the echo still queued here. The first frame opened in this chunk takes the
    // value for its UnechoedBytes check; -1 means no check.
    chunkPending_ = echoes && config_.checkEchoConsumed && framer_.Idle()
        ? line.unreadByPeer + static_cast<int>(UnreleasedEcho())
        : -1;
    for (uint8_t byte : bytes) {
        ++bytesIn_;
        // Faults keyed to the byte index run before Echo. EchoCorrupt or EchoDrop set on byte n
        // therefore already act on byte n's own echo.
        auto byteFaults = SimRadioAnswer::Nothing();
        ApplyFaults(byteFaults, On::Byte, 0, static_cast<int>(bytesIn_));
        if (echoes)
            Echo(byte, now_);
        Queue(byteFaults, now_);
        // The cable still echoes a byte sent at the wrong speed, but the framer never sees it.
        if (config_.enforceSpeed && !line.tcp && line.speed != speed_) {
            ++noiseBytes_; // another speed: the radio hears line noise
            continue;
        }
        auto step = framer_.Push(byte);
        ReportFramerIssue(step.issue);
        if (step.opened) {
            framePending_ = chunkPending_;
            chunkPending_ = -1; // later frames of the chunk may have been sent in the same burst
        }
        if (step.frame)
            OnFrame(*step.frame);
    }
}

void SimRadioCore::Echo(uint8_t byte, uint64_t now)
{
    // bytesIn_ is incremented before Echo, so the first byte is 1 and a zero setting never
    // matches; 0 means the fault is off.
    if (echoDropFrom_ != 0 && bytesIn_ >= echoDropFrom_)
        return;
    // Flips the lowest bit, so 0xFE is echoed as 0xFF.
    const uint8_t echoed = bytesIn_ == echoCorruptAt_ ? static_cast<uint8_t>(byte ^ 0x01) : byte;
    const uint64_t at = now + echoDelayMs_;
    // Echo bytes due at the same time share one entry, so a chunk's echo stays one entry.
    if (!out_.empty() && out_.back().kind == Kind::Echo && out_.back().notBefore == at)
        out_.back().bytes.push_back(echoed);
    else
        out_.push_back({{echoed}, at, Kind::Echo});
}

// Refills an endless read stream before draining it. The loop stops at the first entry not yet
// due, so output keeps its queued order.
SimRadioCore::Output SimRadioCore::Take(size_t lineBudget, size_t maxBytes)
{
    Output out;
    const uint64_t now = Now();
    ContinueStream(now);
    while (!out_.empty() && out.bytes.size() < maxBytes) {
        Entry& e = out_.front();
        if (e.notBefore > now)
            break;
        // A control entry is only handed out on its own. When bytes have already been gathered it
        // stays queued for the next call, so it acts after the bytes ahead of it.
        if (e.kind == Kind::Control) {
            if (out.bytes.empty()) {
                out.control = e.control;
                out_.pop_front();
            }
            break;
        }
        // lineBudget caps only the radio's own bytes; echo bytes are not counted against it. When
        // an entry is cut short, its rest stays at the front.
        size_t n = std::min(maxBytes - out.bytes.size(), e.bytes.size());
        if (e.kind != Kind::Echo)
            n = std::min(n, lineBudget - out.lineBytes);
        if (n == 0)
            break;
        out.bytes.insert(out.bytes.end(), e.bytes.begin(), e.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (e.kind != Kind::Echo)
            out.lineBytes += n;
        e.bytes.erase(e.bytes.begin(), e.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (e.bytes.empty()) {
            const Kind kind = e.kind;
            out_.pop_front();
            Released(kind);
        }
    }
    if (!out.bytes.empty() && config_.keepTranscript)
        log_.AddTransfer(false, now, out.bytes);
    return out;
}

// acks_ counts block acks actually delivered. ackOwed_ stays true while any other ack is still
// queued.
void SimRadioCore::Released(Kind kind)
{
    if (kind == Kind::BlockAck)
        ++acks_;
    if (kind == Kind::WriteAck || kind == Kind::BlockAck)
        ackOwed_ = std::any_of(out_.begin(), out_.end(),
                               [](const Entry& e) { return e.kind == Kind::WriteAck || e.kind == Kind::BlockAck; });
}

// Also counts echo that is queued but not yet due.
size_t SimRadioCore::UnreleasedEcho() const
{
    return std::accumulate(out_.begin(), out_.end(), size_t{0}, [](size_t n, const Entry& e) {
        return e.kind == Kind::Echo ? n + e.bytes.size() : n;
    });
}

// A new TCP connection starts from a clean line at the current speed and drops queued output.
// Connection faults, matched by the connection count, may then queue a greeting or a control.
void SimRadioCore::Connected()
{
    now_ = Now();
    ++connections_;
    line_ = LineState();
    line_.tcp = true;
    line_.speed = speed_;
    if (framer_.Reset())
        Violate(SimViolation::FrameNotEnded, "when a new connection began");
    out_.clear();
    endless_ = false;
    ackOwed_ = false;
    auto answer = SimRadioAnswer::Nothing();
    ApplyFaults(answer, On::Connection, 0, connections_);
    Queue(answer, now_);
}

// Only a close by the computer reports a half-received frame. The unconditional Reset then clears
// the framer for either side's close.
void SimRadioCore::Disconnected(bool byComputer)
{
    now_ = Now();
    if (byComputer) {
        ++eofs_;
        if (framer_.Reset())
            Violate(SimViolation::FrameNotEnded, "when the computer closed the connection");
    }
    framer_.Reset();
    out_.clear();
    endless_ = false;
    ackOwed_ = false;
}

void SimRadioCore::Violate(SimViolation kind, std::string detail) { log_.AddViolation(kind, std::move(detail), now_); }

// Turns the framer's issue into the matching violation; None reports nothing.
void SimRadioCore::ReportFramerIssue(SimRadioFramer::Issue issue)
{
    switch (issue) {
    case SimRadioFramer::Issue::None: break;
    case SimRadioFramer::Issue::StrayBytes: Violate(SimViolation::StrayBytes); break;
    case SimRadioFramer::Issue::NotEnded: Violate(SimViolation::FrameNotEnded, "a new frame began"); break;
    case SimRadioFramer::Issue::TooLong: Violate(SimViolation::FrameTooLong); break;
    }
}

// ---- requests ----

void SimRadioCore::OnFrame(const SimRadioFramer::Frame& frame)
{
    // Taken and cleared, so only the first frame of a chunk gets the unread-echo check.
    const int pendingEcho = std::exchange(framePending_, -1);
    const auto& bytes = frame.bytes;
    if (bytes.size() < 3) {
        Violate(SimViolation::ShortFrame, std::to_string(bytes.size()) + " bytes");
        return;
    }
    // Addresses in reverse mean the radio heard a frame of its own form, which it treats as its
    // own output echoed back.
    if (bytes[0] == kComputerAddress && bytes[1] == kRadioAddress) {
        Violate(SimViolation::OwnOutputEchoed);
        return;
    }
    if (bytes[0] != kRadioAddress || bytes[1] != kComputerAddress) {
        Violate(SimViolation::NotAddressed);
        return;
    }
    const uint8_t command = bytes[2];
    const auto body = std::span(bytes).subspan(3);
    // On TCP more than two start bytes is a preamble. Fewer than two is a violation on any line.
    if (line_.tcp && frame.starts > 2)
        Violate(SimViolation::PreambleOnTcp, std::to_string(frame.starts) + " FE");
    if (frame.starts < 2)
        Violate(SimViolation::SingleStart);
    if (pendingEcho > (command == kData ? kDataEchoAllowance : 0))
        Violate(SimViolation::UnechoedBytes, std::to_string(pendingEcho) + " bytes before command "
                                                 + std::to_string(command));
    // Requests are logged even while rebooting; the radio just sends no answer.
    LogRequest(command, body);
    if (now_ < rebootUntil_)
        return; // a rebooting radio hears nothing
    CheckWaited(command);
    switch (command) {
    case kIdentify: OnIdentify(body); break;
    case kReadRequest: OnReadRequest(body); break;
    case kWriteRequest: OnWriteRequest(body); break;
    case kData: OnData(body); break;
    case kEnd: OnEnd(body); break;
    case kCommand: OnCommand(body); break;
    default: Violate(SimViolation::UnknownCommand, std::to_string(command));
    }
}

// For requests other than data and end with at least four bytes, the body starts with model and
// sub code, and a command frame then has one code byte. So a command body 35 00 00 01 03 ... logs
// model 0x3500, subCode 1, code 3, and the rest as payload.
void SimRadioCore::LogRequest(uint8_t command, std::span<const uint8_t> body)
{
    SimRadioLog::Request r;
    r.command = command;
    r.lineSpeed = line_.tcp ? 0 : line_.speed;
    r.connection = line_.tcp ? connections_ : 0;
    r.atMs = now_;
    auto payload = body;
    // Data and end bodies are logged whole as payload.
    if (command != kData && command != kEnd && body.size() >= 4) {
        r.model = Word(body);
        r.subCode = Word(body.subspan(2));
        payload = body.subspan(4);
        if (command == kCommand && !payload.empty()) {
            r.code = payload[0];
            payload = payload.subspan(1);
        }
    }
    r.payload.assign(payload.begin(), payload.end());
    log_.AddRequest(std::move(r));
}

// Data or end sent while an ack is still owed gives NoWaitForAck. Otherwise any queued answer that
// a fault did not delay gives NoWaitForAnswer. Only one of the two is reported.
void SimRadioCore::CheckWaited(uint8_t command)
{
    const bool continuesWrite = command == kData || command == kEnd;
    if (ackOwed_ && continuesWrite)
        Violate(SimViolation::NoWaitForAck);
    else if (std::any_of(out_.begin(), out_.end(), [](const Entry& e) {
                 // an answer a fault holds back is one the computer may rightly have given up on
                 return e.kind != Kind::Echo && e.kind != Kind::Control && !e.delayedByFault;
             }))
        Violate(SimViolation::NoWaitForAnswer);
    if (!continuesWrite) { // a new request ends whatever write was under way
        writing_ = false;
        ackOwed_ = false;
    }
}

bool SimRadioCore::AcceptsRequest(uint8_t command, std::span<const uint8_t> body)
{
    // A command body needs model, sub code and code byte, so at least 5 bytes. Every other request
    // is exactly model and sub code, 4 bytes. The sub code is not compared.
    const bool lengthOk = command == kCommand ? body.size() >= 5 : body.size() == 4;
    if (!lengthOk) {
        Violate(SimViolation::BadRequest, "command " + std::to_string(command) + " with " + std::to_string(body.size())
                                              + " bytes");
        return false;
    }
    const int model = Word(body);
    if (model == config_.model)
        return true;
    // An identify for model 0, or for another model with answerForeignIdentify set, is answered.
    // Any other foreign identify is ignored without a violation.
    if (command == kIdentify) // a search asks every radio; only this model (or "any") answers
        return model == 0 || config_.answerForeignIdentify;
    Violate(SimViolation::ForeignModel, std::to_string(model));
    return false;
}

std::vector<uint8_t> SimRadioCore::ModelAndSub() const
{
    // Model 0x3500 with sub code 1 gives 35 00 00 01.
    return {static_cast<uint8_t>(config_.model >> 8), static_cast<uint8_t>(config_.model),
            static_cast<uint8_t>(config_.subCode >> 8), static_cast<uint8_t>(config_.subCode)};
}

void SimRadioCore::OnIdentify(std::span<const uint8_t> body)
{
    // The occurrence is counted before the request is checked, so rejected identifies still
    // advance the fault counter. InfoBlock may throw invalid_argument.
    const int nth = Occurrence(On::Request, kIdentify);
    if (!AcceptsRequest(kIdentify, body))
        return;
    auto info = ModelAndSub();
    const auto block = config_.InfoBlock();
    info.insert(info.end(), block.begin(), block.end());
    auto answer = SimRadioAnswer::Frame(kIdentifyAnswer, std::move(info));
    ApplyFaults(answer, On::Request, kIdentify, nth);
    Queue(answer, now_);
}

void SimRadioCore::OnReadRequest(std::span<const uint8_t> body)
{
    const int nth = Occurrence(On::Request, kReadRequest);
    if (!AcceptsRequest(kReadRequest, body))
        return;
    auto answer = SimRadioAnswer::Nothing();
    // While locked, fault rules are not consulted. The answer is either 0xFA or silence.
    if (Locked()) {
        if (config_.refuseWhileLocked)
            answer = SimRadioAnswer::Byte(kRefused);
        Queue(answer, now_);
        return;
    }
    ApplyFaults(answer, On::Request, kReadRequest, nth);
    // A fault that silences, replaces or kills ends the read here. Otherwise its delay shifts the
    // start of the whole stream.
    if (answer.silent || !answer.bytes.empty() || answer.dead) { // refused, replaced or silenced
        Queue(answer, now_);
        return;
    }
    StreamMemory(now_ + answer.delayMs, answer.delayedByFault);
}

void SimRadioCore::StreamMemory(uint64_t startAt, bool delayedByFault)
{
    // A 0xFE in the noise would open a frame, so the noise is refused outright.
    if (std::find(config_.noise.begin(), config_.noise.end(), kFrameStart) != config_.noise.end())
        throw std::invalid_argument("noise between data frames must not hold 0xFE");
    // Restarts the DataOut counter, so fault nth values count the frames of this stream from 1.
    // EndOut keeps counting across streams.
    StartSession({On::DataOut});
    endless_ = false;
    const std::optional<int> frames = QueueReadPass(startAt, delayedByFault);
    if (!frames)
        return; // the stream stalls: no more frames, no end frame
    // The end frame's count is the number of frames actually queued, after skips, duplicates and
    // extras. An endless fault suppresses it, and ContinueStream then repeats passes.
    auto end = SimRadioAnswer::End(*frames, config_.endCount);
    ApplyFaults(end, On::EndOut, 0, Occurrence(On::EndOut));
    if (end.endless)
        endless_ = true;
    else
        Queue(end, startAt);
}

std::optional<int> SimRadioCore::QueueReadPass(uint64_t startAt, bool delayedByFault)
{
    const int size = static_cast<int>(memory_.size());
    // A last address past memory is clamped to the last byte.
    const int last = config_.readLast < 0 ? size - 1 : std::min(config_.readLast, size - 1);
    const int block = std::max(1, config_.blockSize);
    int frames = 0;
    for (int address = std::max(0, config_.readFirst); address <= last;) {
        // Frames end on multiples of the block size. With readFirst 5, block 16 and last 40, the
        // frames cover 5..15 (11 bytes), 16..31 and 32..40 (9 bytes).
        const int count = std::min(block - address % block, last - address + 1);
        auto frame = SimRadioAnswer::Data(address, MemoryBytes(address, count));
        // Only the first frame carries the fault flag, so CheckWaited only exempts that one.
        frame.delayedByFault = delayedByFault && frames == 0;
        ApplyFaults(frame, On::DataOut, 0, Occurrence(On::DataOut));
        // The frames already queued stay. The stream simply stops, and the caller sends no end
        // frame.
        if (frame.silent)
            return std::nullopt;
        if (frame.resize >= 0)
            frame.bytes = SimRadioAnswer::Data(address, MemoryBytes(address, frame.resize)).bytes;
        // skip queues no copy and duplicate queues two; frames counts each copy.
        for (int copy = frame.skip ? 0 : frame.duplicate ? 2 : 1; copy > 0; --copy, ++frames)
            Queue(frame, startAt);
        if (frame.extraAddress >= 0) {
            Queue(SimRadioAnswer::Data(frame.extraAddress, MemoryBytes(frame.extraAddress, frame.extraCount)), startAt);
            ++frames;
        }
        if (!config_.noise.empty()) {
            auto noise = SimRadioAnswer::Nothing();
            noise.bytes = config_.noise;
            Queue(noise, startAt);
        }
        address += count;
    }
    return frames;
}

// A new pass is queued only when no Answer entry is left, that is after the previous pass has
// drained. A silenced pass ends the endless stream, and a dead radio stops it.
void SimRadioCore::ContinueStream(uint64_t now)
{
    const bool answerQueued =
        std::any_of(out_.begin(), out_.end(), [](const Entry& e) { return e.kind == Kind::Answer; });
    if (endless_ && !answerQueued && !dead_)
        endless_ = QueueReadPass(now, false).has_value();
}

std::vector<uint8_t> SimRadioCore::MemoryBytes(int address, int count) const
{
    // Addresses outside memory read as 0xFF. A negative count gives an empty result.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, count)), 0xFF); // beyond memory: erased bytes
    for (int i = 0; i < count; ++i)
        if (address + i >= 0 && static_cast<size_t>(address + i) < memory_.size())
            bytes[static_cast<size_t>(i)] = memory_[static_cast<size_t>(address + i)];
    return bytes;
}

void SimRadioCore::OnWriteRequest(std::span<const uint8_t> body)
{
    const int nth = Occurrence(On::Request, kWriteRequest);
    if (!AcceptsRequest(kWriteRequest, body))
        return;
    // A locked radio starts no write session, so the data frames that follow are reported as
    // outside a write.
    if (Locked()) {
        Queue(config_.refuseWhileLocked ? SimRadioAnswer::Byte(kRefused) : SimRadioAnswer::Nothing(), now_);
        return;
    }
    // A write request opens a fresh session. dataIn_ counts its data frames for the end frame, and
    // the DataIn and Ack fault counters restart. The memory before the write is kept in
    // beforeWrite_, and written_ is cleared so WrittenRanges shows only this write.
    writing_ = true;
    dataIn_ = 0;
    StartSession({On::DataIn, On::Ack});
    beforeWrite_ = memory_;
    written_.assign(memory_.size(), false);
    auto answer = config_.writeAck ? SimRadioAnswer::Byte(kAccepted) : SimRadioAnswer::Nothing();
    // Set before faults run. The WriteAck kind lets Released clear it once the 0xFB is delivered.
    ackOwed_ = config_.writeAck;
    ApplyFaults(answer, On::Request, kWriteRequest, nth);
    Queue(answer, now_, Kind::WriteAck);
}

void SimRadioCore::OnData(std::span<const uint8_t> text)
{
    // Counted even when no write is open.
    const int nth = Occurrence(On::DataIn);
    if (!writing_) {
        Violate(SimViolation::DataOutsideWrite);
        return;
    }
    // Rejected frames are still counted in dataIn_, so the end frame's count covers them too.
    ++dataIn_;
    auto answer = SimRadioAnswer::Nothing();
    Kind kind = Kind::Answer;
    const auto end = StoreData(text);
    // A block ack is sent when the frame's end address hits the interval. With interval 128 and
    // offset 0, a 16-byte frame at 0x70 ends at 0x80, which is 128, so it is acked. A rejected
    // frame gets no ack. Ack faults apply first, then the DataIn faults act on the same answer.
    if (end && config_.ackInterval > 0 && *end % config_.ackInterval == config_.ackOffset) {
        answer = SimRadioAnswer::Byte(kAccepted);
        answer.delayMs = config_.ackDelayMs;
        kind = Kind::BlockAck;
        ackOwed_ = true;
        ApplyFaults(answer, On::Ack, 0, Occurrence(On::Ack));
    }
    ApplyFaults(answer, On::DataIn, 0, nth);
    Queue(answer, now_, kind);
}

std::optional<int> SimRadioCore::StoreData(std::span<const uint8_t> text)
{
    // The checks run in order, and only the first failure is reported.
    if (std::any_of(text.begin(), text.end(), sim_hex::IsLowerHexLetter)) {
        Violate(SimViolation::LowerCaseHex, Text(text));
        return std::nullopt;
    }
    if (!std::all_of(text.begin(), text.end(), sim_hex::IsUpperHexDigit)) {
        Violate(SimViolation::NotHex, Text(text));
        return std::nullopt;
    }
    if (text.size() % 2 != 0) {
        Violate(SimViolation::OddDigits, Text(text));
        return std::nullopt;
    }
    if (text.size() < 8) {
        Violate(SimViolation::ShortDataFrame, Text(text));
        return std::nullopt;
    }
    // Dereferencing is sound here: the text is all upper-case hex digits and of even length. Its
    // layout is address high, address low, count, data, checksum.
    const auto bytes = *DecodePairs(text);
    const int count = bytes[2];
    if (static_cast<size_t>(count) != bytes.size() - 4) {
        Violate(SimViolation::CountMismatch, Text(text));
        return std::nullopt;
    }
    // Every byte, checksum included, must sum to 0 mod 256. For 00 10 01 AB 44 the sum is 0x100.
    if (std::accumulate(bytes.begin(), bytes.end(), 0u) % 256 != 0) {
        Violate(SimViolation::BadChecksum, Text(text));
        return std::nullopt;
    }
    const int address = Word(bytes);
    if (static_cast<size_t>(address + count) > memory_.size()) {
        Violate(SimViolation::OutsideMemory, Text(text));
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        memory_[static_cast<size_t>(address + i)] = bytes[static_cast<size_t>(3 + i)];
        written_[static_cast<size_t>(address + i)] = true;
    }
    // Returns one past the last address written, which OnData tests for the ack.
    return address + count;
}

void SimRadioCore::OnEnd(std::span<const uint8_t> body)
{
    const int nth = Occurrence(On::Request, kEnd);
    if (!writing_) {
        Violate(SimViolation::EndOutsideWrite);
        return;
    }
    // Cleared before the checks, so a malformed end frame still closes the write.
    writing_ = false;
    const size_t nameLength = kMakerName.size();
    if (body.size() < nameLength || !std::equal(kMakerName.begin(), kMakerName.end(), body.begin()))
        Violate(SimViolation::WrongMakerName, Text(body));
    // What follows the maker name is the frame count, when endCount is set. It must be two hex
    // digits equal to dataIn_ mod 256: 300 frames give "2C".
    const auto count = body.subspan(std::min(nameLength, body.size()));
    if (!config_.endCount) {
        if (!count.empty())
            Violate(SimViolation::EndCountUnexpected, Text(count));
    } else if (count.empty()) {
        Violate(SimViolation::EndCountMissing);
    } else if (const auto value = sim_hex::ParseHex(count);
               count.size() != 2 || !value || *value != static_cast<unsigned>(dataIn_ % 256)) {
        Violate(SimViolation::EndCountWrong, Text(count) + " for " + std::to_string(dataIn_) + " frames");
    }
    auto answer = SimRadioAnswer::Frame(kWriteEndAnswer, {0x00}, SimRadioAnswer::kNone, 0);
    answer.delayMs = config_.endDelayMs;
    ApplyFaults(answer, On::Request, kEnd, nth);
    Queue(answer, now_);
}

void SimRadioCore::OnCommand(std::span<const uint8_t> body)
{
    if (!AcceptsRequest(kCommand, body))
        return;
    // AcceptsRequest guaranteed at least 5 bytes, so body[4] exists. The fault counter is kept per
    // command code.
    const uint8_t code = body[4];
    const auto rest = body.subspan(5);
    const int nth = Occurrence(On::Command, code);
    SimRadioAnswer answer = code == kClonePassword ? OnPassword(rest)
        : code == kSetClock                        ? OnClock(rest)
        : code == kInitialise                      ? OnInitialise(rest)
                                                   : OnAdjust(code, rest);
    ApplyFaults(answer, On::Command, code, nth);
    Queue(answer, now_);
}

SimRadioAnswer SimRadioCore::CommandAnswer(uint8_t code, std::vector<uint8_t> payload, bool isStatus) const
{
    // The answer holds model, sub code, code, then the payload. textAt is 5, where the payload
    // starts, and it is also passed as the status position when isStatus is set.
    auto body = ModelAndSub();
    body.push_back(code);
    const size_t textAt = body.size();
    body.insert(body.end(), payload.begin(), payload.end());
    return SimRadioAnswer::Frame(kCommand, std::move(body), textAt, isStatus ? textAt : SimRadioAnswer::kNone);
}

SimRadioAnswer SimRadioCore::OnPassword(std::span<const uint8_t> digits)
{
    // Exactly 2 * kPasswordLength upper-case hex digits are needed. The decoded bytes are stored
    // even when they are wrong.
    const auto block = digits.size() == 2 * static_cast<size_t>(kPasswordLength) ? DecodePairs(digits) : std::nullopt;
    if (!block) {
        Violate(SimViolation::BadPassword, Text(digits));
        return SimRadioAnswer::Nothing();
    }
    password_ = *block;
    const bool accepted = password_ == config_.PasswordBlock();
    // A wrong password after a right one does not lock the radio again. Only Initialise or Reset
    // clear unlocked_.
    unlocked_ = unlocked_ || accepted;
    const std::string status = accepted ? std::string(kPasswordAccepted) : config_.passwordRefusal;
    return CommandAnswer(kClonePasswordAnswer, {status.begin(), status.end()}, true);
}

SimRadioAnswer SimRadioCore::OnClock(std::span<const uint8_t> digits)
{
    if (!IsClockText(digits)) {
        Violate(SimViolation::BadClock, Text(digits));
        return SimRadioAnswer::Nothing();
    }
    // Kept as the received digits.
    clock_ = Text(digits);
    return CommandAnswer(kSetClockAnswer, {});
}

SimRadioAnswer SimRadioCore::OnInitialise(std::span<const uint8_t> rest)
{
    if (!rest.empty())
        Violate(SimViolation::BadRequest, "initialise with " + std::to_string(rest.size()) + " more bytes");
    // Initialise locks the radio again, refills the pattern only when configured, and sends no
    // answer.
    ++initialises_;
    unlocked_ = false;
    if (config_.initialiseResetsMemory)
        FillPattern();
    return SimRadioAnswer::Nothing();
}

SimRadioAnswer SimRadioCore::OnAdjust(int code, std::span<const uint8_t> digits)
{
    // The value must be exactly two hex digits. Every item that parses is logged in adjust_, even
    // an unknown item or a bad speed value.
    const auto value = digits.size() == 2 ? sim_hex::ParseHex(digits) : std::nullopt;
    if (!value) {
        Violate(SimViolation::BadCommandValue, "item " + std::to_string(code) + ": " + Text(digits));
        return SimRadioAnswer::Nothing();
    }
    adjust_.push_back({code, static_cast<int>(*value)});
    switch (code) {
    // Only the two listed values change the speed. It changes at once, so with enforceSpeed the
    // following bytes at the old speed become noise.
    case kAdjustSpeed:
        if (*value == kFastSpeedValue || *value == kSlowSpeedValue)
            SetSpeed(*value == kFastSpeedValue ? 38400 : 9600);
        else
            Violate(SimViolation::BadCommandValue, "speed value " + Text(digits));
        return SimRadioAnswer::Nothing();
    case kAdjustEndOfService:
        // Opens the reboot window. While it lasts, OnFrame and Queue drop everything except
        // control entries.
        if (config_.rebootMs > 0)
            rebootUntil_ = now_ + config_.rebootMs;
        return SimRadioAnswer::Nothing();
    case kAdjustAdValue: {
        std::vector<uint8_t> hex;
        // The A/D value is sent as four hex digits after the item code.
        sim_hex::AppendHex(hex, config_.AdValue(static_cast<uint8_t>(*value)), 4);
        return CommandAnswer(kAdjustAdValue, std::move(hex));
    }
    default: return SimRadioAnswer::Nothing(); // unknown items are kept in the log, unanswered
    }
}

void SimRadioCore::SetSpeed(int speed)
{
    // speeds_ keeps every change with its time, including the changes made on construction and on
    // Reset.
    speed_ = speed;
    speeds_.push_back({now_, speed});
}

// ---- faults and the output queue ----

int SimRadioCore::Occurrence(On on, int code) { return ++occurrences_[{on, code}]; }

void SimRadioCore::StartSession(std::initializer_list<On> counters)
{
    // Drops the counters of these kinds, so their nth restarts at 1 for the new session.
    std::erase_if(occurrences_, [&](const auto& item) {
        return std::find(counters.begin(), counters.end(), item.first.first) != counters.end();
    });
}

void SimRadioCore::ApplyFaults(SimRadioAnswer& answer, On on, int code, int nth)
{
    // Only request and command rules match on code. An nth of 0 matches every occurrence, and a
    // rule that is not persistent fires only once. Every rule that matches applies, in list order.
    const bool byCode = on == On::Request || on == On::Command;
    for (auto& rule : faults_) {
        const auto& f = rule.fault;
        if (f.on != on || (byCode && f.code != code) || (f.nth != 0 && f.nth != nth)
            || (rule.fired > 0 && !f.persistent))
            continue;
        ++rule.fired;
        switch (f.action) {
        // Echo faults change the line's echo state instead of the answer.
        case Do::EchoDelay: echoDelayMs_ = static_cast<uint32_t>(f.value); break;
        case Do::EchoCorrupt: echoCorruptAt_ = bytesIn_; break;
        case Do::EchoDrop: echoDropFrom_ = bytesIn_; break;
        default: answer.Apply(f);
        }
    }
}

void SimRadioCore::Queue(const SimRadioAnswer& answer, uint64_t at, Kind kind)
{
    // A dead fault purges the queued answers, keeping echo and control entries. From then on, and
    // during a reboot, answers are dropped but control entries are still queued.
    if (answer.dead) {
        dead_ = true;
        Purge();
    }
    // The delay is counted from at, and an extra part follows after its own delay counted from
    // due.
    const uint64_t due = at + answer.delayMs;
    if (!dead_ && now_ >= rebootUntil_) {
        if (!answer.silent && !answer.bytes.empty())
            out_.push_back({answer.bytes, due, kind, answer.delayedByFault});
        if (!answer.extra.empty())
            out_.push_back({answer.extra, due + answer.extraDelayMs, Kind::Answer, answer.delayedByFault});
    }
    if (answer.control != SimRadioControl::None)
        out_.push_back({{}, due, Kind::Control, false, answer.control});
}

void SimRadioCore::Purge()
{
    // Echo and control entries survive so the line keeps echoing and controls still act.
    std::erase_if(out_, [](const Entry& e) { return e.kind != Kind::Echo && e.kind != Kind::Control; });
}

} // namespace testing_support
