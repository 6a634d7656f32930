#pragma once
#include "platform/Installed.h"
#include "platform/SerialDevice.h"
#include "platform/StreamSocket.h"

#include <memory>

namespace platform {

// Makes the operating system's serial devices and sockets for the clone lines.
class DeviceFactory {
public:
    virtual ~DeviceFactory() = default;
    virtual std::unique_ptr<SerialDevice> NewSerialDevice() = 0;
    virtual std::unique_ptr<StreamSocket> NewStreamSocket() = 0;
};

// The factory every clone line uses. No fallback: the program installs the POSIX one
// (platform/posix) and tests install theirs, so the clone code itself links no devices.
using DeviceService = Installed<DeviceFactory>;

} // namespace platform
