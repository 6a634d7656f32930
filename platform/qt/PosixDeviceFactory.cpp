/*
 * Hands out serial devices and stream sockets through one process-wide factory that starts as the
 * POSIX one; SetDevices swaps in another, and a null pointer restores the POSIX default.
 */
#include "platform/qt/PosixDeviceFactory.h"

#include "platform/qt/PosixSerialDevice.h"
#include "platform/qt/PosixStreamSocket.h"

namespace platform {
namespace {

PosixDeviceFactory gPosixDevices;
DeviceFactory* gCurrentDevices = &gPosixDevices;

} // namespace

std::unique_ptr<SerialDevice> PosixDeviceFactory::NewSerialDevice() { return std::make_unique<PosixSerialDevice>(); }

std::unique_ptr<StreamSocket> PosixDeviceFactory::NewStreamSocket() { return std::make_unique<PosixStreamSocket>(); }

DeviceFactory& CurrentDevices() { return *gCurrentDevices; }
void SetDevices(DeviceFactory* devices) { gCurrentDevices = devices ? devices : &gPosixDevices; }

} // namespace platform
