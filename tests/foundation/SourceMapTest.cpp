// The arrows of the README's source map, read from the README and checked against the
// sources' includes. The build hands every library the whole source tree as its include
// path, so only this test notices a file that reaches into a folder its own folder may
// not use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The arrows of a source map's lines ("a, b  <-  c  <-  d": c may use a and b, d may use
// c), followed through: what each folder may include, itself among them.
std::map<std::string, std::set<std::string>> ArrowsOf(const std::vector<std::string>& mapLines)
{
    std::map<std::string, std::set<std::string>> uses;
    for (const std::string& line : mapLines) {
        std::vector<std::vector<std::string>> groups(1);
        std::string name;
        const auto endName = [&] {
            if (!name.empty())
                groups.back().push_back(std::exchange(name, {}));
        };
        for (size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 2, "<-") == 0) {
                endName();
                groups.emplace_back();
                ++i;
            } else if (line[i] == ',' || line[i] == ' ') {
                endName();
            } else {
                name += line[i];
            }
        }
        endName();
        for (size_t g = 0; g < groups.size(); ++g)
            for (const std::string& user : groups[g]) {
                uses[user].insert(user);
                if (g > 0)
                    uses[user].insert(groups[g - 1].begin(), groups[g - 1].end());
            }
    }
    // Followed through until nothing more is reached.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [folder, used] : uses)
            for (const std::string& each : std::set<std::string>(used))
                for (const std::string& further : uses[each])
                    grew |= used.insert(further).second;
    }
    return uses;
}

// The map's lines in the README: the indented lines after the heading "## Source map".
std::vector<std::string> SourceMapLines()
{
    std::ifstream in(fs::path(R5520_SOURCE_DIR) / "README.md");
    std::vector<std::string> lines;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## "))
            inSection = line == "## Source map";
        else if (inSection && line.starts_with("    ") && line.find("<-") != std::string::npos)
            lines.push_back(line);
        else if (inSection && !lines.empty())
            break;
    }
    return lines;
}

// What each product folder may include, itself among them: the README's source map.
const std::map<std::string, std::set<std::string>>& Arrows()
{
    static const std::map<std::string, std::set<std::string>> arrows = ArrowsOf(SourceMapLines());
    return arrows;
}

// The folder a path inside the tree belongs to: the map's nested folders count as folders
// of their own.
std::string FolderOf(const std::string& path)
{
    for (const auto& [folder, used] : Arrows())
        if (folder.find('/') != std::string::npos && path.starts_with(folder + "/"))
            return folder;
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Every `#include "..."` of the file that goes against its folder's arrows.
std::vector<std::string> WrongIncludes(const fs::path& file, const std::string& folder)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::set<std::string>& allowed = Arrows().at(folder);
    std::vector<std::string> wrong;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, include) && !allowed.contains(FolderOf(match[1].str())))
            wrong.push_back(match[1].str());
    return wrong;
}

TEST(SourceMap, AnArrowLetsAFolderUseWhatItPointsAtAndWhatThatUses)
{
    const auto arrows = ArrowsOf({"    a  <-  b, c  <-  d", "    e  <-  c"});
    EXPECT_EQ(arrows.at("a"), (std::set<std::string>{"a"}));
    EXPECT_EQ(arrows.at("b"), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(arrows.at("c"), (std::set<std::string>{"a", "c", "e"}));
    EXPECT_EQ(arrows.at("d"), (std::set<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(SourceMap, TheArrowsTellAFolderWhatItMayInclude)
{
    ASSERT_EQ(SourceMapLines().size(), 4u) << "the README's source map was not found";
    EXPECT_EQ(Arrows().at("app"), (std::set<std::string>{"platform", "platform/posix", "platform/qt", "foundation",
                                                          "image", "clone", "cells", "sheets", "sheets/widgets",
                                                          "app"}));
    EXPECT_EQ(FolderOf("sheets/widgets/cuiGrid.h"), "sheets/widgets");
    EXPECT_EQ(FolderOf("platform/Painter.h"), "platform");
    EXPECT_EQ(FolderOf("cuiGrid.h"), "");
    EXPECT_TRUE(Arrows().at("sheets").contains("clone"));
    EXPECT_FALSE(Arrows().at("cells").contains("clone"));
    EXPECT_FALSE(Arrows().at("sheets").contains("platform/qt"));
    EXPECT_FALSE(Arrows().at("platform/qt").contains("image"));
}

TEST(SourceMap, EveryProductIncludeFollowsTheArrows)
{
    const fs::path root = R5520_SOURCE_DIR;
    std::vector<std::string> wrong;
    int files = 0;
    for (const auto& [folder, allowed] : Arrows()) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            ++files;
            for (const std::string& target : WrongIncludes(entry.path(), folder))
                wrong.push_back(folder + "/" + entry.path().filename().string() + " includes " + target);
        }
    }
    EXPECT_GT(files, 100) << "the product folders were not found under " << root;
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

} // namespace
