#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;

// One node of a tree body, placed by the level walk.
struct TreeBodyNode {
    size_t line = 0;      // the body line it comes from
    int depth = 0;        // the characters before the line's first '+'
    int parent = -1;      // index of the parent in the walk's nodes; -1 at the top level
    std::string cellText; // the cell markup after the first '+'; "" when the line has none
};

// What the level walk made of a tree body. The walk keeps the run-time rule (a line
// shallower than the first line ends the tree, and what follows is not shown), so a
// body that breaks it would lose nodes without a word: the lint reports it.
struct TreeBodyLayout {
    std::vector<TreeBodyNode> nodes; // in body order, so every parent comes before its children
    size_t consumed = 0;             // lines the walk took, from line 0
    size_t lineCount = 0;            // body lines before the closing "#"
    std::vector<size_t> noPlusLines; // lines without '+': each adds a node without a cell (blank lines among them)

    // Every line became a node with a cell.
    bool IsWhole() const { return consumed == lineCount && noPlusLines.empty(); }
    // What the lint reports, one text per fault; empty when whole.
    std::vector<std::string> Problems() const;
};

// The values of name + "_Body" up to the first one that begins with '#'. The key and
// its closing line must exist (fatal otherwise, as every text lookup).
std::vector<std::string> ReadTreeBody(cmcGTex& table, std::string_view name);

// Places the lines as nodes. A line's depth is the number of characters before its first
// '+'. The first line sets the top level's depth; a line of the same depth as the current
// level is a sibling there, a deeper line opens a level under the node added last, and a
// shallower one closes levels down to its depth. A line shallower than the top level
// ends the walk.
TreeBodyLayout WalkTreeBody(const std::vector<std::string>& lines);
