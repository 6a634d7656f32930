#pragma once
#include "platform/InstanceLock.h"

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
    // named pipe).
    State Acquire() override;
    std::string ErrorText() const override { return error_; }

private:
    State TryLock();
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
