/*
 * Pins how a resolver turns a COM number into a device path: an override text, either given or
 * read from an environment variable at each lookup, wins outright, then a "Ports" setting, then a
 * formula over the device folder (COM1-128 to ttyUSB0-127, COM129-256 to ttyACM0-127). The fixture
 * builds each resolver from a temporary folder standing in for the device folder and an in-memory
 * settings store. The same resolution also drives the candidate list, the label and the
 * process-wide current resolver.
 */
#include "clone/ComPortResolver.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::MemorySettingsStore;
using testing_support::TempFolder;

class ComPortResolverTest : public ::testing::Test {
protected:
    // Passing nullopt makes the resolver consult the environment variable; the default argument
    // gives one that ignores it, as the environment test shows.
    ComPortResolver Resolver(std::optional<std::string> overrideText = "")
    {
        return ComPortResolver({overrideText, &settings, devices.Path()});
    }
    std::string Device(const std::string& name) const { return devices.Path(name).string(); }
    // Writes the setting under section "Ports" and key "COMn", which the resolver reads before the
    // formula.
    void Map(int port, const std::string& path) { settings.values[{"Ports", "COM" + std::to_string(port)}] = path; }

    TempFolder devices; // stands in for /dev
    MemorySettingsStore settings;
};

struct PathCase {
    const char* name;
    int port;
    std::optional<std::string> expected; // a device name under the device folder, or an absolute path
};

TEST_F(ComPortResolverTest, MapsEveryNumberByOverrideThenSettingsThenTheUsbFormula)
{
    Map(7, "/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    Map(8, ""); // an empty value maps nothing
    // Entries are comma-separated "number=path" pairs with blanks trimmed, so " 2 = /dev/pts/5"
    // maps COM2. "junk", "COM4=..." and "3=" map nothing. Under an override, numbers it leaves
    // out, such as 1 and 7, resolve to nothing, and neither the settings nor the formula are used.
    const std::string overrideText = " 2 = /dev/pts/5,junk,3=,300=/dev/pts/9,COM4=/dev/pts/4,5=/dev/pts/7";
    // An empty setting falls through to the formula, so COM8 still becomes ttyUSB7. Numbers 0 and
    // 257 lie outside both formula ranges.
    const std::vector<PathCase> settingsAndFormula = {
        {"first USB cable", 1, "ttyUSB0"},
        {"settings map", 7, "/dev/serial/by-id/usb-FTDI_A1-if00-port0"},
        {"empty setting", 8, "ttyUSB7"},
        {"last USB cable", 128, "ttyUSB127"},
        {"first ACM modem", 129, "ttyACM0"},
        {"last ACM modem", 256, "ttyACM127"},
        {"below the range", 0, std::nullopt},
        {"above the range", 257, std::nullopt},
    };
    const std::vector<PathCase> overridden = {
        {"override entry", 2, "/dev/pts/5"},
        {"override with blanks trimmed", 5, "/dev/pts/7"},
        {"empty override entry", 3, std::nullopt},
        {"malformed number", 4, std::nullopt},
        {"settings ignored under an override", 7, std::nullopt},
        {"formula ignored under an override", 1, std::nullopt},
    };
    // Relative expected names are joined to the device folder; absolute ones are compared
    // unchanged.
    const auto check = [this](const ComPortResolver& resolver, const std::vector<PathCase>& cases) {
        for (const PathCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::optional<std::string> expected = c.expected;
            if (expected && expected->front() != '/')
                expected = Device(*expected);
            EXPECT_EQ(resolver.DevicePath(c.port), expected);
        }
    };
    check(Resolver(), settingsAndFormula);
    check(Resolver(overrideText), overridden);
}

TEST_F(ComPortResolverTest, ReadsTheEnvironmentAtEveryLookupUnlessGivenAnOverride)
{
    const char* saved = std::getenv(ComPortResolver::kEnvironmentName);
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    // Both resolvers are built before the variable is set, yet fromEnvironment sees the new value,
    // so the variable is read at each lookup.
    const ComPortResolver fromEnvironment = Resolver(std::nullopt);
    const ComPortResolver withoutOverride = Resolver("");

    ::setenv(ComPortResolver::kEnvironmentName, "1=/dev/pts/3", 1);
    EXPECT_EQ(fromEnvironment.DevicePath(1), "/dev/pts/3");
    EXPECT_EQ(fromEnvironment.DevicePath(2), std::nullopt);
    EXPECT_EQ(withoutOverride.DevicePath(1), Device("ttyUSB0"));
    ::setenv(ComPortResolver::kEnvironmentName, "", 1); // set but empty: no override
    EXPECT_EQ(fromEnvironment.DevicePath(1), Device("ttyUSB0"));

    // Puts the variable back as it was, set or unset, so later tests see the same environment.
    if (previous)
        ::setenv(ComPortResolver::kEnvironmentName, previous->c_str(), 1);
    else
        ::unsetenv(ComPortResolver::kEnvironmentName);
}

TEST_F(ComPortResolverTest, CandidatesAreTheNumbersWhoseDeviceExists)
{
    for (const char* name : {"ttyUSB0", "ttyUSB2", "ttyACM1", "ttyS0", "by-id-cable"})
        devices.Write(name, "");
    Map(200, Device("by-id-cable"));
    // Only numbers whose device file exists count: COM1 is ttyUSB0, COM130 is ttyACM1 and COM200
    // is the mapped file. ttyS0 fits no formula number, and COM3's setting points at a file that
    // was never written.
    Map(3, Device("unplugged")); // shadows ttyUSB2, which is then not reachable as COM3
    EXPECT_EQ(Resolver().Candidates(), (std::vector<int>{1, 130, 200}));
    EXPECT_EQ(Resolver("1=" + Device("ttyS0") + ",2=" + Device("missing")).Candidates(), (std::vector<int>{1}));
}

TEST_F(ComPortResolverTest, LabelNamesTheDeviceBesideTheNumber)
{
    // The label names the resolved path whether or not a file exists there, and is plain "COMn"
    // when nothing resolves.
    EXPECT_EQ(Resolver().Label(3), "COM3 (" + Device("ttyUSB2") + ")");
    EXPECT_EQ(Resolver("1=/dev/pts/3").Label(2), "COM2");
    EXPECT_EQ(Resolver().Label(300), "COM300");
}

TEST_F(ComPortResolverTest, TheInstalledResolverIsTheCurrentOneAndTheDefaultOtherwise)
{
    ComPortResolver resolver = Resolver("4=/dev/pts/8");
    {
        // The resolver is current only while `installed` lives. Afterwards, Current returns the
        // default object itself, compared by address.
        const PortResolverService::Scoped installed(resolver);
        EXPECT_EQ(PortResolverService::Current().DevicePath(4), "/dev/pts/8");
    }
    EXPECT_EQ(&PortResolverService::Current(), &DefaultPortResolver());
}

} // namespace
