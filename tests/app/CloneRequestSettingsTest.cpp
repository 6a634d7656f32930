// What the clone requests take from the settings.
#include "app/CloneRequestSettings.h"

#include "tests/support/ScopedEnviron.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedEnviron;

TEST(CloneRequestSettings, ASerialLineAtTheSpeedOfTheFastSwitch)
{
    ScopedEnviron settings;
    // UseNetwork 0 with an address and TCP port also set: the link must still come out serial.
    settings->UseNetwork = 0;
    settings->ComPort = 5;
    settings->NetAddress = "192.168.1.5";
    settings->NetPort = 50000;
    settings->ClonePassword = "secret";
    // Both values of the speed switch: 1 gives 38400 baud and 0 gives 9600, each with no parity, 8
    // data bits and 1 stop bit.
    for (const int high : {0, 1}) {
        settings->ComSpeedHigh = high;
        const CloneSettings clone = CloneSettingsOf(*settings);
        EXPECT_FALSE(clone.link.network);
        EXPECT_EQ(clone.link.comPort, 5);
        EXPECT_EQ(clone.link.lineSettings, high ? "38400,N,8,1" : "9600,N,8,1");
        EXPECT_EQ(clone.password, "secret");
    }
}

TEST(CloneRequestSettings, ANetworkLineToTheAddressAndPort)
{
    ScopedEnviron settings;
    settings->UseNetwork = 1;
    // ComPort is set as well, but with UseNetwork 1 only the address and TCP port are checked.
    settings->ComPort = 5;
    settings->NetAddress = "192.168.1.5";
    settings->NetPort = 50000;
    // An empty clone password stays empty in the result.
    settings->ClonePassword = "";
    const CloneSettings clone = CloneSettingsOf(*settings);
    EXPECT_TRUE(clone.link.network);
    EXPECT_EQ(clone.link.address, "192.168.1.5");
    EXPECT_EQ(clone.link.netPort, 50000);
    EXPECT_EQ(clone.password, "");
}

} // namespace
