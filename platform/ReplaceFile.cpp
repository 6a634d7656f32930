#include "platform/ReplaceFile.h"

#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

// A file descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The close's own result: a write error may only show here.
    std::error_code Close()
    {
        std::error_code reason;
        if (fd_ >= 0 && ::close(fd_) != 0)
            reason = LastError();
        fd_ = -1;
        return reason;
    }

private:
    int fd_;
};

// The file a path finally names: a save through a symbolic link replaces the
// user's real file and keeps the link. Sets `error` for a link that cannot be read
// or a chain of links too long to follow.
fs::path FinalTarget(fs::path path, std::error_code& error)
{
    constexpr int kMaxLinks = 40; // as the system's own limit
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code absent; // a path that does not exist yet is its own target
        if (!fs::is_symlink(path, absent))
            return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return {};
        path = path.parent_path() / next; // a relative link is relative to its folder
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// An existing target must be a regular file the person may write. The rename needs
// only the folder's rights, so without this a file its owner made read-only would be
// replaced all the same. Root passes every access check: a file without its owner's
// write bit is refused for root too, or a lock its owner set would mean nothing.
std::error_code CheckReplaceable(const fs::path& target, std::optional<struct stat>& existing)
{
    std::error_code absent;
    if (!fs::exists(fs::symlink_status(target, absent)))
        return {}; // a new file: the folder decides
    if (const std::error_code reason = CheckRegularFile(target))
        return reason;
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return LastError();
    if ((status.st_mode & S_IWUSR) == 0)
        return std::make_error_code(std::errc::permission_denied);
    existing = status;
    return {};
}

// The temporary files of one target: "<name>.tmp" and up to ten decimal digits, the
// name shortened as far as needed to keep the whole within the folder's limit on a
// file name, so that a target with the longest name allowed can still be saved.
class TempNames {
public:
    static constexpr size_t kMaxDigits = 10;

    TempNames(int folder, const std::string& target)
    {
        const long limit = ::fpathconf(folder, _PC_NAME_MAX);
        const size_t room = (limit > 0 ? static_cast<size_t>(limit) : NAME_MAX) - kSuffix.size() - kMaxDigits;
        size_t cut = std::min(target.size(), room);
        // Never split a UTF-8 character: a file manager would show the stray byte.
        while (cut > 0 && cut < target.size() && (static_cast<unsigned char>(target[cut]) & 0xC0) == 0x80)
            --cut;
        stem_ = target.substr(0, cut) + std::string(kSuffix);
    }

    std::string Next() { return stem_ + std::to_string(random_()); }

    bool IsOne(std::string_view name) const
    {
        if (!name.starts_with(stem_))
            return false;
        const std::string_view digits = name.substr(stem_.size());
        return !digits.empty() && digits.size() <= kMaxDigits &&
               digits.find_first_not_of("0123456789") == std::string_view::npos;
    }

private:
    static constexpr std::string_view kSuffix = ".tmp";
    std::string stem_;
    std::random_device random_;
};

// Temporary files of this target that a save killed part-way left behind. The program
// runs once per user, so none of them belongs to a save still running.
void RemoveLeftovers(int folder, const TempNames& names)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return; // a folder the person may write but not list keeps what it has
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        struct stat status {};
        if (names.IsOne(entry->d_name) && ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Only root may give a file away, and anyone may keep a group they belong to; past
// that the new file is the person's own, as any file they create.
void KeepOwner(int fd, const struct stat& existing)
{
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0)
        return;
    [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

// Writes all of `text`, gives the file the replaced file's owner, group and access
// rights, and puts it on the disk before any rename: after a power loss the old file
// or the new one.
std::error_code Fill(int fd, std::string_view text, const std::optional<struct stat>& existing)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        text.remove_prefix(static_cast<size_t>(written));
    }
    if (existing) {
        KeepOwner(fd, *existing);
        // After the owner: a change of owner drops the set-id bits.
        if (::fchmod(fd, existing->st_mode & 07777) != 0)
            return LastError();
    }
    if (::fsync(fd) != 0)
        return LastError();
    return {};
}

// Opened for reading to list it and sync it; a folder the person may write but not
// read is opened by path alone.
int OpenFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 && errno == EACCES ? ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : fd;
}

// One save into a folder: the new text in a temporary file renamed over the target.
class Replacement {
public:
    Replacement(int folder, std::string target, std::optional<struct stat> existing)
        : folder_(folder), target_(std::move(target)), existing_(existing), names_(folder, target_)
    {
    }

    ReplaceResult Run(std::string_view text)
    {
        RemoveLeftovers(folder_, names_);
        std::optional<ReplaceResult> result = ThroughUnnamedFile(text);
        if (!result)
            result = ThroughNamedFile(text);
        if (*result)
            ::fsync(folder_); // the rename on the disk too; a folder open only by path skips it
        return *result;
    }

private:
    using Stage = ReplaceResult::Stage;

    // A new file is created as any file of the person's (their umask applies); a file
    // that replaces one starts private and takes the replaced file's rights when written.
    mode_t CreationMode() const { return existing_ ? S_IRUSR | S_IWUSR : 0666; }

    // The file has no name until it is whole, so a kill while writing leaves nothing.
    // Nothing when the file system (or a missing /proc) does not allow one.
    std::optional<ReplaceResult> ThroughUnnamedFile(std::string_view text)
    {
        Descriptor file(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, CreationMode()));
        if (!file.Valid())
            return std::nullopt;
        if (std::error_code reason = Fill(file.Get(), text, existing_))
            return ReplaceResult{Stage::Write, reason};
        const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string temp = names_.Next();
            if (::linkat(AT_FDCWD, self.c_str(), folder_, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return RenameIntoPlace(temp, file.Close());
            if (errno != EEXIST)
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Where there is no unnamed file, a named one; a kill leaves it to the next save.
    ReplaceResult ThroughNamedFile(std::string_view text)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string temp = names_.Next();
            Descriptor file(::openat(folder_, temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                     CreationMode()));
            if (!file.Valid()) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            std::error_code reason = Fill(file.Get(), text, existing_);
            const std::error_code closed = file.Close();
            return RenameIntoPlace(temp, reason ? reason : closed);
        }
        return {Stage::Open, LastError()};
    }

    ReplaceResult RenameIntoPlace(const std::string& temp, std::error_code reason)
    {
        if (!reason && ::renameat(folder_, temp.c_str(), folder_, target_.c_str()) != 0)
            reason = LastError();
        if (!reason)
            return {};
        ::unlinkat(folder_, temp.c_str(), 0);
        return {Stage::Write, reason};
    }

    int folder_;
    std::string target_;
    std::optional<struct stat> existing_;
    TempNames names_;
};

} // namespace

ReplaceResult ReplaceFile(const fs::path& name, std::string_view text)
{
    using Stage = ReplaceResult::Stage;
    std::error_code reason;
    const fs::path target = FinalTarget(name, reason);
    if (reason)
        return {Stage::Open, reason};
    std::optional<struct stat> existing;
    if (const std::error_code refused = CheckReplaceable(target, existing))
        return {Stage::Open, refused};
    // The temporary file goes in the target's folder, so the final rename stays on one
    // file system.
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const Descriptor folder(OpenFolder(parent));
    if (!folder.Valid())
        return {Stage::Open, LastError()};
    return Replacement(folder.Get(), target.filename().string(), existing).Run(text);
}

} // namespace platform
