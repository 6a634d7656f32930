#include "platform/posix/FileInstanceLock.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

} // namespace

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
    // No O_TRUNC: the file carries nothing. O_NONBLOCK: a named pipe put at the path
    // would hold the open until someone writes to it, and the /tmp fallback lets any
    // local user put one there first. O_NOFOLLOW and the checks on what was opened keep
    // anything but a regular file of our own from standing in for the lock file.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0)
        return Fail("cannot open", LastError());
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return Fail("cannot examine", LastError());
    if (!S_ISREG(info.st_mode))
        return Fail("refusing the lock file", NotARegularFile());
    if (info.st_uid != ::geteuid())
        return Fail("refusing another user's lock file", std::make_error_code(std::errc::operation_not_permitted));
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return State::First;
    if (errno != EWOULDBLOCK)
        return Fail("cannot lock", LastError());
    Close();
    return State::Second;
}

InstanceLock::State FileInstanceLock::Fail(const char* what, std::error_code reason)
{
    error_ = std::string(what) + " '" + path_ + "': " + reason.message();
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
