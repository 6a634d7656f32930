#pragma once
#include "image/cmcQcfFile.h" // CloneRange
#include "tests/support/SimRadioAnswer.h"
#include "tests/support/SimRadioConfig.h"
#include "tests/support/SimRadioFault.h"
#include "tests/support/SimRadioFramer.h"
#include "tests/support/SimRadioLog.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The simulated radio without any I/O: bytes from the computer go in (Feed), the radio's
// answers come out in order when due (Take). It answers every request of the clone and
// adjustment protocols as the wire format lays them down, echoes the line when it is a
// serial cable, injects faults by rule, and records what it saw. Time comes from the
// clock port (platform::ClockService::Current()), so delays run in virtual time in tests.
class SimRadioCore {
public:
    // The line the bytes came over.
    struct LineState {
        bool tcp = false;
        int speed = 0;        // the computer's line speed (serial); 0: unknown
        int unreadByPeer = 0; // bytes the radio sent that the computer has not read yet
        bool peerEchoes = false; // the computer's own line discipline echoes (serial not raw)
        std::string notRaw;      // serial: the termios flags that keep the line from being raw
    };
    struct Output {
        std::vector<uint8_t> bytes;
        size_t lineBytes = 0; // of them, the radio's own (not echo)
        SimRadioControl control = SimRadioControl::None; // to carry out after the bytes
    };
    struct AdjustItem {
        int code;
        int value;
    };
    struct SpeedChange {
        uint64_t atMs;
        int speed;
    };

    explicit SimRadioCore(SimRadioConfig config = {});
    virtual ~SimRadioCore() = default;

    void Feed(std::span<const uint8_t> bytes, const LineState& line);
    // The output that is due, in order: echo bytes, and up to `lineBudget` bytes of the
    // radio's own, at most `maxBytes` in all. A line control comes alone, after the bytes
    // before it have been taken.
    Output Take(size_t lineBudget = SIZE_MAX, size_t maxBytes = SIZE_MAX);
    // A TCP connection began or ended: framing starts afresh; unsent output is lost.
    void Connected();
    void Disconnected(bool byComputer);
    // True while the radio reboots after "end of service read".
    bool Rebooting();
    // True while a frame from the computer is under way.
    bool InFrame() const { return !framer_.Idle(); }

    void AddFault(SimRadioFault fault) { faults_.push_back({std::move(fault), 0}); }
    void ClearFaults() { faults_.clear(); }
    // Locks the radio again, ends any session, forgets queued output and the echo faults
    // in force (the rules stay).
    void Reset();

    SimRadioConfig& Config() { return config_; }
    std::vector<uint8_t>& Memory() { return memory_; }
    // Fills the memory with the pattern address * 7 + 3 at the configured size.
    void FillPattern();
    static uint8_t PatternByte(int address) { return static_cast<uint8_t>(address * 7 + 3); }

    // Observation.
    const SimRadioLog& Log() const { return log_; }
    SimRadioLog& Log() { return log_; }
    const std::vector<SimRadioLog::Violation>& Violations() const { return log_.Violations(); }
    const std::vector<bool>& WrittenMap() const { return written_; }
    std::vector<CloneRange> WrittenRanges() const;
    const std::vector<uint8_t>& MemoryBeforeWrite() const { return beforeWrite_; }
    bool Unlocked() const { return unlocked_; }
    int Speed() const { return speed_; }
    const std::vector<SpeedChange>& SpeedHistory() const { return speeds_; }
    const std::string& LastClock() const { return clock_; }
    const std::vector<uint8_t>& LastPassword() const { return password_; }
    const std::vector<AdjustItem>& AdjustItems() const { return adjust_; }
    int AckCount() const { return acks_; }
    int InitialiseCount() const { return initialises_; }
    int Connections() const { return connections_; }
    int EndOfFileCount() const { return eofs_; }
    uint64_t BytesReceived() const { return bytesIn_; }
    uint64_t NoiseBytes() const { return noiseBytes_; }

protected:
    // Milliseconds on the clock port, widened so they never wrap.
    uint64_t Now();

private:
    enum class Kind { Echo, Answer, WriteAck, BlockAck, Control };
    struct Entry {
        std::vector<uint8_t> bytes;
        uint64_t notBefore = 0;
        Kind kind = Kind::Answer;
        bool delayedByFault = false;
        SimRadioControl control = SimRadioControl::None;
    };
    struct Rule {
        SimRadioFault fault;
        int fired;
    };
    using On = SimRadioFault::On;

