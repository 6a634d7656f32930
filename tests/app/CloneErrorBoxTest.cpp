// The clone error box the windows show for a clone request's result, with the shipped
// overlay and the scripted prompter.
#include "app/CloneErrorBox.h"

#include "clone/CloneCodes.h"
#include "clone/CloneErrorText.h"
#include "clone/dst_CDrv_Result.h"
#include "foundation/cmcGTex.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing_support::ScriptedPrompter;
using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;

class CloneErrorBoxTest : public testing::Test {
protected:
    CloneErrorBoxTest() { texts.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL"); }

    cmcGTex texts; // the shipped overlay
    GTexService::Scoped installedTexts{texts};
    ScriptedPrompter prompter;
};

struct BoxCase {
    int code;
    std::string device;
    std::string detail;
};

// Every code the manager or the windows report, each naming a line; 2 with the line's reason.
TEST_F(CloneErrorBoxTest, ShowsTheShippedTextForTheCodeNamingTheLine)
{
    const BoxCase cases[] = {
        {CDERR_PortOpen, "COM3 (/dev/ttyUSB2)", "COM3 (/dev/ttyUSB2): in use by another program"},
        {CDERR_PortOpen, "192.168.1.5:50000", "192.168.1.5:50000: connection refused"},
        {CDERR_PortOpen, "COM1 (/dev/ttyUSB0)", ""},
        {CDERR_Echo, "COM3 (/dev/ttyUSB2)", ""},
        {CDERR_Timeout, "192.168.1.5:50000", ""},
        {CDERR_WriteEnd, "COM3 (/dev/ttyUSB2)", ""},
        {CDERR_Identify, "COM3 (/dev/ttyUSB2)", ""},
        {CDERR_PortSearch, "", ""},
        {CDERR_Variant, "COM3 (/dev/ttyUSB2)", ""}, // the controller's own code
        {16, "COM3 (/dev/ttyUSB2)", ""},
        {99, "COM3 (/dev/ttyUSB2)", ""}, // unknown: the general failure
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.boxes.clear();
        ShowCloneError(c.code, c.device, c.detail);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        const auto& box = prompter.boxes[0];
        EXPECT_EQ(box.title, "R5520 Clone Programmer");
        EXPECT_EQ(box.icon, Icon::Stop);
        EXPECT_EQ(box.buttons, Buttons::Ok);
        const std::string text = *FormatCloneError(c.code, c.device, texts);
        EXPECT_EQ(box.text, c.detail.empty() ? text : text + "\n\n" + c.detail);
        if (c.code == CDERR_PortOpen) {
            EXPECT_NE(box.text.find(c.device), std::string::npos) << box.text;
        }
    }
}

// Success shows nothing, and a refused clone password neither: its dialog comes back.
TEST_F(CloneErrorBoxTest, ShowsNoBoxForSuccessOrARefusedPassword)
{
    for (const int code : {int{CDERR_Ok}, int{CDERR_Password}})
        ShowCloneError(code, "COM3 (/dev/ttyUSB2)", "a reason");
    EXPECT_TRUE(prompter.boxes.empty());
}

// A failed write says that the radio may be part-written once a data frame went out,
// whatever its code; before that, and for any other request, the box is the plain one.
TEST_F(CloneErrorBoxTest, AWriteThatFailedAfterDataWentOutSaysTheRadioMayBeIncomplete)
{
    const std::string incomplete = GetGtexMessage(texts, "GI_Mess_CloneWrite_Incomplete");
    ASSERT_FALSE(incomplete.empty());
    struct Row {
        int32_t op;
        int code;
        int frames;
        bool saysIncomplete;
    };
    const Row rows[] = {
        {CDOP_Write, CDERR_Timeout, 3, true},
        {CDOP_Write, CDERR_SerialWrite, 1, true},
        {CDOP_Write, CDERR_BadFrame, 0, false},
        {CDOP_Read, CDERR_Timeout, 3, false},
        {CDOP_Write, CDERR_Ok, 3, false}, // no box at all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        prompter.boxes.clear();
        dst_CDrv_Result result;
        result.op = row.op;
        result.error = row.code;
        result.dataFrames = row.frames;
        result.device = "COM3 (/dev/ttyUSB2)";
        ShowCloneError(result);
        if (row.code == CDERR_Ok) {
            EXPECT_TRUE(prompter.boxes.empty());
            continue;
        }
        ASSERT_EQ(prompter.boxes.size(), 1u);
        const std::string plain = *FormatCloneError(row.code, result.device, texts);
        EXPECT_EQ(prompter.boxes[0].text, row.saysIncomplete ? plain + "\n\n" + incomplete : plain);
    }
}

} // namespace
