/*
 * Hands out a new POSIX serial device or stream socket, each owned by the caller alone and closed
 * until opened or connected.
 */
#include "platform/posix/PosixDeviceFactory.h"

#include "platform/posix/PosixSerialDevice.h"
#include "platform/posix/PosixStreamSocket.h"

namespace platform {

std::unique_ptr<SerialDevice> PosixDeviceFactory::NewSerialDevice() { return std::make_unique<PosixSerialDevice>(); }

std::unique_ptr<StreamSocket> PosixDeviceFactory::NewStreamSocket() { return std::make_unique<PosixStreamSocket>(); }

} // namespace platform
