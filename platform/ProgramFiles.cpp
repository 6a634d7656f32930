#include "platform/ProgramFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The system has no error number for a link refused by the rule above.
class LinkCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "link owner"; }
    std::string message(int) const override
    {
        return "a symbolic link and the file it names belong to different users";
    }
};

std::error_code LastError() { return {errno, std::generic_category()}; }

// The owner of what `path` names itself (a link, not what it names); for a path not made
// yet the owner of its folder, who would own what the program makes there.
std::optional<uid_t> OwnerAt(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0)
        return status.st_uid;
    if (errno == ENOENT && ::stat(FolderOf(path).c_str(), &status) == 0)
        return status.st_uid;
    return std::nullopt;
}

} // namespace

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

std::error_code LinkToAnotherUsersFile()
{
    static const LinkCategory category;
    return {1, category};
}

namespace {

constexpr int kMaxLinks = 40; // as the system's own limit

fs::path Follow(fs::path path, LinkRule rule, int& hops, std::error_code& error);

// `path` through the folders its folder's links name, each link followed by the rule.
fs::path ThroughOwnFolders(const fs::path& path, int& hops, std::error_code& error)
{
    if (!path.has_parent_path() || path.parent_path() == path)
        return path;
    fs::path folder;
    for (const fs::path& part : path.parent_path()) {
        folder = Follow(folder / part, LinkRule::SameOwner, hops, error);
        if (error)
            return {};
    }
    return folder / path.filename();
}

// Follows the links at `path`, counting them in `hops` against the system's limit.
fs::path Follow(fs::path path, LinkRule rule, int& hops, std::error_code& error)
{
    std::optional<uid_t> linksOwner; // of every link so far at this path
    for (; hops <= kMaxLinks; ++hops) {
        if (rule == LinkRule::SameOwner)
            path = ThroughOwnFolders(path, hops, error);
        if (error)
            return {};
        if (linksOwner && OwnerAt(path) != linksOwner) {
            error = LinkToAnotherUsersFile();
            return {};
        }
        std::error_code absent; // a path that does not exist yet is its own target
        if (!fs::is_symlink(path, absent))
            return path;
        linksOwner = OwnerAt(path);
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return {};
        path = path.parent_path() / next; // a relative link is relative to its folder
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

} // namespace

fs::path FollowLinks(const fs::path& path, LinkRule rule, std::error_code& error)
{
    int hops = 0;
    return Follow(path, rule, hops, error);
}

void GiveToFolderOwner(int made, const struct stat& folder)
{
    if (::geteuid() == 0 && folder.st_uid != 0)
        [[maybe_unused]] const int given = ::fchown(made, folder.st_uid, folder.st_gid);
}

void MakeOwnFolders(const fs::path& folder, std::error_code& error)
{
    fs::path normal = folder.lexically_normal();
    if (!normal.empty() && normal.filename().empty())
        normal = normal.parent_path(); // "a/b/" is "a/b"
    std::error_code absent;
    if (normal.empty() || fs::is_directory(normal, absent))
        return;
    const fs::path above = FolderOf(normal);
    MakeOwnFolders(above, error);
    struct stat aboveStatus {};
    if (error || ::stat(above.c_str(), &aboveStatus) != 0 || ::mkdir(normal.c_str(), 0777) != 0) {
        if (!error && errno != EEXIST) // made meanwhile by someone else: theirs, as it is
            error = LastError();
        return;
    }
    const int made = ::open(normal.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made < 0)
        return; // made all the same; only its owner stays root's
    GiveToFolderOwner(made, aboveStatus);
    ::close(made);
}

} // namespace platform
