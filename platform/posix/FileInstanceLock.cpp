#include "platform/posix/FileInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileInstanceLock::FileInstanceLock(std::string path) : path_(std::move(path)) {}

FileInstanceLock::~FileInstanceLock()
{
    Close(); // closing the last descriptor of the open file releases the lock
}

InstanceLock::State FileInstanceLock::Acquire()
{
    if (!tried_) {
        tried_ = true;
        state_ = TryLock();
    }
    return state_;
}

InstanceLock::State FileInstanceLock::TryLock()
{
    // No O_TRUNC: the file carries nothing. O_NOFOLLOW and the owner check keep another
    // user's file (the /tmp fallback is shared) from standing in for ours.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return Fail("cannot open", errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return Fail("cannot examine", errno);
    if (info.st_uid != ::geteuid())
        return Fail("refusing another user's lock file", EPERM);
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return State::First;
    if (errno != EWOULDBLOCK)
        return Fail("cannot lock", errno);
    Close();
    return State::Second;
}

InstanceLock::State FileInstanceLock::Fail(const char* what, int error)
{
    error_ = std::string(what) + " '" + path_ + "': " + std::strerror(error);
    Close();
    return State::Failed;
}

void FileInstanceLock::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string DefaultInstanceLockPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && ::access(runtime, W_OK | X_OK) == 0)
        return std::string(runtime) + "/Qarn KT-R5520#02 APP Exclusive Mutex.lock";
    return "/tmp/ktr5520-" + std::to_string(::getuid()) + ".lock";
}

} // namespace platform
