// The rows of the COM port dialog: which number reaches each device present.
#include "app/ComPortChoices.h"

#include "clone/ComPortResolver.h"
#include "foundation/OverlayFiles.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::Prompter;
using Device = platform::SerialPortLister::Device;

// Loads the text tables and fills a temporary folder with four empty files named like serial
// devices; the resolver below takes that folder as its device folder.
class ComPortChoicesTest : public testing::Test {
protected:
    ComPortChoicesTest()
    {
        int language = 0;
        OpenTextTables(R5520_DATA_DIR, language, base, texts, help);
        // The files are created empty, since the tests use only their paths.
        for (const char* name : {"ttyUSB0", "ttyACM1", "ttyCH341USB0", "ttyXRUSB0"})
            folder.Write(name, "");
    }
    // Full path of a file in the temporary folder, the form in which device paths appear in the
    // rows.
    std::string Dev(const char* name) const { return folder.Path(name).string(); }

    cmcGTex base;
    cmcGTex texts;
    cmcHelpGTex help;
    testing_support::TempFolder folder;
    // The fixed formula over the temporary folder, no override and no settings map.
    ComPortResolver resolver{{.overrideText = "", .settings = nullptr, .deviceFolder = folder.Path()}};
};

// The four devices each take a different case. A by-id link gets COM1. An access error still gets
// COM130, with the reason added. A by-id link with no number shows the settings line COM256=link
// that would give it one. A bare device names its own path as COM255. A row with a number carries
// it as its value, and a row without one carries an empty value.
TEST_F(ComPortChoicesTest, EachDeviceShowsItsNumberOrTheLineThatWouldGiveItOne)
{
    // Each device is a path, a by-id link and an access error, where an empty string means none.
    const std::vector<Device> devices = {
        {Dev("ttyUSB0"), "/dev/serial/by-id/usb-FTDI_A1-if00-port0", ""},
        {Dev("ttyACM1"), "", "permission denied; the group \"dialout\" grants access"},
        {Dev("ttyCH341USB0"), "/dev/serial/by-id/usb-1a86_Serial-if00-port0", ""},
        {Dev("ttyXRUSB0"), "", ""},
    };
    const auto rows = ComPortChoices(devices, resolver, texts);
    const std::string unmapped = texts.GetLine("GI_AppInd_Opt_ComSel_Unmapped", 0);
    const std::vector<Prompter::EntryChoice> expected = {
        {"COM1: " + Dev("ttyUSB0") + "  [usb-FTDI_A1-if00-port0]", "1"},
        {"COM130: " + Dev("ttyACM1") + "  " +
             SafeFormat(texts.GetLine("GI_AppInd_Opt_ComSel_NoAccess", 0),
                        {"permission denied; the group \"dialout\" grants access"}),
         "130"},
        {SafeFormat(unmapped, {Dev("ttyCH341USB0"), "COM256=/dev/serial/by-id/usb-1a86_Serial-if00-port0"}) +
             "  [usb-1a86_Serial-if00-port0]",
         ""},
        {SafeFormat(unmapped, {Dev("ttyXRUSB0"), "COM255=" + Dev("ttyXRUSB0")}), ""},
    };
    // The sizes are checked first so the loop never indexes past either vector.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].value, expected[i].value);
    }
    // The quoted group name comes through SafeFormat with its quotes intact.
    EXPECT_NE(rows[1].text.find("\"dialout\""), std::string::npos);
}

// An empty device list yields one row with the NoDevice text and an empty value.
TEST_F(ComPortChoicesTest, NoDeviceGivesOneRowSayingSo)
{
    const auto rows = ComPortChoices({}, resolver, texts);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, texts.GetLine("GI_AppInd_Opt_ComSel_NoDevice", 0));
    EXPECT_EQ(rows[0].value, "");
}

} // namespace
