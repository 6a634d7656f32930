/*
 * Checks that a script block's text is split into a keyword and comma-separated arguments, and
 * that the argument list can be cut down.
 */
#include "sheets/cmcScrBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Leading blanks and tabs are skipped, the keyword runs to the next blank or tab, and the rest
// splits on commas with each piece trimmed. "R 9," therefore gives a second, empty argument, and
// keyword case is kept.
TEST(cmcScrBlock, SplitsAKeywordFromTrimmedArguments)
{
    const struct {
        const char* text;
        const char* keyword;
        std::vector<std::string> args;
    } cases[] = {
        {"Bank 0", "Bank", {"0"}},
        {"Bank", "Bank", {}},
        {"M P,5", "M", {"P", "5"}},
        {"R 9, 3 ", "R", {"9", "3"}},
        {" Bank 0", "Bank", {"0"}},
        {"\tBank\t0 ", "Bank", {"0"}},
        {"bank 0", "bank", {"0"}},
        {"R 9,", "R", {"9", ""}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const cmcScrBlock block(c.text);
        EXPECT_EQ(block.Keyword(), c.keyword);
        ASSERT_EQ(block.ArgCount(), static_cast<int>(c.args.size()));
        for (int i = 0; i < block.ArgCount(); ++i)
            EXPECT_EQ(block.Arg(i), c.args[static_cast<size_t>(i)]);
        // Indices outside 0 to ArgCount()-1 read as an empty string rather than failing.
        EXPECT_EQ(block.Arg(-1), "");
        EXPECT_EQ(block.Arg(block.ArgCount()), "");
    }
}

TEST(cmcScrBlock, ResizeKeepsTheFirstArguments)
{
    cmcScrBlock block("R 9,3,4");
    block.Resize(1);
    EXPECT_EQ(block.ArgCount(), 1);
    EXPECT_EQ(block.Arg(0), "9");
    EXPECT_EQ(block.Arg(1), "");
    // A negative count leaves no arguments at all.
    block.Resize(-2);
    EXPECT_EQ(block.ArgCount(), 0);
}
