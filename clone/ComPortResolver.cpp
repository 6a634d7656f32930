/*
 * Turns a COM number into a device path by trying the override text, then the settings' Ports map,
 * then a fixed USB formula, and builds labels and the list of existing ports from that lookup.
 * Every lookup goes through DevicePath, so Label and Candidates agree with it, and the environment
 * override is read afresh each time.
 */
#include "clone/ComPortResolver.h"

#include "clone/DecimalText.h"
#include "foundation/StringUtils.h"
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <system_error>

namespace {

constexpr int kFormulaPorts = 128; // per device family

// The path that `overrideText` gives `port`, if it names the port; entries that are not
// "<number>=<path>" are passed over.
std::optional<std::string> OverridePath(const std::string& overrideText, int port)
{
    // Walks the entries by index until GetToken runs out; the first entry naming the port with a
    // non-empty path wins, so a blank path lets a later duplicate answer.
    for (int i = 0;; ++i) {
        const auto entry = GetToken(overrideText, ',', i);
        if (!entry)
            return std::nullopt;
        const auto equals = entry->find('=');
        if (equals == std::string::npos || ParseDecimal(entry->substr(0, equals)) != port)
            continue;
        std::string path = entry->substr(equals + 1);
        TrimBlanks(path);
        if (!path.empty())
            return path;
    }
}

std::string FormulaDevice(int port)
{
    // Example: port 1 gives ttyUSB0, port 128 gives ttyUSB127, port 129 gives ttyACM0 (129 - 1 -
    // 128).
    const bool usb = port <= kFormulaPorts;
    return (usb ? "ttyUSB" : "ttyACM") + std::to_string(usb ? port - 1 : port - 1 - kFormulaPorts);
}

} // namespace

ComPortResolver::ComPortResolver() = default;

ComPortResolver::ComPortResolver(Sources sources) : sources_(std::move(sources)) {}

std::optional<std::string> ComPortResolver::OverrideText() const
{
    // A given text, even an empty one, hides the environment variable.
    if (sources_.overrideText)
        return sources_.overrideText->empty() ? std::nullopt : sources_.overrideText;
    const char* text = std::getenv(kEnvironmentName);
    return text && *text ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<std::string> ComPortResolver::DevicePath(int port) const
{
    if (!InRange(port, kFirstPort, kLastPort))
        return std::nullopt;
    // An override is the whole map, so its nullopt is final and the settings are never read.
    if (const auto overrideText = OverrideText())
        return OverridePath(*overrideText, port);
    if (sources_.settings) {
        const auto path = sources_.settings->ReadString(kSettingsSection, "COM" + std::to_string(port));
        if (path && !path->empty())
            return path;
    }
    return (sources_.deviceFolder / FormulaDevice(port)).string();
}

std::string ComPortResolver::Label(int port) const
{
    const auto path = DevicePath(port);
    return "COM" + std::to_string(port) + (path ? " (" + *path + ")" : "");
}

std::vector<int> ComPortResolver::Candidates() const
{
    std::vector<int> ports;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        // The error_code form keeps an unreadable path from throwing; such a port counts as
        // absent.
        std::error_code ignored;
        if (const auto path = DevicePath(port); path && std::filesystem::exists(*path, ignored))
            ports.push_back(port);
    }
    return ports;
}

ComPortResolver& DefaultPortResolver()
{
    static ComPortResolver resolver;
    return resolver;
}
