// The arrows of the README's source map, read from the sources themselves. The build hands
// every library the whole source tree as its include path, so only this test notices a
// file that reaches into a folder its own folder may not use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder a path inside the tree belongs to: the nested product folders count as
// folders of their own.
std::string FolderOf(const std::string& path)
{
    for (const char* nested : {"platform/posix/", "platform/qt/", "sheets/widgets/"})
        if (path.starts_with(nested))
            return std::string(nested, std::char_traits<char>::length(nested) - 1);
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What each product folder may include, itself among them (README, "Source map").
const std::map<std::string, std::set<std::string>>& Arrows()
{
    static const std::map<std::string, std::set<std::string>> arrows = [] {
        std::map<std::string, std::set<std::string>> a;
        a["platform"] = {"platform"};
        a["platform/posix"] = {"platform", "platform/posix"};
        a["foundation"] = {"platform", "foundation"};
        a["platform/qt"] = {"platform", "foundation", "platform/qt"};
        a["image"] = {"platform", "foundation", "image"};
        a["clone"] = {"platform", "foundation", "image", "clone"};
        a["cells"] = {"platform", "foundation", "image", "cells"};
        a["sheets"] = {"platform", "foundation", "image", "clone", "cells", "sheets"};
        a["sheets/widgets"] = a["sheets"];
        a["sheets/widgets"].insert({"platform/qt", "sheets/widgets"});
        a["app"] = a["sheets/widgets"];
        a["app"].insert({"platform/posix", "app"});
        return a;
    }();
    return arrows;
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

TEST(SourceMap, TheArrowsTellAFolderWhatItMayInclude)
{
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
