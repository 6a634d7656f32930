#pragma once
#include <cstdint>
#include <vector>

namespace testing_support {

// One fault the simulated radio injects: when its trigger fires, its action bends the
// radio's answer or the line. A rule fires once unless it is persistent. Written with
// designated initialisers, e.g. {.on = On::DataOut, .nth = 3, .action = Do::BadChecksum}.
struct SimRadioFault {
    enum class On {
        Request,    // a request; code = its command byte (0xE0, 0xE2, 0xE3, 0xE5 end of a write)
        Command,    // an E8 request; code = its item code (0x80, 0x82, 0x84, 0x01, 0x02, 0x03)
        DataIn,     // the nth data frame of a write (counted from the write request)
        DataOut,    // the nth data frame the radio sends in a read (counted from the read request)
        EndOut,     // the end frame of a read
        Ack,        // the nth block acknowledgement of a write
        Byte,       // the nth byte received from the computer (counted over the radio's life)
        Connection, // the nth TCP connection accepted
    };
    enum class Do {
        Silent,        // no answer (a read: the stream stops here, with no end frame)
        Delay,         // the answer goes out `value` ms later
        Replace,       // the answer is `bytes`
        Append,        // `bytes` follow the answer (e.g. an unsolicited 0xFB), `value` ms after it
        Refuse,        // 0xFA instead of 0xFB, or instead of a read's stream
        WrongModel,    // the answer names model `value`
        WrongCode,     // an E8 answer carries item code `value`
        Status,        // the status of a password or write-end answer is `bytes`
        Truncate,      // the last max(1, value) bytes before 0xFD are cut (a malformed answer)
        BadNibble,     // identify answer with model 0x3A00
        ShortId,       // identify answer with only the two model bytes
        SwapHeader,    // the answer is addressed EE EF, as if from the computer
        BadChecksum,   // the checksum of a data frame is off by one
        LowerCase,     // the hex text of the answer is lower case
        OddDigits,     // the hex text loses its last digit
        CountOffByOne, // a data frame's count byte is one too high (its checksum still adds up)
        BadHex,        // the first hex digit of the answer becomes 'G'
        Resize,        // a data frame carries `value` bytes (e.g. 255: too long)
        Skip,          // a data frame is left out
        Duplicate,     // a data frame is sent twice
        ExtraFrame,    // a data frame of `count` bytes at address `value` follows
        WrongCount,    // the end frame's count is one too high
        NoCount,       // the end frame carries no count
        Endless,       // (EndOut) no end frame: the data frames start over, again and again
        WrongName,     // the end frame names another maker
        EchoDelay,     // (Byte) the echo of this and later bytes comes `value` ms late
        EchoCorrupt,   // (Byte) the echo of this byte has bit 0 flipped
        EchoDrop,      // (Byte) this and later bytes are not echoed
        Dead,          // the radio answers nothing from here on (the cable still echoes)
        HangUp,        // the serial line hangs up (the pseudo-terminal closes)
        Close,         // the TCP connection is closed
        Reset,         // the TCP connection is reset
    };

    On on = On::Request;
    int code = 0;
    int nth = 0; // 0: any occurrence; k: the kth (1-based)
    Do action = Do::Silent;
    int value = 0;
    int count = 0;
    std::vector<uint8_t> bytes = {};
    bool persistent = false;
};

} // namespace testing_support
