#pragma once
#include "platform/Installed.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform { class SettingsStore; }

// Maps the COM port numbers of the settings and dialogs (1 to 256) to device paths.
// One rule, in this order:
//  1. The override: "1=/dev/pts/5,2=/dev/pts/7" (from the environment variable
//     R5520_COM_PORTS unless given). When present, it is the whole map: numbers it does
//     not name map to no device. Tests and the simulated radio use it.
//  2. The settings: section "Ports", value "COM<n>" = any path, e.g.
//     COM7=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0.
//  3. The USB serial cables, which need no configuration: COM1 to COM128 are
//     <devices>/ttyUSB0 to ttyUSB127, COM129 to COM256 are <devices>/ttyACM0 to ttyACM127.
//     A fixed formula rather than a count of what is plugged in, so a number keeps
//     naming the same device while other cables come and go.
class ComPortResolver {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 256;
    static constexpr const char* kEnvironmentName = "R5520_COM_PORTS";
    static constexpr const char* kSettingsSection = "Ports";

    struct Sources {
        // The override's text; unset: the environment variable's, read at every lookup.
        // An empty text is no override.
        std::optional<std::string> overrideText;
        // Where the "Ports" section is read; null: no settings map.
        platform::SettingsStore* settings = nullptr;
        // Where the USB serial devices of the fixed formula live.
        std::filesystem::path deviceFolder = "/dev";
    };

    ComPortResolver();
    explicit ComPortResolver(Sources sources);

    // The device of COM `port`; nullopt when the rule maps the number to none.
    std::optional<std::string> DevicePath(int port) const;
    // How messages and dialogs name a port: "COM3 (/dev/ttyUSB2)", or "COM3" without a device.
    std::string Label(int port) const;
    // The numbers whose device exists, ascending: what a port search tries.
    std::vector<int> Candidates() const;

private:
    std::optional<std::string> OverrideText() const;

    Sources sources_;
};

// The resolver without configuration: the environment's override and the USB devices
// (no settings map).
ComPortResolver& DefaultPortResolver();

// The resolver the serial line and the device labels use. The program installs one that
// also reads the settings' "Ports" map; tests install their own port maps.
using PortResolverService = platform::Installed<ComPortResolver, ComPortResolver, &DefaultPortResolver>;
