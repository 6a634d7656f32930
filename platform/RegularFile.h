#pragma once
#include <filesystem>
#include <system_error>

namespace platform {

// Whether a file a person pointed at may be opened for reading: empty when it is a
// regular file (a link to one counts), else the reason. Asked before opening, because
// opening a named pipe waits for a writer that may never come, and a device such as
// /dev/zero never ends: neither must hang the program.
std::error_code CheckRegularFile(const std::filesystem::path& name);

// The reason given for a folder, a device, a pipe or a socket.
std::error_code NotARegularFile();

// Whether a file written as a whole may be put at `name`: empty when nothing is there yet
// or a regular file is (a link to one counts), else the reason (a folder, a device, a
// pipe, a socket). Any other trouble with the name is left to the write, which names it.
// Asked before a job that takes a while to lay out, so it is refused before any work.
std::error_code CheckFileTarget(const std::filesystem::path& name);

} // namespace platform
