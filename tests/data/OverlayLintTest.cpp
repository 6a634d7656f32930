// Checks the shipped overlays against the rules the program relies on at run time:
// a fault here would otherwise end the program with the fatal text-table box.
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/OverlayFiles.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;

namespace {

const fs::path kData = R5520_DATA_DIR;
const fs::path kSources = R5520_SOURCE_DIR;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<fs::path> OverlayFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kData))
        if (entry.path().extension() == ".OVL")
            files.push_back(entry.path());
    return files;
}

bool IsKeyLine(const std::string& line) { return line.size() > 1 && line[0] == '#'; }

// Every literal "GI_..." or "CellModel_..." in the program's sources.
std::set<std::string> KeysLookedUpBySources()
{
    static const std::regex literal(R"re("((?:GI|CellModel)_[A-Za-z0-9_]+)")re");
    std::set<std::string> keys;
    for (const char* dir : {"foundation", "image", "clone", "cells", "sheets", "app", "platform"}) {
        if (!fs::exists(kSources / dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSources / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            const std::string text = ReadFileBytes(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                keys.insert((*it)[1]);
        }
    }
    return keys;
}

bool HasKey(cmcGTex& table, const std::string& key)
{
    testing_support::FatalCatcher catcher;
    try {
        table.GetLine(key, 0);
        return true;
    } catch (const testing_support::FatalError&) {
        return false;
    }
}

} // namespace

TEST(OverlayLint, EveryFileFollowsTheFormatRules)
{
    const auto files = OverlayFiles();
    ASSERT_GE(files.size(), 3u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFileBytes(file);
        EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends must be LF";
        EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
        const auto lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "#End_Of_Ovl") << "the table must end with #End_Of_Ovl";
        std::set<std::string> keys;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_LE(line.size(), 8191u) << "line " << i + 1 << " is too long";
            if (!IsKeyLine(line))
                continue;
            EXPECT_NE(line.back(), ' ') << "key line " << i + 1 << " ends in a blank";
            EXPECT_NE(line.back(), '\t') << "key line " << i + 1 << " ends in a tab";
            EXPECT_TRUE(keys.insert(line).second) << "key " << line << " is defined twice";
        }
    }
}

TEST(OverlayLint, EveryKeyTheSourcesLookUpExists)
{
    const auto keys = KeysLookedUpBySources();
    ASSERT_FALSE(keys.empty());
    testing_support::FatalCatcher catcher;
    cmcGTex base;
    base.Open((kData / "KTR5520.OVL").string());
    const int count = CountLanguages(base);
    ASSERT_GE(count, 1);
    for (int language = 0; language < count; ++language) {
        cmcGTex languageTable;
        cmcHelpGTex helpTable;
        int chosen = language;
        OpenTextTables(kData, chosen, base, languageTable, helpTable);
        SCOPED_TRACE("language " + std::to_string(language));
        for (const auto& key : keys)
            EXPECT_TRUE(HasKey(languageTable, key) || HasKey(base, key)) << "missing key " << key;
        EXPECT_TRUE(HasKey(helpTable, "GI_Help_Main"));
    }
}
