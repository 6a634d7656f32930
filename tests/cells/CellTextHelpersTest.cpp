// The small text helpers of the editors: numbers read from typed texts, character
// stripping and masking, and the numbered line.
#include "cells/CellTextHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the first number in the text: letters and spaces around it are skipped, and a half rounds
// away from zero, so 12.5 gives 13 and -12.5 gives -13. A comma is dropped, so 1,5 reads 15. A
// second sign or point ends the number, and no digit before it gives 0, as with --5. More than
// nine digits keep the first nine.
TEST(CellTextHelpersTest, ParseRoundedNumber)
{
    struct Case {
        const char* text;
        int32_t number;
    };
    const Case cases[] = {
        {"12", 12},        {"12.5", 13},  {"-12.5", -13}, {"12.49", 12},   {" 7 kHz", 7},
        {"a1.4b", 1},      {".5", 1},     {"1-2", 1},     {"1.2.3", 1},    {"1,5", 15},
        {"", 0},           {"abc", 0},    {"-", 0},       {"--5", 0},      {"1234567890123", 123456789},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRoundedNumber(c.text), c.number);
    }
}

TEST(CellTextHelpersTest, NumberTextAndReadNumber)
{
    // NumberText keeps digits and the given set, drops the minus and keeps at most nine digits, so
    // 1234567890.5 becomes 123456789.
    EXPECT_EQ(NumberText("x14 200.5 kHz", "."), "14200.5");
    EXPECT_EQ(NumberText("1234567890.5", "."), "123456789");
    EXPECT_EQ(NumberText("-1.5", "."), "1.5");
    // ReadNumber stops at a second point; an empty text or a lone point reads as 0.
    EXPECT_DOUBLE_EQ(ReadNumber("145.500"), 145.5);
    EXPECT_DOUBLE_EQ(ReadNumber("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(ReadNumber(""), 0);
    EXPECT_DOUBLE_EQ(ReadNumber("."), 0);
}

TEST(CellTextHelpersTest, StripCharsKeepsDigitsAndTheSet)
{
    std::string text = "a1-b.2 c";
    StripChars(text, ".-");
    EXPECT_EQ(text, "1-.2");
    text = "x9y";
    StripChars(text, "");
    EXPECT_EQ(text, "9");
}

// Both bounds are inclusive, and the result tells whether the value had to be moved.
TEST(CellTextHelpersTest, ClampToRange)
{
    struct Case {
        int32_t value;
        int32_t clamped;
        bool moved;
    };
    const Case cases[] = {{-1, 0, true}, {0, 0, false}, {5, 5, false}, {9, 9, false}, {10, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        int32_t value = c.value;
        EXPECT_EQ(ClampToRange(0, 9, value), c.moved);
        EXPECT_EQ(value, c.clamped);
    }
}

// A control byte, a tab and 0x7F each become '*', and the count caps the characters kept, so 3
// leaves a*b.
TEST(CellTextHelpersTest, MaskUnprintableStopsAtCountOrEnd)
{
    std::string text = "ab\x01" "cd\x7F";
    MaskUnprintable(text, 10);
    EXPECT_EQ(text, "ab*cd*");
    text = "a\tbcdef";
    MaskUnprintable(text, 3);
    EXPECT_EQ(text, "a*b");
}

// The shown number is the index plus one, followed by a colon and two spaces; unprintable bytes in
// the text are masked as '*'.
TEST(CellTextHelpersTest, FormatNumberedLine)
{
    EXPECT_EQ(FormatNumberedLine(0, "....Name\x01"), "1:  Name*");
    EXPECT_EQ(FormatNumberedLine(41, ".....Text"), "42:  Text");
    EXPECT_EQ(FormatNumberedLine(999, "ab"), "1000:  ") << "no limit of three digits, no overrun";
}

// Only ASCII letters change case; the byte 0xE9 and '@' stay as they are.
TEST(CellTextHelpersTest, AsciiCaseIgnoresOtherBytes)
{
    std::string text = "aZ\xE9@";
    ToAsciiUpper(text);
    EXPECT_EQ(text, "AZ\xE9@");
    ToAsciiLower(text);
    EXPECT_EQ(text, "az\xE9@");
}

} // namespace
