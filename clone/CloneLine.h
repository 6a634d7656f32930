#pragma once
#include "clone/CloneLink.h"

#include <cstdint>
#include <string>

// What tells the lines apart, as the clone drivers see it. Everything else a driver does
// is the same on every line.
struct CloneLineTraits {
    // Every byte sent comes back on the line (the serial cable), so the driver can check
    // its own bytes, and must read them before any answer.
    bool echoes = false;
    // The radio behind the line listens for wake-up bytes: the request preamble and the
    // pre-frame script (which may reopen the line at another speed) go out. A radio on
    // the network is awake and would take them for frames.
    bool wakesRadio = false;
    // Open() only starts the connection; PollOpen() sees it complete.
    bool opensLater = false;
    // After the line opens, whatever arrives this long is noise and is dropped.
    int settleMs = 0;
    // Data frames go out one at a time, at least this many ms apart.
    int framePacingMs = 0;
    // Bytes still to send can be dropped only by closing the line.
    bool discardCloses = false;
};

// A line to the radio for the clone drivers: the serial port (cmcComm) or a TCP
// connection (cmcTcpClient). No call waits: bytes to send are queued and handed to the
// line by a timer task, a read takes what has arrived.
class CloneLine {
public:
    enum class OpenState { Closed, Opening, Open };

    virtual ~CloneLine() = default;

    virtual const CloneLineTraits& Traits() const = 0;

    // Opens the line `link` names, at its line settings on a serial line. False when the
    // line is open already (it stays as it was) or cannot be opened; ErrorText() then
    // says why, naming the device or the address.
    virtual bool Open(const CloneLink& link) = 0;
    // Where the last open stands. A connection that failed to complete closes the line
    // (Closed), with the reason in ErrorText().
    virtual OpenState PollOpen() = 0;
    // Ends the line; the bytes not yet sent are dropped and a failure is forgotten.
    virtual void Close() = 0;
    // Open, or opening.
    virtual bool IsOpen() const = 0;

    // Queues the bytes for sending; false when the line takes none of them (closed, or
    // over a limit of the line).
    virtual bool Send(const uint8_t* bytes, int n) = 0;
    // Takes up to n received bytes; 0 when none wait, on an error or when closed.
    virtual int Read(uint8_t* buffer, int n) = 0;
    // Bytes not yet gone out: the queue here, and what the device still holds if it says.
    virtual int PendingOut() const = 0;
    // The line failed to send for good: a hard error, or no progress for longer than the
    // line allows. Cleared when the line closes or opens.
    virtual bool Failed() const = 0;
    // The other end went away since the line was last opened: the peer closed or reset
    // the connection, or the serial device hung up or vanished. Nothing more will come.
    // Cleared only by the next open, so it tells of a line closed since.
    virtual bool Lost() const = 0;
    // Drops the bytes still to send; a failure stands. A line that can drop them only by
    // closing (Traits().discardCloses) closes, as Close() does.
    virtual void Discard() = 0;

    // Why the last open or send failed, naming the device or the address; empty after a
    // successful open.
    virtual std::string ErrorText() const = 0;
};
