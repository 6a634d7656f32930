// The serial devices present, found by name in a device folder and a by-id folder.
#include "platform/posix/SerialPortLister.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SerialPortLister;

// A device folder with ttyUSB0, ttyUSB10, ttyACM1 and a few other files, and a by-id
// folder with links to ttyUSB0 and ttyACM1, and one to a device of another driver kept
// elsewhere.
class SerialPortListerTest : public testing::Test {
protected:
    SerialPortListerTest()
    {
        // Every path lives inside the temporary folder, so nothing real under /dev is read.
        for (const char* sub : {"dev", "other"})
            fs::create_directories(folder.Path(sub));
        // ttyS0 and null are created too, but the listing test expects neither of them.
        for (const char* name : {"ttyUSB0", "ttyUSB10", "ttyACM1", "ttyS0", "null"})
            folder.Write("dev/" + std::string(name), "");
        folder.Write("other/ttyCH341USB0", "");
        fs::create_directories(ById());
        // Link targets are relative to serial/by-id, so "../../dev" climbs to the temporary
        // folder's root and then into dev.
        fs::create_symlink("../../dev/ttyUSB0", ById() / "usb-FTDI_FT232R_A1B2-if00-port0");
        fs::create_symlink("../../dev/ttyACM1", ById() / "usb-Maker_Radio_Cable_42-if00");
        // This device lies outside the device folder and is reachable only through its by-id link.
        fs::create_symlink("../../other/ttyCH341USB0", ById() / "usb-1a86_USB_Serial-if00-port0");
        // ttyUSB7 is never created, so this link dangles and must not produce a device.
        fs::create_symlink("../../dev/ttyUSB7", ById() / "usb-Gone_Cable-if00-port0"); // left behind
    }

    fs::path Dev() const { return folder.Path("dev"); }
    fs::path ById() const { return folder.Path("serial/by-id"); }

    // mayUse is the access probe the lister calls with each device path.
    SerialPortLister Lister(std::function<bool(const std::string&)> mayUse)
    {
        return SerialPortLister({.deviceFolder = Dev(), .byIdFolder = ById(), .mayUse = std::move(mayUse)});
    }

    testing_support::TempFolder folder;
};

// ttyUSB0 comes before ttyUSB10 by number, not by text. ttyACM1 follows, and the device found only
// through by-id comes last.
TEST_F(SerialPortListerTest, ListsTheUsbDevicesInNumberOrderThenTheOthersWithTheirStableNames)
{
    std::vector<std::string> probed;
    const auto devices = Lister([&](const std::string& path) {
        probed.push_back(path);
        return true;
    }).List();
    const struct Expected {
        fs::path path;
        std::string byId;
    } expected[] = {
        {Dev() / "ttyUSB0", "usb-FTDI_FT232R_A1B2-if00-port0"},
        {Dev() / "ttyUSB10", ""},
        {Dev() / "ttyACM1", "usb-Maker_Radio_Cable_42-if00"},
        {fs::canonical(folder.Path("other/ttyCH341USB0")), "usb-1a86_USB_Serial-if00-port0"},
    };
    ASSERT_EQ(devices.size(), std::size(expected));
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(devices[i].path);
        // Both sides are made canonical, so two spellings of the same file compare equal.
        EXPECT_EQ(fs::canonical(devices[i].path), fs::canonical(expected[i].path));
        EXPECT_EQ(devices[i].byIdPath.empty() ? "" : fs::path(devices[i].byIdPath).filename().string(),
                  expected[i].byId);
        EXPECT_EQ(devices[i].accessNote, "");
    }
    // The probe runs once for each listed device.
    EXPECT_EQ(probed.size(), devices.size()); // each probed once, none opened
}

TEST_F(SerialPortListerTest, ADeviceThisUserMayNotUseCarriesWhyAndTheGroupThatGrantsAccess)
{
    // Group read and write, as serial devices are handed out.
    fs::permissions(Dev() / "ttyACM1", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::group_write);
    // The refused device is still listed, with a note. ttyACM1 sits at index 2 in the usual order.
    const auto devices = Lister([](const std::string& path) { return !path.ends_with("ttyACM1"); }).List();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].accessNote, "");
    const std::string& note = devices[2].accessNote;
    EXPECT_TRUE(note.starts_with("permission denied")) << note;
    EXPECT_NE(note.find("grants access"), std::string::npos) << note;
}

TEST_F(SerialPortListerTest, MissingFoldersListNothing)
{
    // With a missing device folder the result is empty, and the null probe is never needed.
    const SerialPortLister lister(
        {.deviceFolder = folder.Path("none"), .byIdFolder = folder.Path("none/by-id"), .mayUse = nullptr});
    EXPECT_TRUE(lister.List().empty());
}

} // namespace
