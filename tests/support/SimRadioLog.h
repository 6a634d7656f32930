#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

// A fault of the computer's side that the simulated radio saw on the line.
enum class SimViolation {
    LineNotRaw,        // serial: bytes arrived while the computer's termios was not raw
    StrayBytes,        // bytes outside any frame
    FrameNotEnded,     // a new frame began (or the line closed) before 0xFD
    FrameTooLong,      // more than 600 bytes without 0xFD
    SingleStart,       // a frame opened by one 0xFE instead of two
    ShortFrame,        // fewer than the address and command bytes
    OwnOutputEchoed,   // a frame addressed EF EE: the radio's own output came back
    NotAddressed,      // addresses other than EE EF
    PreambleOnTcp,     // more than two 0xFE before a frame on TCP
    UnknownCommand,
    BadRequest,        // a request frame of the wrong length or form
    ForeignModel,      // a read, write or command for another model id
    NoWaitForAnswer,   // a frame sent while the radio still owed an answer
    NoWaitForAck,      // a data or end frame sent while a 0xFB was owed
    UnechoedBytes,     // serial with echo: a frame sent before the echo of earlier bytes was read
    DataOutsideWrite,  // a data frame without a write request
    LowerCaseHex,
    NotHex,
    OddDigits,
    ShortDataFrame,
    CountMismatch,     // a data frame's count byte differs from its length
    BadChecksum,
    OutsideMemory,     // a data frame beyond the radio's memory
    EndOutsideWrite,   // an end frame without a write request
    WrongMakerName,
    EndCountMissing,
    EndCountWrong,
    EndCountUnexpected,
    BadPassword,       // a password request without 20 upper-case hex digits
    BadClock,          // a clock request without 12 valid digits
    BadCommandValue,   // an adjustment request without 2 upper-case hex digits, or an unknown speed
};

// What the simulated radio saw and did: the transcript of the line, the requests it
// parsed and the violations it found in what the computer sent.
class SimRadioLog {
public:
    struct Violation {
        SimViolation kind;
        std::string detail;
        uint64_t atMs;
    };
    struct Request {
        uint8_t command = 0;
        int code = -1;    // item code of an E8 request
        int model = -1;   // model id and sub code of a request that carries them
        int subCode = -1;
        std::vector<uint8_t> payload; // the bytes after the command (after the item code for E8)
        int lineSpeed = 0;
        int connection = 0; // TCP connection number, 0 on a serial line
        uint64_t atMs = 0;
    };
    struct Transfer {
        bool fromComputer;
        uint64_t atMs;
        std::vector<uint8_t> bytes;
    };

    void AddViolation(SimViolation kind, std::string detail, uint64_t atMs);
    void AddRequest(Request request);
    void AddTransfer(bool fromComputer, uint64_t atMs, std::span<const uint8_t> bytes);
    void Clear();

    const std::vector<Violation>& Violations() const { return violations_; }
    const std::vector<Request>& Requests() const { return requests_; }
    const std::vector<Transfer>& Transcript() const { return transcript_; }
    bool Has(SimViolation kind) const;
    std::vector<SimViolation> Kinds() const;

    static const char* Name(SimViolation kind);
    // The violations, one a line, for a test's failure message.
    std::string Describe() const;
    // The transcript as lines "time > bytes" (from the computer) and "time < bytes".
    std::string TranscriptText() const;

private:
    std::vector<Violation> violations_;
    std::vector<Request> requests_;
    std::vector<Transfer> transcript_;
};

} // namespace testing_support
