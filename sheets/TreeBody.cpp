#include "sheets/TreeBody.h"

#include "foundation/cmcGTex.h"

namespace {

struct LineParts {
    int depth;
    std::string cellText;
    bool hasPlus;
};

LineParts SplitLine(const std::string& line)
{
    const size_t plus = line.find('+');
    if (plus == std::string::npos)
        return {static_cast<int>(line.size()), std::string(), false};
    return {static_cast<int>(plus), line.substr(plus + 1), true};
}

// One open level of the walk: its depth, the node its lines hang under and the node it
// added last (a deeper line opens its level under that one).
struct Level {
    int depth;
    int parent;
    int last;
};

} // namespace

std::vector<std::string> TreeBodyLayout::Problems() const
{
    std::vector<std::string> problems;
    if (consumed < lineCount)
        problems.push_back("body lines " + std::to_string(consumed + 1) + " to " + std::to_string(lineCount) +
                           " lie outside the first line's level and are never shown");
    for (const size_t line : noPlusLines)
        problems.push_back("body line " + std::to_string(line + 1) + " has no '+' and shows an empty node");
    return problems;
}

std::vector<std::string> ReadTreeBody(cmcGTex& table, std::string_view name)
{
    const std::string key = std::string(name) + "_Body";
    std::vector<std::string> lines;
    for (int n = 0;; ++n) {
        std::string line = table.GetLine(key, n);
        if (line.starts_with('#'))
            return lines;
        lines.push_back(std::move(line));
    }
}

// The open levels form a stack: each line continues the innermost level that is not
// deeper than it, or opens a level under that level's last node.
TreeBodyLayout WalkTreeBody(const std::vector<std::string>& lines)
{
    TreeBodyLayout layout;
    layout.lineCount = lines.size();
    std::vector<Level> levels;
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        LineParts parts = SplitLine(lines[i]);
        while (!levels.empty() && parts.depth < levels.back().depth)
            levels.pop_back();
        if (levels.empty()) {
            if (!layout.nodes.empty())
                break; // shallower than the top level: the walk ends here
            levels.push_back({parts.depth, -1, -1});
        } else if (parts.depth > levels.back().depth) {
            levels.push_back({parts.depth, levels.back().last, -1});
        }
        if (!parts.hasPlus)
            layout.noPlusLines.push_back(i);
        levels.back().last = static_cast<int>(layout.nodes.size());
        layout.nodes.push_back({i, parts.depth, levels.back().parent, std::move(parts.cellText)});
    }
    layout.consumed = i;
    return layout;
}
