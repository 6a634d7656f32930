#pragma once
#include "platform/DeviceFactory.h"

namespace platform {

// The operating system's own devices: termios serial devices and BSD sockets.
class PosixDeviceFactory final : public DeviceFactory {
public:
    std::unique_ptr<SerialDevice> NewSerialDevice() override;
    std::unique_ptr<StreamSocket> NewStreamSocket() override;
};

} // namespace platform
