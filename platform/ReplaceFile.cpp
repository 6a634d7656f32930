#include "platform/ReplaceFile.h"

#include "platform/FileSync.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

// A new, uniquely named file in the target's folder, so the final rename stays
// on one file system.
std::FILE* CreateFileBeside(const fs::path& target, fs::path& temp)
{
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = target;
        temp += ".tmp" + std::to_string(random());
        if (std::FILE* file = std::fopen(temp.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            break;
    }
    return nullptr;
}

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

// A replaced file keeps the access rights its owner gave it.
void CopyPermissions(const fs::path& from, const fs::path& to)
{
    std::error_code ignored;
    const fs::file_status status = fs::status(from, ignored);
    if (fs::exists(status))
        fs::permissions(to, status.permissions(), ignored);
}

// Writes all of `text` and puts it on the disk; the reason when any step fails.
std::error_code WriteAndClose(std::FILE* file, std::string_view text)
{
    std::error_code reason;
    // On the disk before the rename: after a power loss the old file or the new one.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || !platform::FlushToDisk(file))
        reason = LastError();
    if (std::fclose(file) != 0 && !reason)
        reason = LastError();
    return reason;
}

// An existing target must be a regular file the person may write. The rename needs
// only the folder's rights, so without this a file its owner made read-only would be
// replaced all the same.
std::error_code CheckReplaceable(const fs::path& target)
{
    std::error_code absent;
    if (!fs::exists(fs::symlink_status(target, absent)))
        return {}; // a new file: the folder decides
    if (const std::error_code reason = CheckRegularFile(target))
        return reason;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return LastError();
    return {};
}

} // namespace

ReplaceResult ReplaceFile(const fs::path& name, std::string_view text)
{
    using Stage = ReplaceResult::Stage;
    std::error_code reason;
    const fs::path target = FinalTarget(name, reason);
    if (reason)
        return {Stage::Open, reason};
    if (const std::error_code refused = CheckReplaceable(target))
        return {Stage::Open, refused};
    std::error_code ignored;
    fs::path temp;
    std::FILE* file = CreateFileBeside(target, temp);
    if (!file)
        return {Stage::Open, LastError()};
    reason = WriteAndClose(file, text);
    if (!reason) {
        CopyPermissions(target, temp);
        fs::rename(temp, target, reason);
    }
    if (reason) {
        fs::remove(temp, ignored);
        return {Stage::Write, reason};
    }
    return {};
}

} // namespace platform
