/*
 * Builds the rows of the COM port dialog by matching each listed serial device to the port number
 * the resolver maps to it. Devices and numbers are compared by canonical path, so a link and its
 * target count as one device. A device with no number gets a suggested "[Ports]" line instead.
 * That line uses a number found from the top of the range whose device path is absent, and no
 * number is offered twice in one list.
 */
#include "app/ComPortChoices.h"

#include "app/SystemReasons.h"
#include "clone/ComPortResolver.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// Resolving links lets a by-id link and the device it points to compare equal. When resolution
// fails, for example on a missing path, the result is empty and the path is kept as given.
fs::path Canonical(const std::string& path)
{
    std::error_code ignored;
    fs::path resolved = fs::canonical(path, ignored);
    return resolved.empty() ? fs::path(path) : resolved;
}

// The number each present device is reached by: the lowest, when several reach it.
std::map<fs::path, int> NumbersByDevice(const ComPortResolver& resolver)
{
    std::map<fs::path, int> numbers;
    for (const int port : resolver.Candidates())
        numbers.emplace(Canonical(resolver.DevicePath(port).value_or("")), port);
    return numbers;
}

// A number for a "[Ports]" line that shadows no device: from the top, where the fixed
// formula names devices that hardly ever exist, skipping the ones already suggested.
int FreeNumber(const ComPortResolver& resolver, std::set<int>& suggested)
{
    // A number is free when it maps to no path or to a path that does not exist. The set makes two
    // unmapped devices in one list get different numbers.
    for (int port = ComPortResolver::kLastPort; port >= ComPortResolver::kFirstPort; --port) {
        const auto path = resolver.DevicePath(port);
        std::error_code ignored;
        if (!suggested.contains(port) && (!path || !fs::exists(*path, ignored))) {
            suggested.insert(port);
            return port;
        }
    }
    // When every number is taken, the top number is offered even if it was already suggested.
    return ComPortResolver::kLastPort;
}

} // namespace

std::vector<platform::Prompter::EntryChoice> ComPortChoices(const std::vector<platform::SerialPortLister::Device>& devices,
                                                            const ComPortResolver& resolver, cmcGTex& texts)
{
    if (devices.empty())
        return {{texts.GetLine("GI_AppInd_Opt_ComSel_NoDevice", 0), ""}};
    const std::map<fs::path, int> numbers = NumbersByDevice(resolver);
    std::set<int> suggested;
    std::vector<platform::Prompter::EntryChoice> rows;
    for (const auto& device : devices) {
        const auto number = numbers.find(Canonical(device.path));
        std::string text;
        std::string value;
        if (number != numbers.end()) {
            // An unmapped device keeps an empty value, so only mapped rows carry a number to type.
            value = std::to_string(number->second);
            text = "COM" + value + ": " + device.path;
        } else {
            // The by-id path is preferred because it names the cable, not the order the devices
            // appeared in.
            const std::string stable = device.byIdPath.empty() ? device.path : device.byIdPath;
            const std::string line = "COM" + std::to_string(FreeNumber(resolver, suggested)) + "=" + stable;
            text = SafeFormat(texts.GetLine("GI_AppInd_Opt_ComSel_Unmapped", 0), {device.path, line});
        }
        if (!device.byIdPath.empty())
            text += "  [" + fs::path(device.byIdPath).filename().string() + "]";
        if (!device.accessNote.empty())
            text += "  " + SafeFormat(texts.GetLine("GI_AppInd_Opt_ComSel_NoAccess", 0), {LocalReasons(device.accessNote, texts)});
        rows.push_back({std::move(text), std::move(value)});
    }
    return rows;
}
