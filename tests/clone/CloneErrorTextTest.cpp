#include "clone/CloneErrorText.h"
#include "foundation/cmcGTex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A table whose every variant is told apart: head n reads "Hn", hint n reads "Cn", the
// reasons a line did not open "Open serial" and "Open TCP"; the head of code 2 and the
// line's name are formats.
std::vector<std::string> FakeTable()
{
    std::vector<std::string> lines = {"#GI_Mess_CloneErr_Head"};
    for (int code = 0; code <= 20; ++code)
        lines.push_back(code == 2 ? "H2 %s (%d%%)" : "H" + std::to_string(code));
    lines.insert(lines.end(), {"#GI_Mess_CloneErr_Cause", "K1", "K2", "K3", "#GI_Mess_CloneErr_Line", "L %s", "#GI_Mess_CloneErr_OpenAdvice", "Open serial",
                               "Open TCP", "#GI_Mess_CloneErr_Check"});
    for (int hint = 0; hint <= 10; ++hint)
        lines.push_back("C" + std::to_string(hint));
    lines.push_back("#End_Of_Ovl");
    return lines;
}

const TriedLine kSerial{"COM3 (/dev/ttyUSB2)", false};
const TriedLine kNetwork{"192.168.1.20:50004", true};

struct ErrorCase {
    int code;
    std::optional<std::string> text;
};

// On a serial line.
const ErrorCase kCases[] = {
    {0, std::nullopt},
    {20, std::nullopt},
    // The device goes into the format; nothing else of it is read as a conversion.
    {2, "H2 COM3 (/dev/ttyUSB2) (%d%)\nOpen serial\n\nC0\nC1\nC2\nC3"},
    {10, "H10\nL COM3 (/dev/ttyUSB2)\n\nC0\nC2\nC3"},
    {11, "H11\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3\nC4\nC5"},
    {12, "H12\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3\nC4\nC5"},
    {13, "H13\nL COM3 (/dev/ttyUSB2)\n\nC6\nC7"},
    {14, "H14\nL COM3 (/dev/ttyUSB2)\n\nC0\nC4\nC5"},
    {16, "H16\nL COM3 (/dev/ttyUSB2)\n\n"},
    // The search tried many ports: its head speaks of them all, not of the last.
    {18, "H18\n\nC0\nC2\nC3\nC4"},
    {19, "H19\nL COM3 (/dev/ttyUSB2)\n\nC0\nC8"},
    // The rest share the general hints.
    {4, "H4\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    {5, "H5\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    {9, "H9\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    {15, "H15\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    {17, "H17\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    // A code beyond the table reads as the general failure instead of another key's lines.
    {21, "H1\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    {-1, "H1\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
};

TEST(CloneErrorTextTest, EachCodeShowsItsHeadTheLineTriedAndHints)
{
    cmcGTex table;
    table.SetTable(FakeTable());
    for (const ErrorCase& c : kCases)
        EXPECT_EQ(FormatCloneError(c.code, kSerial, table), c.text) << "code " << c.code;
}

// Over TCP the box names the address and port, gives the network's reasons for a line that
// did not open, and asks about the address and the network link in place of the COM port
// and the cable; the other hints stay.
TEST(CloneErrorTextTest, ATcpLineGetsTheNetworksWordingOnly)
{
    const ErrorCase cases[] = {
        {2, "H2 192.168.1.20:50004 (%d%)\nOpen TCP\n\nC0\nC9\nC10\nC3"},
        {5, "H5\nL 192.168.1.20:50004\n\nC0\nC9\nC10\nC3"},
        {10, "H10\nL 192.168.1.20:50004\n\nC0\nC10\nC3"},
        {11, "H11\nL 192.168.1.20:50004\n\nC0\nC9\nC10\nC3\nC4\nC5"},
        {13, "H13\nL 192.168.1.20:50004\n\nC6\nC7"},
        {19, "H19\nL 192.168.1.20:50004\n\nC0\nC8"},
    };
    cmcGTex table;
    table.SetTable(FakeTable());
    for (const ErrorCase& c : cases)
        EXPECT_EQ(FormatCloneError(c.code, kNetwork, table), c.text) << "code " << c.code;
}

// A result that tried no line names none.
TEST(CloneErrorTextTest, NoLineNoName)
{
    cmcGTex table;
    table.SetTable(FakeTable());
    EXPECT_EQ(FormatCloneError(5, TriedLine{}, table), "H5\n\nC0\nC1\nC2\nC3");
}

// What is known to have happened takes the place of the code's guess at it; the line and the
// code's hints stay.
TEST(CloneErrorTextTest, AKnownCauseReplacesTheHeadLine)
{
    struct CauseCase {
        int code;
        CloneCause cause;
        TriedLine line;
        std::string text;
    };
    const CauseCase cases[] = {
        {5, CloneCause::PeerClosed, kNetwork, "K1\nL 192.168.1.20:50004\n\nC0\nC9\nC10\nC3"},
        {4, CloneCause::LineLost, kSerial, "K2\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
        {17, CloneCause::LineLost, kSerial, "K2\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
        {9, CloneCause::Overrun, kSerial, "K3\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
        {9, CloneCause::None, kSerial, "H9\nL COM3 (/dev/ttyUSB2)\n\nC0\nC1\nC2\nC3"},
    };
    cmcGTex table;
    table.SetTable(FakeTable());
    for (const CauseCase& c : cases)
        EXPECT_EQ(FormatCloneError(c.code, c.line, table, c.cause), c.text) << "code " << c.code;
}

// The shipped texts: a missing variant would show the next key's lines instead.
TEST(CloneErrorTextTest, TheShippedOverlayHasEveryVariant)
{
    cmcGTex table;
    table.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
    for (int code = 0; code <= 20; ++code) {
        const std::string head = table.GetLine("GI_Mess_CloneErr_Head", code);
        EXPECT_FALSE(head.empty() || head[0] == '#') << code;
        // Only variant 2 is a format, with the device as its one conversion.
        EXPECT_EQ(head.find('%') != std::string::npos, code == 2) << code;
    }
    EXPECT_EQ(table.GetLine("GI_Mess_CloneErr_Head", 21), "#GI_Mess_CloneErr_Cause");
    for (const CloneCause cause : {CloneCause::PeerClosed, CloneCause::LineLost, CloneCause::Overrun}) {
        const std::string line = table.GetLine("GI_Mess_CloneErr_Cause", static_cast<int>(cause) - 1);
        EXPECT_FALSE(line.empty() || line[0] == '#') << static_cast<int>(cause);
    }
    EXPECT_EQ(table.GetLine("GI_Mess_CloneErr_Cause", 3), "#GI_Mess_CloneErr_Line");
    EXPECT_THAT(FormatCloneError(2, kSerial, table).value(), testing::HasSubstr(" COM3 (/dev/ttyUSB2) "));
    EXPECT_EQ(table.GetLine("GI_Mess_CloneErr_OpenAdvice", 2), "#GI_Mess_CloneErr_Check");
    for (int hint = 0; hint <= 10; ++hint) {
        const std::string line = table.GetLine("GI_Mess_CloneErr_Check", hint);
        EXPECT_FALSE(line.empty() || line[0] == '#') << hint;
    }
}

} // namespace
