#include "platform/ReplaceFile.h"

#include "platform/FileRights.h"
#include "platform/ProgramFiles.h"
#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

// A file descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// An existing target must be a regular file the person may write. The rename needs
// only the folder's rights, so without this a file its owner made read-only would be
// replaced all the same. Root passes every access check: a file without its owner's
// write bit is refused for root too, or a lock its owner set would mean nothing.
std::error_code CheckReplaceable(const fs::path& target, std::optional<FileRights>& existing)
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
    std::error_code unknown; // rights that cannot be read cannot be kept
    existing.emplace(target, status, unknown);
    return unknown;
}

// The temporary files of one target: "." and the target's name, ".r5520-" and 16 random
// hexadecimal digits. Hidden and marked with the program's name, so no person would
// choose one; the clean-up of leftovers takes no other name. The target's name is
// shortened as far as needed to keep the whole within the folder's limit on a file
// name, so that a target with the longest name allowed can still be saved.
class TempNames {
public:
    TempNames(int folder, const std::string& target)
    {
        const long limit = ::fpathconf(folder, _PC_NAME_MAX);
        const size_t room = (limit > 0 ? static_cast<size_t>(limit) : NAME_MAX) - 1 - kMark.size() - kDigits;
        size_t cut = std::min(target.size(), room);
        // Never split a UTF-8 character: a file manager would show the stray byte.
        while (cut > 0 && cut < target.size() && (static_cast<unsigned char>(target[cut]) & 0xC0) == 0x80)
            --cut;
        stem_ = "." + target.substr(0, cut) + std::string(kMark);
    }

    std::string Next()
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string name = stem_;
        for (size_t digit = 0; digit < kDigits; digit += 8) {
            for (unsigned bits = random_(), left = 0; left < 8; ++left, bits >>= 4)
                name += kHex[bits & 0xF];
        }
        return name;
    }

    bool IsOne(std::string_view name) const
    {
        if (!name.starts_with(stem_))
            return false;
        const std::string_view random = name.substr(stem_.size());
        return random.size() == kDigits && random.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }

private:
    static constexpr std::string_view kMark = ".r5520-";
    static constexpr size_t kDigits = 16;
    std::string stem_;
    std::random_device random_;
};

// What every temporary file is: the saving user's own regular file with one name. A file
// of another form may be a person's own, or another user's whose save the clean-up
// cannot see. Its rights tell nothing: a save gives its file the document's rights just
// before the rename, and a new document's first save the umask's.
bool IsUnfinishedSave(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Any open file can be locked; a leftover with a write-only document's rights cannot be
// opened for reading. Neither open changes the file.
int OpenToLock(int folder, const char* name)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(folder, name, O_RDONLY | kFlags);
    return fd < 0 && errno == EACCES ? ::openat(folder, name, O_WRONLY | kFlags) : fd;
}

// Removes `name` when a killed save left it. Every save holds an exclusive flock on its
// temporary file until after its rename, taken before an unnamed file gets its name and
// just after a named one is made (see HoldAsOwn): a file that cannot be locked is being
// written, by this copy of the program or another one. The kernel drops the lock of a
// killed save, so its file can be locked. Checked again on the open file, which a name
// cannot be swapped under, and the name must still be the locked file when it is removed.
void RemoveLeftover(int folder, const char* name)
{
    struct stat named {};
    // A device is never opened: opening one may act on it.
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !IsUnfinishedSave(named))
        return;
    Descriptor file(OpenToLock(folder, name));
    struct stat opened {};
    if (!file.Valid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.Get(), &opened) != 0 ||
        !IsUnfinishedSave(opened) || !SameFile(opened, named))
        return;
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
        ::unlinkat(folder, name, 0);
}

// Temporary files of this target that a save killed part-way left behind.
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
        if (names.IsOne(entry->d_name))
            RemoveLeftover(folder, entry->d_name);
    }
    ::closedir(entries);
}

// Writes all of `text` and puts it on the disk: after a power loss the old file or the
// new one.
std::error_code Fill(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        text.remove_prefix(static_cast<size_t>(written));
    }
    if (::fsync(fd) != 0)
        return LastError();
    return {};
}

// The whole content of the open file `fd`, read from its start.
std::error_code ReadAll(int fd, std::string& content)
{
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LastError();
        if (got == 0)
            return {};
        content.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

// Puts `text` in the place of the open file's content, on the disk when done.
std::error_code Overwrite(int fd, std::string_view text)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return LastError();
    if (const std::error_code reason = Fill(fd, text))
        return reason;
    if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0 || ::fsync(fd) != 0)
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

