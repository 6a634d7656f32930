// Checks the shipped overlays against the rules the program relies on at run time:
// a fault here would otherwise end the program with the fatal text-table box.
#include "foundation/CellIds.h"
#include "cells/cmcCellObj.h"
#include "cells/cmcFCache.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/OverlayFiles.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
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

// One value of a key that holds cell markup.
struct MarkupLine {
    std::string key;
    std::string markup;
};

bool IsSelectionListCells(const std::string& key)
{
    return key.starts_with("GI_Sheet_Sel_") && key.ends_with("_Cells");
}

// The cell markup a value holds, if any: every value of a "_Cells" key but the
// directive lines, value 0 of a "_BasicCell" key and of a cell model (format
// characters only), and a "_Body" line from its first "+" (menus and trees; tool-bar
// lines have none).
std::optional<std::string> CellMarkupOf(const std::string& key, int n, const std::string& value)
{
    if (key.ends_with("_Cells"))
        return value.starts_with(':') ? std::nullopt : std::optional(value);
    if (key.ends_with("_BasicCell"))
        return n == 0 ? std::optional(value) : std::nullopt;
    if (key.starts_with("CellModel_"))
        return n == 0 ? std::optional("{" + value + "}") : std::nullopt;
    if (key.ends_with("_Body")) {
        const size_t plus = value.find('+');
        return plus == std::string::npos ? value : value.substr(plus + 1);
    }
    return std::nullopt;
}

// The cell markup of an overlay; a key's values end at the next line that begins with "#".
std::vector<MarkupLine> CellMarkupLines(const std::vector<std::string>& lines)
{
    std::vector<MarkupLine> markup;
    std::string key;
    int n = 0;
    for (const auto& line : lines) {
        if (line.starts_with('#')) {
            key = IsKeyLine(line) ? line.substr(1) : std::string();
            n = 0;
        } else if (!key.empty()) {
            if (auto text = CellMarkupOf(key, n++, line))
                markup.push_back({key, std::move(*text)});
        }
    }
    return markup;
}

// The labels that the cells of a selection list's lines carry as list ids.
std::set<int32_t> SelectionListLabels(const std::vector<MarkupLine>& lines, const std::string& cellsKey)
{
    static const std::set<int32_t> kListLabels = {Flex0, FlexMark, Flex_Language_ChNo, FlexRefCh, FlexRefChW};
    std::set<int32_t> labels;
    for (const auto& line : lines) {
        if (line.key != cellsKey)
            continue;
        ChannelVariables scratch{};
        std::string_view rest = line.markup;
        do {
            cmcCellObj cell;
            rest = cell.Parse(rest, &scratch);
            if (kListLabels.contains(cell.Label))
                labels.insert(cell.Label);
        } while (!rest.empty());
    }
    return labels;
}

// Each overlay file as its own main text table, for the cell models and lists it holds.
class OverlayAsMainTable {
public:
    explicit OverlayAsMainTable(const fs::path& file) { table_.Open(file.string()); }
    OverlayAsMainTable(const OverlayAsMainTable&) = delete;
    OverlayAsMainTable& operator=(const OverlayAsMainTable&) = delete;

private:
    cmcGTex table_;
    GTexService::Scoped installed_{table_};
};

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

TEST(OverlayLint, EveryCellMarkupParsesStrictly)
{
    for (const auto& file : OverlayFiles()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        for (const auto& line : CellMarkupLines(Lines(ReadFileBytes(file)))) {
            SCOPED_TRACE(line.key + ": " + line.markup);
            ChannelVariables variables{};
            CellMarkupProblems problems;
            std::string_view rest = line.markup;
            do {
                cmcCellObj cell;
                rest = cell.ParseStrict(rest, &variables, nullptr, problems);
            } while (!rest.empty());
            for (const auto& problem : problems)
                ADD_FAILURE() << problem;
        }
    }
}

TEST(OverlayLint, EverySelectionListLoadsWithItems)
{
    for (const auto& file : OverlayFiles()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        const auto lines = CellMarkupLines(Lines(ReadFileBytes(file)));
        std::set<std::string> cellsKeys;
        for (const auto& line : lines) {
            if (!IsSelectionListCells(line.key))
                continue;
            cellsKeys.insert(line.key);
            // The cache parses a list without the sheet's variables or basic cell.
            EXPECT_EQ(line.markup.find("@ch"), std::string::npos) << line.key << ": " << line.markup;
        }
        for (const auto& cellsKey : cellsKeys) {
            SCOPED_TRACE(cellsKey);
            const std::string key = cellsKey.substr(0, cellsKey.size() - std::string_view("_Cells").size());
            const auto labels = SelectionListLabels(lines, cellsKey);
            EXPECT_FALSE(labels.empty()) << "no item states a list label";
            for (const int32_t label : labels) {
                cmcFCache cache;
                cache.Load(key, label);
                int32_t first = 0;
                EXPECT_TRUE(cache.StepValue(key, label, first, +1, first)) << "list " << label << " is empty";
            }
        }
    }
}
