#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// How the simulated radio is set up. The radio keeps its own copy; tests may change that
// copy (SimRadioCore::Config()) between requests.
struct SimRadioConfig {
    // Identity: the answer to the identify request.
    int model = 0x3500;   // sent as two bytes; a valid one has decimal digits in every nibble
    int subCode = 1;      // 1, 2 or 4
    int modelVariant = 0; // low 4 bits of the information block's model byte
    int mapRevision = 2;
    bool isProtected = false; // a clone password guards reads and writes
    bool isStunned = false;
    std::string revision = "1.02";
    std::string revisionFront = "1.10";
    std::string revisionDsp = "2.03";
    std::string comment = "SIM RADIO"; // a shorter comment ends in the bytes 7F FF
    std::string serial = "3500010000C0FFEE";  // 16 upper-case hex digits
    // When not empty, sent as the information block instead of the one built from the fields.
    std::vector<uint8_t> infoOverride;
    // Answer an identify request for another model id (0 is always answered).
    bool answerForeignIdentify = false;

    // Memory: `memorySize` bytes, initially the pattern address * 7 + 3.
    int memorySize = 65520;

    // Reading: the radio streams [readFirst, readLast] (-1: to the end of memory) in frames
    // of `blockSize` bytes aligned like the computer's write.
    int readFirst = 0;
    int readLast = -1;
    int blockSize = 16;
    bool endCount = true;       // the end frames carry the frame count (both directions)
    std::vector<uint8_t> noise; // bytes (never 0xFE) sent between data frames

    // Writing.
    bool writeAck = true;  // answer the write request with 0xFB
    int ackInterval = 128; // answer 0xFB when (address + count) % interval == offset; 0: never
    int ackOffset = 0;
    uint32_t ackDelayMs = 0;
    uint32_t endDelayMs = 0; // before the write end answer

    // Security: the clone password (at most 10 bytes; padded with 0xFF on the wire).
    std::string password;
    std::string passwordRefusal = "01"; // status of a wrong password
    bool refuseWhileLocked = false;     // answer 0xFA to reads and writes while locked (else silence)
    bool initialiseResetsMemory = false;

    // Line.
    int lineSpeed = 9600;
    bool enforceSpeed = false;     // serial: bytes sent at another speed are line noise
    bool echo = true;              // serial: the cable echoes every byte (never on TCP)
    // Serial with echo: report SimViolation::UnechoedBytes. Turn off for a computer that
    // runs without its echo check (the adjustment line), which never reads the echo.
    bool checkEchoConsumed = true;
    bool paceAtLineSpeed = false;  // release bytes at the line's rate (10 bits per byte)
    int pacingBytesPerSecond = 0;  // an explicit rate instead; 0: none
    uint32_t chunkSeed = 0;        // nonzero: write in random chunks of 1..chunkMax bytes
    int chunkMax = 64;
    uint32_t rebootMs = 0;         // after "end of service read": silent, TCP refused
    uint32_t settleMs = 20;        // real time to wait for the rest of a frame under way
    bool keepTranscript = true;

    // The A/D value answered for a value byte; null: (v << 8) | (v ^ 0x5A).
    std::function<uint16_t(uint8_t)> adValue;

    // The information block: `infoOverride`, or the block built from the fields above.
    // Throws std::invalid_argument when a byte would be 0xFD or 0xFE (they end frames).
    std::vector<uint8_t> InfoBlock() const;
    // The password as the 10 bytes it is compared with.
    std::vector<uint8_t> PasswordBlock() const;
    uint16_t AdValue(uint8_t value) const;
};

} // namespace testing_support
