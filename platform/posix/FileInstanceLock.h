#pragma once
#include "platform/InstanceLock.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

namespace platform {

// The single-instance lock: an exclusive flock on a lock file, held through an open
// descriptor for the object's life. The kernel drops it when the process dies, so a
// crashed instance never blocks the next start.
class FileInstanceLock final : public InstanceLock {
public:
    explicit FileInstanceLock(std::string path);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    // First: this object holds the lock. Second: another open of the file holds it
    // (in this process or another). Failed: the file cannot be opened or locked, or what
    // is at the path is not a regular file of this user (answered at once, even for a
    // named pipe). A symbolic link at the path is followed by the rule of
    // LinkRule::SameOwner. A file made in another user's folder (root's run with a user's
    // environment) is that user's, and root's run uses a file of the folder's owner. A
    // lock file of another user in the user's own folder that no running program holds
    // is removed and made anew; one in a folder of others (/tmp) is refused.
    State Acquire() override;
    std::string ErrorText() const override { return error_; }

private:
    State TryLock();
    State LockIn(int folder, const struct stat& folderStatus, const std::string& name, bool mayTakeOver);
    State ReplaceStale(int folder, const struct stat& folderStatus, const std::string& name, int stale);
    State Fail(const char* what, std::error_code reason);
    void Close();

    std::string path_;
    int fd_ = -1;
    bool tried_ = false;
    State state_ = State::Failed;
    std::string error_;
};

// "$XDG_RUNTIME_DIR/Qarn KT-R5520#02 APP Exclusive Mutex.lock", or "/tmp/ktr5520-<uid>.lock"
// when that folder is unset or not writable.
std::string DefaultInstanceLockPath();

} // namespace platform
