#include "tests/support/NotRegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

// The null device's numbers, on a node of the test's own.
const dev_t kNullDevice = ::makedev(1, 3);

bool MakeDeviceLink(const std::string& path)
{
    const std::string device = path + ".device";
    return ::mknod(device.c_str(), S_IFCHR | 0600, kNullDevice) == 0 && ::symlink(device.c_str(), path.c_str()) == 0;
}

bool IsDeviceLink(const std::string& path)
{
    struct stat status {};
    return fs::is_symlink(path) && ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == kNullDevice;
}

} // namespace

const NotRegularFile kNotRegularFiles[3] = {
    {"Pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
     [](const std::string& path) { return fs::is_fifo(path); }},
    {"DeviceLink", MakeDeviceLink, IsDeviceLink},
    {"Folder", [](const std::string& path) { return fs::create_directory(path); },
     [](const std::string& path) { return fs::is_directory(path) && fs::is_empty(path); }},
};

void PrintTo(const NotRegularFile& kind, std::ostream* out) { *out << kind.name; }

PipeRescue::PipeRescue(std::filesystem::path pipe) : pipe_(std::move(pipe)), thread_([this] { Watch(); }) {}

PipeRescue::~PipeRescue()
{
    stop_ = true;
    thread_.join();
}

void PipeRescue::Watch()
{
    using namespace std::chrono_literals;
    // A writer that waits in its open already counts as one: a reader that does not
    // wait then reads "nothing yet" rather than the end of the file.
    if (!fs::is_fifo(pipe_))
        return; // only a pipe makes its writer wait
    char buffer[4096];
    while (!stop_) {
        std::this_thread::sleep_for(20ms);
        const int fd = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            continue;
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got != 0)
            rescued_ = true;
        while (got != 0 && (got > 0 || errno == EAGAIN) && !stop_) {
            if (got < 0)
                std::this_thread::sleep_for(5ms);
            got = ::read(fd, buffer, sizeof buffer);
        }
        ::close(fd);
    }
}

} // namespace testing_support