    void Echo(uint8_t byte, uint64_t now);
    void Violate(SimViolation kind, std::string detail = {});
    void ReportFramerIssue(SimRadioFramer::Issue issue);
    void OnFrame(const SimRadioFramer::Frame& frame);
    void LogRequest(uint8_t command, std::span<const uint8_t> body);
    void CheckWaited(uint8_t command);
    bool AcceptsRequest(uint8_t command, std::span<const uint8_t> body);

    void OnIdentify(std::span<const uint8_t> body);
    void OnReadRequest(std::span<const uint8_t> body);
    void OnWriteRequest(std::span<const uint8_t> body);
    void OnData(std::span<const uint8_t> text);
    void OnEnd(std::span<const uint8_t> body);
    void OnCommand(std::span<const uint8_t> body);
    SimRadioAnswer OnPassword(std::span<const uint8_t> digits);
    SimRadioAnswer OnClock(std::span<const uint8_t> digits);
    SimRadioAnswer OnInitialise(std::span<const uint8_t> rest);
    SimRadioAnswer OnAdjust(int code, std::span<const uint8_t> digits);
    void SetSpeed(int speed);

    void StreamMemory(uint64_t startAt, bool delayedByFault);
    // Queues the data frames of one pass over the read range: the frames queued, or
    // nullopt when a fault stalled the stream.
    std::optional<int> QueueReadPass(uint64_t startAt, bool delayedByFault);
    // An endless stream queues its next pass once the last has gone out.
    void ContinueStream(uint64_t now);
    std::vector<uint8_t> MemoryBytes(int address, int count) const;
    std::optional<int> StoreData(std::span<const uint8_t> text);
    SimRadioAnswer CommandAnswer(uint8_t code, std::vector<uint8_t> payload, bool isStatus = false) const;
    std::vector<uint8_t> ModelAndSub() const;
    bool Locked() const { return config_.isProtected && !unlocked_; }

    int Occurrence(On on, int code = 0);
    void StartSession(std::initializer_list<On> counters);
    void ApplyFaults(SimRadioAnswer& answer, On on, int code, int nth);
    void Queue(const SimRadioAnswer& answer, uint64_t at, Kind kind = Kind::Answer);
    void Purge();
    void Released(Kind kind);
    size_t UnreleasedEcho() const;

    SimRadioConfig config_;
    std::vector<uint8_t> memory_;
    std::vector<bool> written_;
    std::vector<uint8_t> beforeWrite_;
    SimRadioFramer framer_;
    SimRadioLog log_;
    std::deque<Entry> out_;
    std::vector<Rule> faults_;
    std::map<std::pair<On, int>, int> occurrences_;

    LineState line_;
    uint64_t now_ = 0; // of the current Feed
    uint32_t lastClock_ = 0;
    uint64_t monotonic_ = 0;
    bool clockStarted_ = false;

    int speed_ = 0;
    bool unlocked_ = false;
    bool dead_ = false;
    bool endless_ = false; // a read streams its frames over and over, without an end frame
    uint64_t rebootUntil_ = 0;
    bool writing_ = false;
    bool ackOwed_ = false;
    int dataIn_ = 0;
    uint32_t echoDelayMs_ = 0;
    uint64_t echoCorruptAt_ = 0;
    uint64_t echoDropFrom_ = 0;
    int chunkPending_ = -1; // echo bytes the computer had not read when this chunk came; -1: no check
    int framePending_ = -1; // the same, for the frame under way

    std::vector<SpeedChange> speeds_;
    std::string clock_;
    std::vector<uint8_t> password_;
    std::vector<AdjustItem> adjust_;
    int acks_ = 0;
    int initialises_ = 0;
    int connections_ = 0;
    int eofs_ = 0;
    uint64_t bytesIn_ = 0;
    uint64_t noiseBytes_ = 0;
};

} // namespace testing_support
