#pragma once
#include <cstdio>

namespace platform {

// Writes the stream's buffer to the file and waits until the system has the file's
// data on the disk; false when either step fails. A file that replaces another by
// a rename goes through this first, so a power loss cannot leave it empty.
bool FlushToDisk(std::FILE* file);

} // namespace platform
