#pragma once
#include <filesystem>

namespace testing_support {

// While alive, the process acts with the rights of an ordinary user, for tests of what
// a person may not do to a file: root may write anything. Run as root, the effective
// user and group become "nobody" (the real ones stay root, so the scope can take root's
// rights back); otherwise nothing changes. Active() is false when the switch failed.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    bool Active() const { return active_; }

private:
    bool wasRoot_ = false;
    bool active_ = true;
};

// Lets the user of AsOrdinaryUser into the folder and write there.
void OpenFolderToAll(const std::filesystem::path& folder);

// Lets the process write files of at most `bytes` while alive, so a save fails part-way
// as on a full disk ("File too large" where the disk would say "No space left").
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long previous_ = 0;
    void (*previousSignal_)(int) = nullptr;
};

} // namespace testing_support
