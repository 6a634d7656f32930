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

// The skip of an over-long line takes at most kLineSkipLimit characters past the limit, its
// line end among them: a line end as the skip's last character ends the line, one a
// character later does not.
TEST(BoundedLine, TheSkipEndsTheLineAtALineEndUpToItsLastCharacter)
{
    struct SkipCase {
        const char* name;
        size_t pastTheLimit; // characters of the line after the limit, its line end not counted
        std::vector<Read> expected;
    };
    constexpr size_t kLimit = 5;
    const SkipCase cases[] = {
        {"LineEndAsTheSkipsLastCharacter", kLineSkipLimit - 1, {{"xxxxx", true}, {"next", false}}},
        {"LineEndOneCharacterLater", kLineSkipLimit, {{"xxxxx", true}}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(std::string(kLimit + c.pastTheLimit, 'x') + "\nnext\n", kLimit), c.expected);
    }
}

TEST(BoundedLine, AByteOrderMarkIsDroppedFromTheFirstLineOnly)
{
    struct MarkCase {
        std::string line;
        std::string dropped;
    };
    const MarkCase cases[] = {
        {"\xEF\xBB\xBF#35000004", "#35000004"},
        {"\xEF\xBB\xBF", ""},
        {"#35000004", "#35000004"},
        {"\xEF\xBB#", "\xEF\xBB#"},              // only the whole mark
        {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},          // only at the beginning
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"}, // one mark, not every one
    };
    for (const MarkCase& c : cases) {
        std::string line = c.line;
        DropByteOrderMark(line);
        EXPECT_EQ(line, c.dropped);
    }
}

// A source without end and without line ends, as a device like /dev/zero is.
class EndlessBytes : public std::streambuf {
public:
    size_t given = 0;

protected:
    int_type underflow() override
    {
        given += chunk_.size();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string chunk_ = std::string(4096, 'x');
};

// The skip of an over-long line ends: the reader stops, failed and not at the end of
// the source, after a bounded number of bytes.
TEST(BoundedLine, ALineWithoutEndEndsTheReadingAfterABoundedSkip)
{
    EndlessBytes source;
    std::istream in(&source);
    std::string line;
    bool cut = false;
    ASSERT_TRUE(ReadBoundedLine(in, line, 5, &cut));
    EXPECT_EQ(line, "xxxxx");
    EXPECT_TRUE(cut);
    EXPECT_FALSE(ReadBoundedLine(in, line, 5, &cut));
    EXPECT_FALSE(in.eof()) << "a caller must be able to tell this from the end of a file";
    EXPECT_LE(source.given, kLineSkipLimit + 2 * 4096);
}

} // namespace
