#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

// What became of a file replaced as a whole.
struct ReplaceResult {
    enum class Stage {
        Done,  // the file holds the new text
        Open,  // nothing written: the target or a file beside it could not be made
        Write, // writing or renaming failed; the target is as it was
    };
    Stage stage = Stage::Done;
    std::error_code reason; // the system's reason when not Done

    explicit operator bool() const { return stage == Stage::Done; }
};

// Writes a complete new file beside the target, puts it on the disk and renames it over
// the target: readers, and the user after a failure or a power loss, see either the
// whole previous file or the whole new one. A save through a symbolic link replaces the
// file it names and keeps the link; the replaced file keeps its owner, group, access
// rights and access list (where the list cannot be kept, no right is wider than it
// was). Where a new file could not keep the owner and group (the person is not root, and
// the file is another user's shared with them, or in a group they are not in), the file
// is written over in place instead: the new text goes whole onto the disk in a private
// file beside it first, and the old text goes back when writing over fails; a file the
// person may write but not read is then refused at Stage::Open. A save never takes a file
// from its owner. A target the person may not write, one without its owner's write bit (for
// root too), or one that is no regular file is refused at Stage::Open and left as it was.
// The new text has no name in the folder until it is whole where the file system allows
// it; elsewhere it is written under a hidden name marked with the program's name. The
// next save of the same target removes such a file that a killed save left behind,
// whatever its rights, and nothing else: no file of another name, another form or
// another user, none with a second link, and none whose lock a running save holds. Where
// the file system has no locks (some network file systems), nothing is removed. Its name
// fits the system's limit whatever the target's length.
//
// A path the program chose on its own (the settings file) is reached through symbolic
// links only by the rule of LinkRule::SameOwner, and a new file made in another user's
// folder is given to that folder's owner (see ProgramFiles.h).
enum class PathFrom { Person, Program };
ReplaceResult ReplaceFile(const std::filesystem::path& name, std::string_view text, PathFrom from = PathFrom::Person);

} // namespace platform
