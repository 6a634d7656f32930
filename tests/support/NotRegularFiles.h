#pragma once
#include <ostream>
#include <string>

namespace testing_support {

// Something other than a regular file, standing where a file the program reads and
// writes belongs: a named pipe, a link to a device node, a folder.
struct NotRegularFile {
    const char* name; // for the test's name
    // Makes it at `path`; false when this system does not allow it (a device node
    // needs root). A device is made beside `path`, never the system's own.
    bool (*make)(const std::string& path);
    // Still there as it was made, and nothing written into it.
    bool (*unchanged)(const std::string& path);
};

extern const NotRegularFile kNotRegularFiles[3];

void PrintTo(const NotRegularFile& kind, std::ostream* out);

} // namespace testing_support
