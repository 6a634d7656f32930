/*
 * Classifies a path by what its status reports, so a folder, a device, a pipe or a socket is
 * refused before it is opened. NotARegularFile gives a reason where the system has no error
 * number; CheckFileTarget keeps only the wrong-kind reasons of CheckRegularFile.
 */
#include "platform/RegularFile.h"

#include <string>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The system has no error number for "not a regular file"; this category gives it one.
class FileKindCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int) const override { return "Not a regular file (a device, a pipe or a socket)"; }
};

} // namespace

std::error_code NotARegularFile()
{
    static const FileKindCategory category;
    return {1, category};
}

std::error_code CheckRegularFile(const fs::path& name)
{
    std::error_code reason;
    // fs::status follows links, so a link to a regular file passes; a missing name sets `reason`.
    const fs::file_status status = fs::status(name, reason);
    if (reason)
        return reason;
    if (fs::is_directory(status))
        return std::make_error_code(std::errc::is_a_directory);
    if (!fs::is_regular_file(status))
        return NotARegularFile();
    return {};
}

std::error_code CheckFileTarget(const fs::path& name)
{
    const std::error_code reason = CheckRegularFile(name);
    // A missing name or any other status error is dropped here and left for the write to report.
    if (reason == NotARegularFile() || reason == std::errc::is_a_directory)
        return reason;
    return {};
}

} // namespace platform
