/*
 * Opens a pseudo-terminal master and a held slave, and records the slave's initial termios. Any
 * failed step closes both ends and leaves the descriptors at -1, which the other methods check
 * before use.
 */
#include "tests/support/PtyPair.h"

#include <array>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support {

PtyPair::PtyPair()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::array<char, 128> name{};
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0
        || ptsname_r(master_, name.data(), name.size()) != 0
        || fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) {
        Close();
        return;
    }
    slavePath_ = name.data();
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0 || tcgetattr(slave_, &initial_) != 0)
        Close();
}

PtyPair::~PtyPair() { Close(); }

bool PtyPair::Available() { return access("/dev/ptmx", R_OK | W_OK) == 0; }

termios PtyPair::SlaveTermios() const
{
    // Answers a zero-filled termios when the master is closed.
    termios t{};
    if (master_ >= 0)
        tcgetattr(master_, &t);
    return t;
}

void PtyPair::ResetSlaveTermios()
{
    if (slave_ >= 0)
        tcsetattr(slave_, TCSANOW, &initial_);
}

int PtyPair::SlaveUnread() const
{
    int n = 0;
    // A closed slave or a failed FIONREAD counts as 0 bytes.
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

void PtyPair::Close()
{
    // Each descriptor is set to -1, so the destructor's Close after an explicit one closes nothing
    // twice.
    for (int* fd : {&slave_, &master_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

} // namespace testing_support
