#include "clone/CloneErrorText.h"
#include "foundation/cmcGTex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A table whose every variant is told apart: head n reads "Hn", hint n reads "Cn"; the
// head of code 2 is a format.
std::vector<std::string> FakeTable()
{
    std::vector<std::string> lines = {"#GI_Mess_CloneErr_Head"};
    for (int code = 0; code <= 20; ++code)
        lines.push_back(code == 2 ? "H2 %s (%d%%)" : "H" + std::to_string(code));
    lines.push_back("#GI_Mess_CloneErr_Check");
    for (int hint = 0; hint <= 8; ++hint)
        lines.push_back("C" + std::to_string(hint));
    lines.push_back("#End_Of_Ovl");
    return lines;
}

struct ErrorCase {
    int code;
    std::optional<std::string> text;
};

const ErrorCase kCases[] = {
    {0, std::nullopt},
    {20, std::nullopt},
    // The device goes into the format; nothing else of it is read as a conversion.
    {2, "H2 COM3 (/dev/ttyUSB2) (%d%)\n\nC0\nC1\nC2\nC3"},
    {10, "H10\n\nC0\nC2\nC3"},
    {11, "H11\n\nC0\nC1\nC2\nC3\nC4\nC5"},
    {12, "H12\n\nC0\nC1\nC2\nC3\nC4\nC5"},
    {13, "H13\n\nC6\nC7"},
    {14, "H14\n\nC0\nC4\nC5"},
    {16, "H16\n\n"},
    {18, "H18\n\nC0\nC2\nC3\nC4"},
    {19, "H19\n\nC0\nC8"},
    // The rest share the general hints.
    {4, "H4\n\nC0\nC1\nC2\nC3"},
    {5, "H5\n\nC0\nC1\nC2\nC3"},
    {9, "H9\n\nC0\nC1\nC2\nC3"},
    {15, "H15\n\nC0\nC1\nC2\nC3"},
    {17, "H17\n\nC0\nC1\nC2\nC3"},
    // A code beyond the table reads as the general failure instead of another key's lines.
    {21, "H1\n\nC0\nC1\nC2\nC3"},
    {-1, "H1\n\nC0\nC1\nC2\nC3"},
};

TEST(CloneErrorTextTest, EachCodeShowsItsHeadAndHints)
{
    cmcGTex table;
    table.SetTable(FakeTable());
    for (const ErrorCase& c : kCases)
        EXPECT_EQ(FormatCloneError(c.code, "COM3 (/dev/ttyUSB2)", table), c.text) << "code " << c.code;
}

TEST(CloneErrorTextTest, TheNetworkAddressNamesTheDeviceOfCode2)
{
    cmcGTex table;
    table.SetTable(FakeTable());
    EXPECT_EQ(FormatCloneError(2, "192.168.1.20:50004", table).value().substr(0, 22), "H2 192.168.1.20:50004 ");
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
    EXPECT_EQ(table.GetLine("GI_Mess_CloneErr_Head", 21), "#GI_Mess_CloneErr_Check");
    EXPECT_THAT(FormatCloneError(2, "COM3 (/dev/ttyUSB2)", table).value(), testing::HasSubstr(" COM3 (/dev/ttyUSB2) "));
    for (int hint = 0; hint <= 8; ++hint) {
        const std::string line = table.GetLine("GI_Mess_CloneErr_Check", hint);
        EXPECT_FALSE(line.empty() || line[0] == '#') << hint;
    }
}

} // namespace
