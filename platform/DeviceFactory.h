#pragma once
#include "platform/SerialDevice.h"
#include "platform/StreamSocket.h"

#include <memory>

namespace platform {

// Makes the operating system's serial devices and sockets for the clone transports.
class DeviceFactory {
public:
    virtual ~DeviceFactory() = default;
    virtual std::unique_ptr<SerialDevice> NewSerialDevice() = 0;
    virtual std::unique_ptr<StreamSocket> NewStreamSocket() = 0;
};

// The factory every transport uses: the POSIX one unless another is installed.
// Passing nullptr restores the POSIX one. Both are defined with the POSIX devices in
// platform/qt, so a program that uses the transports links r5520_platform_qt.
DeviceFactory& CurrentDevices();
void SetDevices(DeviceFactory* devices);

} // namespace platform
