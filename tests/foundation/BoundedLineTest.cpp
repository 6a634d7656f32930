#include "foundation/BoundedLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Read {
    std::string line;
    bool cut;
    bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(const std::string& text, size_t limit)
{
    std::istringstream in(text, std::ios::binary);
    std::vector<Read> lines;
    std::string line;
    bool cut = false;
    while (ReadBoundedLine(in, line, limit, &cut))
        lines.push_back({line, cut});
    return lines;
}

struct Case {
    const char* name;
    std::string text;
    std::vector<Read> expected;
};

class BoundedLineTest : public testing::TestWithParam<Case> {};

TEST_P(BoundedLineTest, ReadsEachLineWithoutItsEndAndCutsTheLongOnes)
{
    EXPECT_EQ(ReadAll(GetParam().text, 5), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BoundedLineTest,
    testing::Values(Case{"LineFeeds", "ab\ncd\n", {{"ab", false}, {"cd", false}}},
                    Case{"CarriageReturnsToo", "ab\r\ncd\r\n", {{"ab", false}, {"cd", false}}},
                    Case{"LastLineWithoutItsEnd", "ab\ncd", {{"ab", false}, {"cd", false}}},
                    Case{"EmptyLinesCount", "\n\nx\n", {{"", false}, {"", false}, {"x", false}}},
                    Case{"AtTheLimit", "12345\nx\n", {{"12345", false}, {"x", false}}},
                    Case{"PastTheLimitTheRestIsSkipped", "1234567890\nx\n", {{"12345", true}, {"x", false}}},
                    Case{"ALoneCarriageReturnStaysInTheLine", "a\rb\n", {{"a\rb", false}}},
                    Case{"NothingAtAll", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
