// The level walk over a tree body: which line hangs under which, and which lines it
// leaves out (the lint reports those).
#include "sheets/TreeBody.h"
#include "tests/sheets/TreeFixture.h"

#include <gtest/gtest.h>

TEST(TreeBody, TheLevelWalkPlacesEachLine)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int> parents;
        std::vector<int> depths;
        std::vector<std::string> cellTexts;
        size_t consumed;
        std::vector<size_t> noPlusLines;
    } cases[] = {
        {"one, two, one blank: the second under the first",
         {" +A", "  +B", " +C"}, {-1, 0, -1}, {1, 2, 1}, {"A", "B", "C"}, 3, {}},
        {"a line back at the top depth is a sibling of the root",
         {"+R", " +A", "  +B", "+S"}, {-1, 0, 1, -1}, {0, 1, 2, 0}, {"R", "A", "B", "S"}, 4, {}},
        {"a line without '+': depth of its length, no cell",
         {"+A", "abc"}, {-1, 0}, {0, 3}, {"A", ""}, 2, {1}},
        {"a blank line adds an empty node",
         {"+A", "", "+B"}, {-1, -1, -1}, {0, 0, 0}, {"A", "", "B"}, 3, {1}},
        {"a line shallower than the first ends the walk",
         {"  +A", "+B", " +C"}, {-1}, {2}, {"A"}, 1, {}},
        {"a depth jump of 3 still nests under the node added last",
         {"+A", "   +B", " +C", " +D"}, {-1, 0, 0, 0}, {0, 3, 1, 1}, {"A", "B", "C", "D"}, 4, {}},
        {"after a deep level, a line between the depths opens a level under its own level's last node",
         {"+A", " +B", "    +C", "   +D"}, {-1, 0, 1, 1}, {0, 1, 4, 3}, {"A", "B", "C", "D"}, 4, {}},
        {"only the first '+' starts the cell",
         {"+A+B {(%CT_Null.)}"}, {-1}, {0}, {"A+B {(%CT_Null.)}"}, 1, {}},
        {"an empty body", {}, {}, {}, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TreeBodyLayout layout = WalkTreeBody(c.lines);
        std::vector<int> parents, depths;
        std::vector<std::string> texts;
        // Each node must carry the index of its own line, so node i is line i and the parent
        // numbers above double as line numbers.
        for (size_t i = 0; i < layout.nodes.size(); ++i) {
            EXPECT_EQ(layout.nodes[i].line, i) << "nodes come in line order";
            parents.push_back(layout.nodes[i].parent);
            depths.push_back(layout.nodes[i].depth);
            texts.push_back(layout.nodes[i].cellText);
        }
        EXPECT_EQ(parents, c.parents);
        EXPECT_EQ(depths, c.depths);
        EXPECT_EQ(texts, c.cellTexts);
        EXPECT_EQ(layout.consumed, c.consumed);
        EXPECT_EQ(layout.lineCount, c.lines.size());
        EXPECT_EQ(layout.noPlusLines, c.noPlusLines);
        // A layout counts as whole only when every line was consumed and every line had a '+'.
        // Problems must be empty exactly in that case.
        EXPECT_EQ(layout.IsWhole(), c.consumed == c.lines.size() && c.noPlusLines.empty());
        EXPECT_EQ(layout.Problems().empty(), layout.IsWhole());
    }
}

TEST(TreeBody, TheLintNamesTheLinesLeftOutAndTheEmptyNodes)
{
    const TreeBodyLayout layout = WalkTreeBody({"  +A", "   ", "+B", " +C"});
    ASSERT_EQ(layout.consumed, 2u);
    const auto problems = layout.Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("lines 3 to 4"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("line 2 has no '+'"), std::string::npos) << problems[1];
}

TEST(TreeBody, TheBodyEndsAtTheFirstLineThatBeginsWithAHash)
{
    const std::vector<std::string> body = {" +A", "  +B"};
    // TreeTable puts the body between the "_Body" heading and a lone "#" line, so the read must
    // return the body and stop at that "#".
    tree_tests::TreeTable table(body);
    EXPECT_EQ(ReadTreeBody(table.Table(), tree_tests::kTreeName), body);
}
