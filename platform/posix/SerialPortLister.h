#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The serial devices present, found by their names alone: a device is never opened to
// be listed, since opening raises DTR on most USB adapters and may wake or reset what
// hangs on the cable.
//
// Lists the USB serial devices (ttyUSB*, ttyACM*) of the device folder, and every device
// the by-id folder links to (which reaches drivers with other names, ttyCH341USB0 say),
// each once, the USB ones first in number order.
class SerialPortLister {
public:
    struct Device {
        std::string path;     // the device itself: /dev/ttyUSB0
        std::string byIdPath; // its stable name, the cable's: /dev/serial/by-id/usb-...; empty when none
        // Empty when this user may read and write the device; else why not, naming the
        // group that grants access.
        std::string accessNote;
    };
    struct Sources {
        std::filesystem::path deviceFolder = "/dev";
        std::filesystem::path byIdFolder = "/dev/serial/by-id";
        // Whether this user may read and write the device; null: access(R_OK | W_OK).
        std::function<bool(const std::string& path)> mayUse;
    };

    SerialPortLister();
    explicit SerialPortLister(Sources sources);

    std::vector<Device> List() const;

private:
    bool MayUse(const std::string& path) const;

    Sources sources_;
};

} // namespace platform
