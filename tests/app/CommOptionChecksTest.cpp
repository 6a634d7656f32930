// What each communication option dialog accepts, and what it stores.
#include "app/CommOptionChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// One check as the dialog sees it: the text stored, or nothing when refused.
using Check = std::function<std::optional<std::string>(const std::string&)>;

// Turns a parser's optional result into optional text, so checks of numbers and of strings compare
// alike. No value stays no value, a string passes as it is, and a number goes through
// std::to_string, which is why "05" is stored as "5".
template <class T>
std::optional<std::string> AsText(const std::optional<T>& value)
{
    if (!value)
        return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else
        return std::to_string(*value);
}

// Each check wraps one parser; these globals live for the whole program, so the table below may
// hold references to them.
const Check kComPort = [](const std::string& t) { return AsText(ParseComPort(t)); };
const Check kTcpPort = [](const std::string& t) { return AsText(ParseTcpPort(t)); };
const Check kAddress = [](const std::string& t) { return AsText(ParseDottedQuad(t)); };
const Check kPassword = [](const std::string& t) { return AsText(ClonePasswordBytes(t)); };

// The ranges the table fixes: COM 1 to 256 and TCP 1024 to 65535. An address has four dotted parts
// of 0 to 255, with leading zeros dropped. A password has one to ten characters, counted after
// UTF-8 decoding, each of which must fit one Latin-1 byte.
TEST(CommOptionChecks, EachDialogAcceptsItsRangeAndStoresTheNormalisedValue)
{
    // An empty optional marks an entry the dialog refuses.
    const std::optional<std::string> refused;
    const struct Case {
        const char* dialog;
        const Check& check;
        std::string typed;
        std::optional<std::string> stored;
    } cases[] = {
        {"COM", kComPort, "0", refused},
        {"COM", kComPort, "257", refused},
        {"COM", kComPort, "", refused},
        {"COM", kComPort, "a", refused},
        {"COM", kComPort, "+5", refused},
        {"COM", kComPort, "5x", refused},
        {"COM", kComPort, "-1", refused},
        {"COM", kComPort, "99999999999", refused}, // past int: no wrap into the range
        {"COM", kComPort, "1", "1"},
        {"COM", kComPort, "256", "256"},
        {"COM", kComPort, " 7 ", "7"},
        {"COM", kComPort, "05", "5"},
        {"TCP", kTcpPort, "1023", refused},
        {"TCP", kTcpPort, "65536", refused},
        {"TCP", kTcpPort, "1024", "1024"},
        {"TCP", kTcpPort, "65535", "65535"},
        {"IP", kAddress, "1.2.3", refused},
        {"IP", kAddress, "1.2.3.4.5", refused},
        {"IP", kAddress, "1.2.3.256", refused},
        {"IP", kAddress, "1..2.3", refused},
        {"IP", kAddress, "1.2.3.", refused},
        {"IP", kAddress, "1234.1.1.1", refused},
        {"IP", kAddress, "1.2.3.+4", refused},
        {"IP", kAddress, "a.b.c.d", refused},
        {"IP", kAddress, "010.001.000.001", "10.1.0.1"},
        {"IP", kAddress, "192.168.1.20", "192.168.1.20"},
        {"password", kPassword, "", refused},
        {"password", kPassword, "abcdefghijk", refused},
        {"password", kPassword, "abcdefghij", "abcdefghij"},
        {"password", kPassword, "\xC3\xA9", "\xE9"},      // é: one Latin-1 byte
        {"password", kPassword, "\xE2\x82\xAC", refused}, // €: not in Latin-1
        {"password", kPassword, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"}, // ten characters, twenty UTF-8 bytes: still ten
        {"password", kPassword, "\xC3", refused}, // a cut character
    };
    // The trace names the dialog and the typed text, so a failing row can be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " \"" + c.typed + "\"");
        EXPECT_EQ(c.check(c.typed), c.stored);
    }
}

// The match is exact: case, trailing spaces and length all count, and a prefix of the stored code
// is not enough.
TEST(CommOptionChecks, TheAccessCodeMatchesOnlyTheSameCharacters)
{
    const struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "abc ", false},
        {"abc ", "abc", false},
        {"abcd", "abc", false},
        {"abcdefghi", "abcdefgh", false}, // a longer stored code never matches its first eight
        {"abc", "ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
        // The typed text comes first and the stored code second.
        EXPECT_EQ(AccessCodeMatches(c.typed, c.stored), c.matches);
    }
}

} // namespace
