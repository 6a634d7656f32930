#pragma once
#include <string>

#include <termios.h>

namespace testing_support {

// A pseudo-terminal pair standing in for a serial cable. The code under test opens the
// slave path as its serial device; the test (or the simulated radio) talks through the
// master, which is non-blocking.
//
// The pair also holds the slave open itself, without ever reading it: otherwise the
// master's read fails with EIO each time the code under test closes its port. The slave
// keeps the kernel's default (cooked, echoing) termios, so code that forgets to make its
// line raw is caught. The master needs no set-up: a Linux pty master is raw by default,
// and termios calls on the master act on the slave.
class PtyPair {
public:
    PtyPair(); // IsOpen() answers false when no pseudo-terminal could be made
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // True when this system can make pseudo-terminals (/dev/ptmx exists).
    static bool Available();

    bool IsOpen() const { return master_ >= 0; }
    int Master() const { return master_; }
    // The slave end held open by the pair; never read it, but its termios and its
    // input-queue count are those of the line.
    int HeldSlave() const { return slave_; }
    const std::string& SlavePath() const { return slavePath_; }

    // The line's termios as the code under test set it (read through the master).
    termios SlaveTermios() const;
    // Puts the slave back to the termios the kernel gave it (cooked, echoing).
    void ResetSlaveTermios();
    // Bytes written to the slave side and not yet read there.
    int SlaveUnread() const;

    // Closes both ends: whoever still holds the slave sees a hang-up (EIO), and the
    // slave path disappears.
    void Close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    termios initial_{};
};

} // namespace testing_support
