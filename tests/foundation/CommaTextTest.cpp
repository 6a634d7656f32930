// The comma text of the CSV list files: one table of rows and their fields, the rows the
// reader refuses, and join then split over awkward fields.
#include "foundation/CommaText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct SplitCase {
    std::string row;
    Fields fields;
};

TEST(CommaText, SplitsAtCommasKeepingBlanksAndTakingQuotedFieldsWhole)
{
    const SplitCase cases[] = {
        {"a,b", {"a", "b"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {"\"\"", {""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {" a , b ", {" a ", " b "}},
        {"a\"b,c", {"a\"b", "c"}}, // a quote inside an unquoted field is a character
        {",,", {"", "", ""}},
        {"1,\"x\ny\",2", {"1", "x\ny", "2"}},
    };
    for (const SplitCase& c : cases) {
        const auto fields = SplitCommaText(c.row);
        ASSERT_TRUE(fields) << c.row;
        EXPECT_EQ(*fields, c.fields) << c.row;
    }
}

// Text after a closing quote would shift every column after it; a quote left open has
// no end. Neither is ever written by the program.
TEST(CommaText, RefusesTextAfterAClosingQuoteAndAnOpenQuote)
{
    for (const std::string row : {"\"abc\"def,x", "1,\"A\"B,14000", "\"open", "a,\"b"})
        EXPECT_FALSE(SplitCommaText(row)) << row;
}

TEST(CommaText, QuotesFieldsWithCommasQuotesBlanksAndControlsOnly)
{
    EXPECT_EQ(JoinCommaText(Fields{"a", "b,c", "say \"hi\"", "tab\there", std::string("\x01", 1), "\x7F\xC3\xA4", ""}),
              "a,\"b,c\",\"say \"\"hi\"\"\",\"tab\there\",\"\x01\",\x7F\xC3\xA4,");
    EXPECT_EQ(JoinCommaText(Fields{"5", "", "", "", "", ""}), "5,,,,,");
    EXPECT_EQ(JoinCommaText(Fields{" "}), "\" \"");
}

TEST(CommaText, JoinedFieldsSplitBackAsTheyWere)
{
    const Fields fields = {"", " lead", "trail ", "a,b", "\"", "\"\"", "x\"y", "line\nend", "\r", ",", "plain"};
    const auto back = SplitCommaText(JoinCommaText(fields));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, fields);
}

TEST(CommaText, CountsQuotes)
{
    EXPECT_EQ(CountQuotes(""), 0u);
    EXPECT_EQ(CountQuotes("\"a\"\"b"), 3u);
}

} // namespace
