#include "platform/posix/FileInstanceLock.h"

#include "platform/ProgramFiles.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Whether the system's table of file locks names the file `status`. Read for a file the
// user may not open, whose lock cannot be tried; a table that cannot be read counts as
// naming it.
bool ListedAsLocked(const struct stat& status)
{
    std::ifstream table("/proc/locks");
    if (!table)
        return true;
    for (std::string line; std::getline(table, line);) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": device in hex, inode in decimal.
        std::istringstream fields(line);
        for (std::string field; fields >> field;) {
            unsigned high = 0;
            unsigned low = 0;
            unsigned long inode = 0;
            char end = 0;
            if (std::sscanf(field.c_str(), "%x:%x:%lu%c", &high, &low, &inode, &end) == 3 &&
                high == major(status.st_dev) && low == minor(status.st_dev) && inode == status.st_ino)
                return true;
        }
    }
    return false;
}

// A regular file with one name that no running program holds a lock on. `fd` is the open
// file, which keeps its lock when it had none; -1 when it could not be opened.
bool UnheldFile(int folder, const std::string& name, int fd)
{
    struct stat status {};
    const bool found = fd >= 0 ? ::fstat(fd, &status) == 0
                               : ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return false;
    return fd >= 0 ? ::flock(fd, LOCK_EX | LOCK_NB) == 0 : !ListedAsLocked(status);
}

// The run's own lock file, or for root's run in a user's folder, the user's.
bool Usable(const struct stat& file, const struct stat& folder)
{
    return file.st_uid == ::geteuid() || (::geteuid() == 0 && file.st_uid == folder.st_uid);
}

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
    std::error_code reason;
    const fs::path target = FollowLinks(path_, LinkRule::SameOwner, reason);
    if (reason)
        return Fail("refusing the lock file", reason);
    const int folder = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat folderStatus {};
    if (folder < 0 || ::fstat(folder, &folderStatus) != 0) {
        const State failed = Fail("cannot open", LastError());
        if (folder >= 0)
            ::close(folder);
        return failed;
    }
    const State state = LockIn(folder, folderStatus, target.filename().string(), true);
    ::close(folder);
    return state;
}

// `mayTakeOver`: a lock file of another user in the user's own folder that no running
// program holds is theirs to replace, once.
InstanceLock::State FileInstanceLock::LockIn(int folder, const struct stat& folderStatus, const std::string& name,
                                           bool mayTakeOver)
{
    // No O_TRUNC: the file carries nothing. O_NONBLOCK: a named pipe put at the path
    // would hold the open until someone writes to it, and the /tmp fallback lets any
    // local user put one there first. O_NOFOLLOW and the checks on what was opened keep
    // anything but a regular file of our own from standing in for the lock file.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    fd_ = ::openat(folder, name.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    const bool made = fd_ >= 0;
    if (!made && errno == EEXIST)
        fd_ = ::openat(folder, name.c_str(), kFlags);
    const std::error_code openError = fd_ < 0 ? LastError() : std::error_code();
    const bool ownFolder = folderStatus.st_uid == ::geteuid();
    if (openError == std::errc::permission_denied && ownFolder && mayTakeOver && UnheldFile(folder, name, -1))
        return ReplaceStale(folder, folderStatus, name, -1);
    if (openError)
        return Fail("cannot open", openError);
    if (made)
        GiveToFolderOwner(fd_, folderStatus); // root's run in a user's folder leaves the user's file
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return Fail("cannot examine", LastError());
    if (!S_ISREG(info.st_mode))
        return Fail("refusing the lock file", NotARegularFile());
    if (!Usable(info, folderStatus)) {
        if (!ownFolder || !mayTakeOver || !UnheldFile(folder, name, fd_))
            return Fail("refusing another user's lock file", std::make_error_code(std::errc::operation_not_permitted));
        const int stale = std::exchange(fd_, -1);
        const State state = ReplaceStale(folder, folderStatus, name, stale);
        ::close(stale);
        return state;
    }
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

// Another user's lock file, left in the user's folder (by root's run, say): removed and
// made anew. `stale` holds its lock meanwhile where it could be opened, so no other start
// takes it in between.
InstanceLock::State FileInstanceLock::ReplaceStale(int folder, const struct stat& folderStatus,
                                                   const std::string& name, int stale)
{
    struct stat named {};
    struct stat opened {};
    const bool same = stale < 0 || (::fstat(stale, &opened) == 0 &&
                                    ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                                    named.st_dev == opened.st_dev && named.st_ino == opened.st_ino);
    if (!same || ::unlinkat(folder, name.c_str(), 0) != 0)
        return Fail("cannot replace another user's lock file", LastError());
    return LockIn(folder, folderStatus, name, false);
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
