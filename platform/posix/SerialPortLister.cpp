#include "platform/posix/SerialPortLister.h"

#include "platform/posix/PosixSerialDevice.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <tuple>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsbPrefixes[] = {"ttyUSB", "ttyACM"};

// Where a device sorts: the USB kinds first, in number order (ttyUSB2 before ttyUSB10),
// then the others by name.
std::tuple<int, int, std::string> SortKey(const fs::path& path)
{
    const std::string name = path.filename().string();
    for (int kind = 0; kind < static_cast<int>(std::size(kUsbPrefixes)); ++kind) {
        const std::string_view prefix = kUsbPrefixes[kind];
        if (name.starts_with(prefix)) {
            int number = 0;
            const char* digits = name.data() + prefix.size();
            const auto [end, error] = std::from_chars(digits, name.data() + name.size(), number);
            if (error == std::errc{} && end == name.data() + name.size())
                return {kind, number, name};
        }
    }
    return {static_cast<int>(std::size(kUsbPrefixes)), 0, name};
}

fs::path Canonical(const fs::path& path)
{
    std::error_code ignored;
    fs::path resolved = fs::canonical(path, ignored);
    return resolved.empty() ? path : resolved;
}

} // namespace

SerialPortLister::SerialPortLister() = default;

SerialPortLister::SerialPortLister(Sources sources) : sources_(std::move(sources)) {}

bool SerialPortLister::MayUse(const std::string& path) const
{
    return sources_.mayUse ? sources_.mayUse(path) : ::access(path.c_str(), R_OK | W_OK) == 0;
}

std::vector<SerialPortLister::Device> SerialPortLister::List() const
{
    // Keyed by the device's canonical path, so a device and its by-id link meet.
    std::map<fs::path, Device> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sources_.deviceFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (std::ranges::any_of(kUsbPrefixes, [&](std::string_view prefix) { return name.starts_with(prefix); }))
            found[Canonical(entry.path())].path = entry.path().string();
    }
    for (const auto& entry : fs::directory_iterator(sources_.byIdFolder, error)) {
        const fs::path device = Canonical(entry.path());
        std::error_code gone;
        if (!fs::exists(device, gone))
            continue; // a link left behind by a cable just pulled
        Device& listed = found[device];
        if (listed.path.empty())
            listed.path = device.string();
        // Of several links to one device the first by name, so the list stays the same.
        if (listed.byIdPath.empty() || entry.path().string() < listed.byIdPath)
            listed.byIdPath = entry.path().string();
    }
    std::vector<Device> devices;
    for (auto& [canonical, device] : found) {
        if (!MayUse(device.path))
            device.accessNote = PosixSerialDevice::PermissionText(device.path);
        devices.push_back(std::move(device));
    }
    std::ranges::sort(devices, {}, [](const Device& device) { return SortKey(device.path); });
    return devices;
}

} // namespace platform
