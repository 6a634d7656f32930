#include "foundation/SafeFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

const FormatCase kCases[] = {
    {"Port %d is busy.", {3LL}, "Port 3 is busy."},
    {"%d", {-2147483648LL}, "-2147483648"},
    {"Open %s now", {std::string("COM3 (/dev/ttyUSB2)")}, "Open COM3 (/dev/ttyUSB2) now"},
    {"%s:%d", {std::string("127.0.0.1"), 50000LL}, "127.0.0.1:50000"},
    {"100%% done, %d left", {7LL}, "100% done, 7 left"},
    {"no conversions", {1LL, std::string("x")}, "no conversions"}, // arguments left over
    // Anything that is not one of the three conversions is shown as written.
    {"%x %5d %n %p %.3s %c", {1LL}, "%x %5d %n %p %.3s %c"},
    {"ends with %", {}, "ends with %"},
    {"%", {}, "%"},
    // A missing argument, or one of the other kind, leaves its conversion as written.
    {"%d and %d", {4LL}, "4 and %d"},
    {"%s", {5LL}, "%s"},
    {"%d", {std::string("five")}, "%d"},
    // Positional: a mismatch still uses up its argument.
    {"%s %d", {9LL, 8LL}, "%s 8"},
    // Substituted text is never read as a format.
    {"%s|%d", {std::string("%d%s%%"), 1LL}, "%d%s%%|1"},
    {"%%d", {1LL}, "%d"},
};

TEST(SafeFormatTest, SubstitutesOnlyTheExpectedConversions)
{
    for (const FormatCase& c : kCases)
        EXPECT_EQ(SafeFormat(c.format, c.args), c.expected) << c.format;
}

TEST(SafeFormatTest, TakesAnyTextAndNumberArgument)
{
    EXPECT_EQ(SafeFormat("%d/%s", {42, "literal"}), "42/literal");
    EXPECT_EQ(SafeFormat("[%s]", {std::string(3, '\0')}), std::string("[\0\0\0]", 5));
}

} // namespace
