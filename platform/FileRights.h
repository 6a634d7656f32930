#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

// Who may do what with an existing file: its owner, group, access rights and access
// list, given whole to the file that replaces it.
class FileRights {
public:
    // The rights of the file `name`, whose status is `status`. Sets `error` when its
    // access list cannot be read: the rights would then be unknown.
    FileRights(const std::filesystem::path& name, const struct stat& status, std::error_code& error);

    // Gives them to the open file `fd` as far as the person may: only root may give a file
    // away. No right is ever wider than on the replaced file: where the access list
    // cannot be kept, the owning group gets no more than the list gave it, and the users
    // and groups it named nothing.
    std::error_code GiveTo(int fd) const;

    // Whether a new file of this user's can keep the owner and group: root's can; another
    // user's only when the file is theirs and its group one they belong to.
    bool KeptByANewFile() const;

    // Whether `status` is the status of the same file.
    bool Describes(const struct stat& status) const;

private:
    // The rights without the access list.
    mode_t ModeWithoutList() const;

    struct stat status_;
    std::string accessList_; // as the system keeps it; empty when the file has none
};

} // namespace platform
