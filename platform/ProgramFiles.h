#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {

// The files the program writes on its own, at paths no person chose in a dialog: the
// settings file, the lock file and their folders. Root started with a user's environment
// (sudo -E) writes them in the user's folders, so two rules apply to them.

// How far symbolic links are followed. A save of a document a person chose through a
// link replaces the file the link names and keeps the link (Any). A file the program
// writes on its own is reached through links only when every link and the file it
// finally names belong to one user (for a file not made yet: the folder it would be made
// in), as the kernel follows links in sticky folders (SameOwner); links among the folders
// on the way are held to the same rule.
enum class LinkRule { Any, SameOwner };

// The file `path` finally names. Sets `error` for a link that cannot be read, a chain too
// long to follow, or LinkToAnotherUsersFile(): then the link and its target are left alone.
std::filesystem::path FollowLinks(const std::filesystem::path& path, LinkRule rule, std::error_code& error);

// The folder `path` is in: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// The reason given for a link that is not followed.
std::error_code LinkToAnotherUsersFile();

// What the program makes in a folder of another user belongs to that folder's owner (and
// group): only root can make it so, and only root makes files in another user's folder.
// `made` is the new file or folder, `folder` the status of the folder it was made in.
void GiveToFolderOwner(int made, const struct stat& folder);

// Makes the missing folders of `folder`, each given to the owner of the folder it is made
// in. Sets `error` when one cannot be made.
void MakeOwnFolders(const std::filesystem::path& folder, std::error_code& error);

} // namespace platform
