#include "platform/FileRights.h"

#include <endian.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The access list is one extended attribute: copied whole, it keeps every entry
// without a library to read and write lists.
constexpr char kAccessList[] = "system.posix_acl_access";

std::error_code LastError() { return {errno, std::generic_category()}; }

// A file without a list, or a file system without lists.
bool NoList(int error) { return error == ENODATA || error == EOPNOTSUPP; }

// The access list of `name`, empty when it has none.
std::string ReadAccessList(const fs::path& name, std::error_code& error)
{
    for (;;) {
        const ssize_t size = ::getxattr(name.c_str(), kAccessList, nullptr, 0);
        if (size < 0)
            break;
        std::string list(static_cast<size_t>(size), '\0');
        const ssize_t read = ::getxattr(name.c_str(), kAccessList, list.data(), list.size());
        if (read >= 0)
            return list.substr(0, static_cast<size_t>(read));
        if (errno != ERANGE)
            break;
        // The list grew between the two calls: ask again.
    }
    if (!NoList(errno))
        error = LastError();
    return {};
}

// The rights the list's first entry of kind `tag` gives; none when there is no such entry.
mode_t EntryRights(std::string_view list, uint16_t tag)
{
    constexpr size_t kEntry = sizeof(posix_acl_xattr_entry);
    for (size_t at = sizeof(posix_acl_xattr_header); at + kEntry <= list.size(); at += kEntry) {
        posix_acl_xattr_entry entry{};
        std::memcpy(&entry, list.data() + at, kEntry);
        if (le16toh(entry.e_tag) == tag)
            return le16toh(entry.e_perm) & 07;
    }
    return 0;
}

// Only root may give a file away, and anyone may keep a group they belong to; past
// that the new file is the person's own, as any file they create.
void KeepOwner(int fd, const struct stat& existing)
{
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0)
        return;
    [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

// Removes a list the folder's default list gave the new file.
std::error_code RemoveAccessList(int fd)
{
    return ::fremovexattr(fd, kAccessList) == 0 || NoList(errno) ? std::error_code() : LastError();
}

} // namespace

FileRights::FileRights(const fs::path& name, const struct stat& status, std::error_code& error)
    : status_(status), accessList_(ReadAccessList(name, error))
{
}

bool FileRights::KeptByANewFile() const
{
    if (::geteuid() == 0)
        return true;
    if (status_.st_uid != ::geteuid())
        return false;
    if (status_.st_gid == ::getegid())
        return true;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, status_.st_gid) != groups.begin() + count;
}

bool FileRights::Describes(const struct stat& status) const
{
    return status.st_dev == status_.st_dev && status.st_ino == status_.st_ino;
}

mode_t FileRights::ModeWithoutList() const
{
    const mode_t mode = status_.st_mode & 07777;
    if (accessList_.empty())
        return mode;
    // With a list the mode's group bits are its mask, the most any named user or group
    // may have: the owning group itself has only what its own entry and the mask both allow.
    const mode_t group = EntryRights(accessList_, ACL_GROUP_OBJ) & ((mode & S_IRWXG) >> 3);
    return (mode & ~static_cast<mode_t>(S_IRWXG)) | (group << 3);
}

std::error_code FileRights::GiveTo(int fd) const
{
    KeepOwner(fd, status_);
    // After the owner: a change of owner drops the set-id bits. The narrower rights come
    // first, so the file is never more open than the replaced one, whether the list
    // takes or not.
    if (::fchmod(fd, ModeWithoutList()) != 0)
        return LastError();
    // Setting the list sets the mode's group bits to its mask as well.
    if (!accessList_.empty() && ::fsetxattr(fd, kAccessList, accessList_.data(), accessList_.size(), 0) == 0)
        return {};
    return RemoveAccessList(fd);
}

} // namespace platform
