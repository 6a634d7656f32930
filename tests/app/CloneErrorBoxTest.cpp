// The clone error box the windows show for a clone request's result, with the shipped
// overlay and the scripted prompter.
#include "app/CloneErrorBox.h"

#include "clone/CloneCodes.h"
#include "clone/CloneErrorText.h"
#include "clone/dst_CDrv_Result.h"
#include "foundation/cmcGTex.h"
#include "tests/support/ScriptedPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
    TriedLine line;
    std::string detail;
};

const TriedLine kSerial{"COM3 (/dev/ttyUSB2)", false};
const TriedLine kNetwork{"192.168.1.5:50000", true};

// Every code the manager or the windows report, each naming a line; 2 with the line's reason.
TEST_F(CloneErrorBoxTest, ShowsTheShippedTextForTheCodeNamingTheLine)
{
    const BoxCase cases[] = {
        {CDERR_PortOpen, kSerial, "COM3 (/dev/ttyUSB2): in use by another program"},
        {CDERR_PortOpen, kNetwork, "192.168.1.5:50000: connection refused"},
        {CDERR_PortOpen, {"COM1 (/dev/ttyUSB0)", false}, ""},
        {CDERR_Echo, kSerial, ""},
        {CDERR_Timeout, kNetwork, ""},
        {CDERR_Timeout, kSerial, ""},
        {CDERR_WriteEnd, kSerial, ""},
        {CDERR_Identify, kSerial, ""},
        {CDERR_PortSearch, {}, ""},
        {CDERR_Variant, kSerial, ""}, // the controller's own code
        {16, kSerial, ""},
        {99, kSerial, ""}, // unknown: the general failure
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.boxes.clear();
        ShowCloneError(c.code, c.line, c.detail);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        const auto& box = prompter.boxes[0];
        EXPECT_EQ(box.title, "R5520 Clone Programmer");
        EXPECT_EQ(box.icon, Icon::Stop);
        EXPECT_EQ(box.buttons, Buttons::Ok);
        const std::string text = *FormatCloneError(c.code, c.line, texts);
        EXPECT_EQ(box.text, c.detail.empty() ? text : text + "\n\n" + c.detail);
        if (c.code != CDERR_PortSearch) {
            EXPECT_NE(box.text.find(c.line.device), std::string::npos) << box.text;
        }
    }
}

// What a person reads for each kind of line, in both languages: the box names the line
// it tried, and its advice fits that line: no group membership, cable or COM port for a
// radio on the network, no address or TCP port for one on a serial line.
TEST(CloneErrorBoxTexts, EachBoxNamesTheLineTriedAndAdvisesOnlyForIt)
{
    struct Language {
        const char* file;
        std::vector<std::string> serialOnly; // words of advice for a serial line only
        std::vector<std::string> networkOnly;
    };
    const Language languages[] = {
        {"KTR5520_ENG.OVL", {"dialout", "cable", "COM port"}, {"TCP", "IP address", "network"}},
        {"KTR5520_DEU.OVL", {"dialout", "Kabel", "COM-Schnittstelle"}, {"TCP", "IP-Adresse", "Netz"}},
    };
    const int codes[] = {CDERR_PortOpen, CDERR_Echo, CDERR_Timeout, CDERR_BadFrame, CDERR_WriteEnd,
                         CDERR_Identify, CDERR_SerialWrite};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.file);
        cmcGTex texts;
        texts.Open(std::string(R5520_DATA_DIR) + "/" + language.file);
        for (const int code : codes) {
            for (const TriedLine& line : {kSerial, kNetwork}) {
                SCOPED_TRACE(std::to_string(code) + " on " + line.device);
                const std::string text = FormatCloneError(code, line, texts).value();
                EXPECT_THAT(text, testing::HasSubstr(line.device));
                for (const std::string& word : line.network ? language.serialOnly : language.networkOnly)
                    EXPECT_THAT(text, testing::Not(testing::HasSubstr(word)));
            }
        }
        EXPECT_THAT(*FormatCloneError(CDERR_PortOpen, kSerial, texts), testing::HasSubstr("dialout"))
            << "a serial line that did not open may lack the permission";
    }
}

// Success shows nothing, and a refused clone password neither: its dialog comes back.
TEST_F(CloneErrorBoxTest, ShowsNoBoxForSuccessOrARefusedPassword)
{
    for (const int code : {int{CDERR_Ok}, int{CDERR_Password}})
        ShowCloneError(code, kSerial, "a reason");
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
        const std::string plain = *FormatCloneError(row.code, {result.device, result.network}, texts);
        EXPECT_EQ(prompter.boxes[0].text, row.saysIncomplete ? plain + "\n\n" + incomplete : plain);
    }
}

} // namespace
