/*
 * The fake serial device records each call in the shared State, so a test holding the same State
 * sees it. Every call but Open answers by whether the device is open.
 */
#include "tests/support/FakeSerialDevice.h"

namespace testing_support {

bool FakeSerialDevice::Open(const std::string& path)
{
    state_->path = path;
    state_->open = true;
    return true;
}

bool FakeSerialDevice::Configure(const platform::LineSettings& line)
{
    state_->line = line;
    return state_->open;
}

bool FakeSerialDevice::SetControlLines(bool dtr, bool rts)
{
    state_->dtr = dtr;
    state_->rts = rts;
    return state_->open;
}

int FakeSerialDevice::Write(const uint8_t* bytes, int n)
{
    // A closed device records nothing and reports failure.
    if (!state_->open)
        return kFailed;
    state_->writes.emplace_back(bytes, bytes + n);
    return n;
}

std::unique_ptr<platform::SerialDevice> FakeDevices::NewSerialDevice()
{
    // Every device this factory makes shares the one `serial` State.
    return std::make_unique<FakeSerialDevice>(serial);
}

} // namespace testing_support
