#pragma once
#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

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

// While alive, watches a named pipe for a writer, which would wait for a reader for good:
// it then reads away whatever comes, so a test of code that opens the pipe fails instead
// of hanging. Rescued() tells whether some writer came. Anything but a pipe is left alone.
class PipeRescue {
public:
    explicit PipeRescue(std::filesystem::path pipe);
    ~PipeRescue();
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;
    bool Rescued() const { return rescued_; }

private:
    void Watch();

    std::filesystem::path pipe_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

} // namespace testing_support