// Takes the save's lock on its new file `fd` (see RemoveLeftover). False when another
// save's clean-up holds it: that one is removing the file. Where the file system has no
// locks the clean-up cannot lock either, and removes nothing.
bool HoldAsOwn(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// False when a clean-up removed the named file `fd` before its save held it.
bool StillNamed(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_nlink > 0;
}

// One save into a folder: the new text in a temporary file renamed over the target.
// The file's descriptor, and with it the lock, is closed only after the rename; the
// fsync has told any write error by then.
class Replacement {
public:
    Replacement(int folder, std::string target, std::optional<FileRights> existing, PathFrom from)
        : folder_(folder), target_(std::move(target)), existing_(std::move(existing)), from_(from),
          names_(folder, target_)
    {
    }

    ReplaceResult Run(std::string_view text)
    {
        RemoveLeftovers(folder_, names_);
        if (existing_ && !existing_->KeptByANewFile())
            return InPlace(text);
        std::optional<ReplaceResult> result = ThroughUnnamedFile(text);
        if (!result)
            result = ThroughNamedFile(text);
        if (*result)
            ::fsync(folder_); // the rename and the new rights on the disk too; a folder open only by path skips it
        return *result;
    }

private:
    using Stage = ReplaceResult::Stage;

    // A new file is created as any file of the person's (their umask applies); a file
    // that replaces one starts private and takes the replaced file's rights when written.
    mode_t CreationMode() const { return existing_ ? S_IRUSR | S_IWUSR : 0666; }

    // The rights come last, just before the rename: the file stays private while the text
    // goes in. A save killed at any point leaves a file the next save's clean-up takes.
    std::error_code Write(int fd, std::string_view text) const
    {
        if (const std::error_code reason = Fill(fd, text))
            return reason;
        if (existing_)
            return existing_->GiveTo(fd);
        struct stat folder {};
        if (from_ == PathFrom::Program && ::fstat(folder_, &folder) == 0)
            GiveToFolderOwner(fd, folder);
        return {};
    }

    // The file has no name until it is whole, so a kill while writing leaves nothing.
    // Nothing when the file system (or a missing /proc) does not allow one.
    std::optional<ReplaceResult> ThroughUnnamedFile(std::string_view text)
    {
        Descriptor file(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, CreationMode()));
        if (!file.Valid())
            return std::nullopt;
        if (!HoldAsOwn(file.Get()))
            return std::nullopt;
        if (const std::error_code reason = Write(file.Get(), text))
            return ReplaceResult{Stage::Write, reason};
        const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string temp = names_.Next();
            if (::linkat(AT_FDCWD, self.c_str(), folder_, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return RenameIntoPlace(temp, {});
            if (errno != EEXIST)
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Where there is no unnamed file, a named one; a kill leaves it to the next save.
    ReplaceResult ThroughNamedFile(std::string_view text)
    {
        std::string temp;
        const Descriptor file = NewNamedFile(temp);
        if (!file.Valid())
            return {Stage::Open, LastError()};
        return RenameIntoPlace(temp, Write(file.Get(), text));
    }

    // A new temporary file beside the target, named `temp` and held as this save's own;
    // invalid when none can be made.
    Descriptor NewNamedFile(std::string& temp)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            temp = names_.Next();
            Descriptor file(::openat(folder_, temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                     CreationMode()));
            if (!file.Valid()) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            if (HoldAsOwn(file.Get()) && StillNamed(file.Get()))
                return file;
        }
        return Descriptor();
    }

    // A file a new file of this user's would take from its owner or group: a person's
    // file shared with them through its access list or its group. Written over in place,
    // so owner, group, rights and access list stay. The new text goes whole onto the disk
    // in a private file beside it first (a full disk stops the save there, and a kill
    // while the file is written over leaves the whole text beside it), and the old text
    // goes back when writing over fails. A file the person may not read is refused: its
    // old text could not be kept.
    ReplaceResult InPlace(std::string_view text)
    {
        constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        const Descriptor target(::openat(folder_, target_.c_str(), kFlags));
        struct stat status {};
        if (!target.Valid() || ::fstat(target.Get(), &status) != 0)
            return {Stage::Open, LastError()};
        if (!existing_->Describes(status)) // swapped since it was checked
            return {Stage::Open, std::make_error_code(std::errc::resource_unavailable_try_again)};
        std::string old;
        if (const std::error_code reason = ReadAll(target.Get(), old))
            return {Stage::Open, reason};
        std::string temp;
        const Descriptor copy = NewNamedFile(temp);
        if (!copy.Valid())
            return {Stage::Open, LastError()};
        std::error_code reason = Fill(copy.Get(), text);
        if (!reason) {
            reason = Overwrite(target.Get(), text);
            if (reason)
                (void)Overwrite(target.Get(), old);
        }
        ::unlinkat(folder_, temp.c_str(), 0);
        return reason ? ReplaceResult{Stage::Write, reason} : ReplaceResult{};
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
    std::optional<FileRights> existing_;
    PathFrom from_;
    TempNames names_;
};

} // namespace

ReplaceResult ReplaceFile(const fs::path& name, std::string_view text, PathFrom from)
{
    using Stage = ReplaceResult::Stage;
    std::error_code reason;
    const fs::path target = FollowLinks(name, from == PathFrom::Person ? LinkRule::Any : LinkRule::SameOwner, reason);
    if (reason)
        return {Stage::Open, reason};
    std::optional<FileRights> existing;
    if (const std::error_code refused = CheckReplaceable(target, existing))
        return {Stage::Open, refused};
    // The temporary file goes in the target's folder, so the final rename stays on one
    // file system.
    const Descriptor folder(OpenFolder(FolderOf(target)));
    if (!folder.Valid())
        return {Stage::Open, LastError()};
    return Replacement(folder.Get(), target.filename().string(), std::move(existing), from).Run(text);
}

} // namespace platform
