// Checks the shipped overlays against the rules the program relies on at run time:
// a fault here would otherwise end the program with the fatal text-table box.
#include "cells/CellCases.h"
#include "cells/CellVocabulary.h"
#include "cells/indActiveCell.h"
#include "cells/SelectionLists.h"
#include "cells/SettingsCells.h"
#include "cells/WidestText.h"
#include "cells/datChCsv.h"
#include "cells/cmcCellObj.h"
#include "cells/cmcFCache.h"
#include "foundation/CellIds.h"
#include "foundation/FontSpec.h"
#include "foundation/MeasureMultiLineText.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/OverlayFiles.h"
#include "foundation/StringUtils.h"
#include "image/ListLayout.h"
#include "image/ModelIdentity.h"
#include "image/RadioInfo.h"
#include "image/cmcEeprom.h"
#include "image/cmcQcfFile.h"
#include "platform/qt/QtTextMeasurer.h"
#include "app/MainSheetKinds.h"
#include "sheets/SheetFactory.h"
#include "sheets/Segchar.h"
#include "sheets/SheetRef.h"
#include "sheets/TreeBody.h"
#include "sheets/FBitsDefinition.h"
#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_ChBank.h"
#include "sheets/iuiSh_Mch.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/FilledLists.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ShippedTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using testing_support::kShippedTreeSheets;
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

// Sheet names the sources only compare a sheet's key with, never look up: the
// memory-channel sheet titles these sheets by name, and this model ships none of them.
// Also the sheet a window writes into a table of its own, which no overlay carries.
const std::map<std::string, std::string>& CompareOnlyKeys()
{
    static const std::map<std::string, std::string> keys = {
        {"GI_Sheet_RptSetWin_PLUV", "repeater sites: this model has no repeater list"},
        {"GI_Sheet_Digital_Ind_Id", "digital id list: this model keeps none"},
        {"GI_Sheet_Digital_Grp_Id", "digital id list: this model keeps none"},
        {"GI_Sheet_PLUV_Ind_Id", "digital id list: this model keeps none"},
        {"GI_Sheet_PLUV_Grp_Id", "digital id list: this model keeps none"},
        {"GI_Sheet_MultipleTable", "multiple tables: this model has no cells for them"},
        {kFBitsSheetKey, "the flag-bit window writes this sheet into its own table"},
    };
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
    static const std::set<int32_t> kListLabels = {Flex0,      Flex1,     FlexMark,          Flex_Language_ChNo, Flex_InvIDList_ChNo,
                                                  Flex_TgIDList_ChNo, FlexRefCh, FlexRefChW};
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

// The values of every key of an overlay, in file order; a key's values end at the next
// line that begins with "#".
std::vector<std::pair<std::string, std::vector<std::string>>> KeyValues(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;
    for (const auto& line : lines) {
        if (IsKeyLine(line))
            keys.push_back({line.substr(1), {}});
        else if (!keys.empty() && !line.starts_with('#'))
            keys.back().second.push_back(line);
    }
    return keys;
}

// The "_Cells" keys of the reference lists: the lists whose rows a list directive
// (":(Ind ...)") repeats over the entries in use of another list.
std::set<std::string> ReferenceListKeys(const std::vector<std::string>& lines)
{
    std::set<std::string> keys;
    for (const auto& [key, values] : KeyValues(lines)) {
        if (IsSelectionListCells(key) &&
            std::ranges::any_of(values, [](const std::string& v) { return v.starts_with(":(Ind "); }))
            keys.insert(key);
    }
    return keys;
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
        // A definition name (a menu, tool bar, tree or sheet) is no key itself: it names
        // the keys that begin with it, and its "_BasicCell" is in every kind.
        const auto exists = [&](const std::string& key) {
            return HasKey(languageTable, key) || HasKey(base, key) || HasKey(helpTable, key);
        };
        for (const auto& key : keys) {
            if (CompareOnlyKeys().contains(key))
                continue;
            EXPECT_TRUE(exists(key) || exists(key + "_BasicCell")) << "missing key " << key;
        }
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
        const auto referenceLists = ReferenceListKeys(Lines(ReadFileBytes(file)));
        std::set<std::string> cellsKeys;
        for (const auto& line : lines) {
            if (!IsSelectionListCells(line.key))
                continue;
            cellsKeys.insert(line.key);
            // The cache parses a list without the sheet's variables or basic cell; only the
            // reference sheet, which sets the variables, builds a reference list.
            if (!referenceLists.contains(line.key)) {
                EXPECT_EQ(line.markup.find("@ch"), std::string::npos) << line.key << ": " << line.markup;
            }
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

namespace {

using KeyTable = std::map<std::string, std::vector<std::string>>;

KeyTable KeysOf(const fs::path& file)
{
    KeyTable table;
    for (auto& [key, values] : KeyValues(Lines(ReadFileBytes(file))))
        table.emplace(key, std::move(values));
    return table;
}

// The language overlays the index names: the second TAB-separated field of each variant
// of "GI_Sys_Language".
std::vector<fs::path> LanguageOverlays()
{
    std::vector<fs::path> files;
    auto index = KeysOf(kData / "KTR5520.OVL");
    for (const auto& variant : index["GI_Sys_Language"]) {
        const size_t tab = variant.find('\t');
        if (tab != std::string::npos)
            files.push_back(kData / variant.substr(tab + 1));
    }
    return files;
}

// A sheet reference as the factory reads it: typed when it names a type.
struct SheetReference {
    bool typed;
    std::string param;
};

SheetReference ParseReference(const std::string& reference)
{
    SheetRef parsed = SheetRef::Parse(reference);
    return {!parsed.type.empty(), std::move(parsed.param)};
}

} // namespace

TEST(OverlayLint, EveryLanguageHasTheShellKeys)
{
    const auto languages = LanguageOverlays();
    ASSERT_FALSE(languages.empty());
    for (const auto& file : languages) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        // One root caption variant per model type: a missing one would show the next key.
        EXPECT_EQ(keys["GI_AppInd_ModelTree"].size(), 4u);
        EXPECT_EQ(keys["GI_Sys_TreeChangeDelay"].size(), 1u);
        EXPECT_TRUE(keys.contains("GI_WarningCheckList"));
        for (const char* key : {"GI_Tree_Main_BasicCell", "GI_Form_Main_BasicCell", "GI_CellWidthRegList"})
            EXPECT_TRUE(keys.contains(key)) << "missing key " << key;
    }
}

// Every definition whose value 0 the program reads as one line has that line: a key
// without one would read the next key's line as its value.
TEST(OverlayLint, EveryStyleAndBasicCellHasAValueLine)
{
    for (const auto& file : OverlayFiles()) {
        SCOPED_TRACE(file.filename().string());
        for (const auto& [key, values] : KeyValues(Lines(ReadFileBytes(file)))) {
            if (key.ends_with("_Style") || key.ends_with("_BasicCell")) {
                EXPECT_FALSE(values.empty()) << key << " has no value line";
            }
        }
    }
}

namespace {

// What a language may change in a definition's line: each text stands as this mark.
constexpr const char* kTextMark = "~";

// A style line with its title's text marked.
std::string StyleSkeleton(const std::string& line)
{
    static const std::regex title(R"re(\(TitleString=[^)]*\))re");
    return std::regex_replace(line, title, std::string("(TitleString=") + kTextMark + ")");
}

// A line of cells or of a menu, tool-bar or tree body with each text between the cells
// marked: the cells' braces and what they hold, the column separators and a body line's
// indent and first '+' stay as they are.
std::string CellsSkeleton(const std::string& line, bool body)
{
    std::string skeleton;
    size_t i = 0;
    if (body) {
        while (i < line.size() && line[i] == ' ')
            skeleton += line[i++];
        if (i < line.size() && line[i] == '+')
            skeleton += line[i++];
    }
    bool inText = false;
    int depth = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (depth == 0 && c != '{' && c != '|') {
            if (!std::exchange(inText, true))
                skeleton += kTextMark;
            continue;
        }
        inText = false;
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
        skeleton += c;
    }
    return skeleton;
}

// The definitions of an overlay (styles, basic cells, cells and bodies) with their texts
// marked, by key.
std::map<std::string, std::vector<std::string>> DefinitionSkeletons(const std::vector<std::string>& lines)
{
    std::map<std::string, std::vector<std::string>> skeletons;
    for (const auto& [key, values] : KeyValues(lines)) {
        const bool style = key.ends_with("_Style");
        const bool body = key.ends_with("_Body");
        if (!style && !body && !key.ends_with("_BasicCell") && !key.ends_with("_Cells"))
            continue;
        std::vector<std::string>& skeleton = skeletons[key];
        for (const std::string& value : values) {
            if (style)
                skeleton.push_back(StyleSkeleton(value));
            else if (value.starts_with(':'))
                skeleton.push_back(value); // a list directive holds no text
            else
                skeleton.push_back(CellsSkeleton(value, body));
        }
    }
    return skeletons;
}

} // namespace

TEST(OverlayLint, TheDefinitionSkeletonKeepsTheMarkupAndMarksTheTexts)
{
    const auto skeletons = DefinitionSkeletons({
        "#GI_Sheet_X_Style",
        "(TitleString=Channel list)(FixedRows=2)",
        "#GI_Sheet_X_Cells",
        "{(%Flex0[1])}A on|{(%Flex0[3])(Color=clRed)}E on",
        ":(Ind 3)",
        "#GI_Menu_X_Body",
        " +&New {(%CL_Menu_File_New:Ctrl+N)}",
        "#GI_Sheet_X",
        "Channel list",
        "#",
    });
    EXPECT_EQ(skeletons.size(), 3u) << "the sheet's title line is a text of its own";
    EXPECT_EQ(skeletons.at("GI_Sheet_X_Style"), std::vector<std::string>{"(TitleString=~)(FixedRows=2)"});
    EXPECT_EQ(skeletons.at("GI_Sheet_X_Cells"),
              (std::vector<std::string>{"{(%Flex0[1])}~|{(%Flex0[3])(Color=clRed)}~", ":(Ind 3)"}));
    EXPECT_EQ(skeletons.at("GI_Menu_X_Body"), std::vector<std::string>{" +~{(%CL_Menu_File_New:Ctrl+N)}"});
}

// A language changes the texts of a sheet, a menu or the tree, never their cells, columns,
// styles or nesting: every language's definitions are the first language's, texts aside.
TEST(OverlayLint, EveryLanguagesDefinitionsDifferOnlyInTheirTexts)
{
    const auto languages = LanguageOverlays();
    ASSERT_GE(languages.size(), 2u);
    const auto first = DefinitionSkeletons(Lines(ReadFileBytes(languages.front())));
    EXPECT_GT(first.size(), 100u);
    for (size_t i = 1; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i].filename().string());
        const auto other = DefinitionSkeletons(Lines(ReadFileBytes(languages[i])));
        for (const auto& [key, lines] : first) {
            const auto found = other.find(key);
            if (found == other.end()) {
                ADD_FAILURE() << key << " is missing";
                continue;
            }
            EXPECT_EQ(found->second.size(), lines.size()) << key << ": another number of lines";
            for (size_t n = 0; n < std::min(lines.size(), found->second.size()); ++n)
                EXPECT_EQ(found->second[n], lines[n]) << key << ", line " << n;
        }
        for (const auto& [key, lines] : other)
            EXPECT_TRUE(first.contains(key)) << key << " is only in this language";
    }
}

TEST(OverlayLint, EveryPopupMenuIsDefined)
{
    static const std::regex menu(R"re(\(PopupMenu=([^)]*)\))re");
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFileBytes(file);
        const auto keys = KeysOf(file);
        std::set<std::string> names;
        for (std::sregex_iterator it(text.begin(), text.end(), menu), end; it != end; ++it)
            names.insert((*it)[1]);
        EXPECT_FALSE(names.empty());
        for (const auto& name : names) {
            EXPECT_TRUE(keys.contains(name + "_BasicCell")) << "menu " << name << " has no _BasicCell";
            EXPECT_TRUE(keys.contains(name + "_Body")) << "menu " << name << " has no _Body";
        }
    }
}

// The stored column widths: each line names a sheet and the settings group its widths
// are kept in, which must be a plain name.
TEST(OverlayLint, EveryColumnWidthEntryNamesASheetAndAPlainGroup)
{
    static const std::regex plainName("[A-Za-z0-9_]+");
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const auto lines = Lines(ReadFileBytes(file));
        const auto keys = KeysOf(file);
        const auto start = std::ranges::find(lines, std::string("#GI_CellWidthRegList"));
        ASSERT_NE(start, lines.end());
        auto line = std::next(start);
        for (; line != lines.end() && !line->starts_with('#'); ++line) {
            const size_t colon = line->find(':');
            ASSERT_NE(colon, std::string::npos) << *line;
            const std::string sheet = line->substr(0, colon);
            EXPECT_TRUE(keys.contains(sheet + "_Cells")) << "no sheet " << sheet;
            EXPECT_TRUE(std::regex_match(line->substr(colon + 1), plainName)) << *line;
        }
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(*line, "#") << "the list must end with a line holding # alone";
    }
}

// The tree is built one level from its first line: a line shallower than that ends the
// walk and every later line would be dropped without a word; a blank line would add an
// empty node.
TEST(OverlayLint, TheTreeBodyIsReadWhole)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const auto body = KeysOf(file)["GI_Tree_Main_Body"];
        ASSERT_FALSE(body.empty());
        // The program's own walk, so the lint and the tree cannot read the body apart.
        EXPECT_THAT(WalkTreeBody(body).Problems(), testing::IsEmpty());
        for (const auto& line : body)
            EXPECT_EQ(line.find_first_not_of(' '), line.find('+')) << "only blanks may indent a node: " << line;
    }
}

// The factory makes an untyped reference whose parameter begins with one of these letters
// into a memory-channel sheet, which no plain sheet may become.
TEST(OverlayLint, NoSheetReferenceFallsIntoTheMemoryChannelKind)
{
    static const std::regex callSheet(R"re(CallSheet:([^)]*)\))re");
    for (const auto& file : OverlayFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFileBytes(file);
        for (std::sregex_iterator it(text.begin(), text.end(), callSheet), end; it != end; ++it) {
            const auto reference = ParseReference((*it)[1]);
            if (!reference.typed && !reference.param.empty()) {
                EXPECT_EQ(std::string_view("RXQxqM").find(reference.param.front()), std::string_view::npos)
                    << (*it)[1];
            }
        }
    }
}

TEST(OverlayLint, TheLintReadsReferencesAsTheFactoryDoes)
{
    struct Case {
        const char* reference;
        bool typed;
        const char* param;
    };
    for (const Case& c : {Case{"[St_Common]Sheet1,5", true, "5"}, Case{"Sheet1", false, ""},
                          Case{"[abc", false, ""}, Case{"[St_Channels]K,a,b", true, "a,b"},
                          Case{"Sheet1,R12", false, "R12"}}) {
        const auto parsed = ParseReference(c.reference);
        EXPECT_EQ(parsed.typed, c.typed) << c.reference;
        EXPECT_EQ(parsed.param, c.param) << c.reference;
    }
}

// Every tree node that links a sheet links a defined one, typed so that its access icons
// show; node 0 opens a sheet, since it is what every start and load shows; no sheet is
// linked twice (printing all sheets prints each link); and no node is one that is removed
// by mode, since their sheets have no cells in this model.
TEST(OverlayLint, TheTreeLinksEachDefinedSheetOnce)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        const auto keys = KeysOf(file);
        const auto body = keys.at("GI_Tree_Main_Body");
        std::set<std::string> linked;
        for (size_t n = 0; n < body.size(); ++n) {
            SCOPED_TRACE(body[n]);
            const size_t plus = body[n].find('+');
            ASSERT_NE(plus, std::string::npos);
            cmcCellObj cell;
            cell.Parse(std::string_view(body[n]).substr(plus + 1), nullptr);
            EXPECT_FALSE(cell.Flag(0) || cell.Flag(1));
            if (cell.Label != CallSheet) {
                EXPECT_EQ(cell.Label, CL_Null) << "a folder node does nothing";
                EXPECT_NE(n, 0u) << "node 0 must open a sheet";
                continue;
            }
            // The bank sheet answers for its bank, which its parameter names.
            static const std::string kType = "[St_Channels]";
            static const std::string kBankType = "[St_ChBank]";
            const bool bank = cell.Param.starts_with(kBankType);
            ASSERT_TRUE(cell.Param.starts_with(kType) || bank) << cell.Param;
            const std::string reference = cell.Param.substr(bank ? kBankType.size() : kType.size());
            const std::string sheet = reference.substr(0, reference.find(','));
            EXPECT_EQ(bank, reference != sheet) << "only a bank sheet takes a parameter: " << cell.Param;
            EXPECT_TRUE(linked.insert(sheet).second) << sheet << " is linked twice";
            for (const char* part : {"_Style", "_BasicCell", "_Cells"})
                EXPECT_TRUE(keys.contains(sheet + part)) << "no " << sheet << part;
        }
        EXPECT_EQ(linked.size(), kShippedTreeSheets);
    }
}

namespace {

// The labels whose cells may show the frame's "*Yet*" text: the channel labels that have
// no case of their own in any family (the flag-bit windows draw the CL_FBits cells
// themselves).
bool CaseYetToCome(int32_t label)
{
    static const std::set<int32_t> kWithoutCase = {
        CL_Ltr_AtbRingBack,       CL_FBits,           CL_FBits_AR,       CL_Mch_RX_Type,
        CL_Mch_TX_Type,           CL_Mch_FM_Type,     CL_Mch_FM_TxCTone, CL_Mch_KCOOP_TxRan,
        CL_Mch_KCOOP_OwnUnitId,   CL_Mch_KCOOP_TalkgroupId, CL_Mch_KCOOP_DestId, CL_Mch_Msk_Log,
    };
    return kWithoutCase.contains(label);
}

// Every labelled cell of a built sheet with its place, for messages.
void ForEachCell(cuiSheet& sheet, const std::function<void(cmcCellObj&, const std::string& at)>& visit)
{
    const GridGeometry& grid = sheet.Grid();
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            cmcCellObj& cell = sheet.GetCell(col, row);
            if (cell.Label != kLabelNone)
                visit(cell, std::string(CellLabelName(cell.Label)) + " at " + std::to_string(col) + "," +
                                std::to_string(row));
        }
    }
}

// Paints every cell of a built sheet headless; answers the texts that must never show:
// "error" (a list that lacks the value) and "*Yet*" outside the groups still to come.
// `mayShowError` are labels whose "error" is right over the image painted.
std::vector<std::string> PaintEveryCell(cuiSheet& sheet, const std::set<int32_t>& mayShowError)
{
    std::vector<std::string> faults;
    testing_support::RecordingPainter painter;
    ForEachCell(sheet, [&](cmcCellObj& cell, const std::string& at) {
        cmcCellCapsule capsule;
        capsule.Cell = &cell;
        capsule.Canvas = &painter;
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        const bool yet = capsule.DisplayText.find("*Yet*") != std::string::npos;
        const bool error = capsule.DisplayText == "error" && !mayShowError.contains(cell.Label);
        if ((yet && !CaseYetToCome(cell.Label)) || error)
            faults.push_back(at + ": " + capsule.DisplayText);
    });
    return faults;
}

// The size of the program's tool-bar picture list, which menu items and buttons index.
constexpr int kToolBarPictures = 21;

// The cell of a menu or tool-bar body line: from the line's first '+' when it has one.
cmcCellObj BodyLineCell(const std::string& line)
{
    const size_t plus = line.find('+');
    cmcCellObj cell;
    cell.Parse(plus == std::string::npos ? std::string_view(line) : std::string_view(line).substr(plus + 1), nullptr);
    return cell;
}

} // namespace

namespace {

// A document the sheets are shown over, and the labels whose cells rightly show "error"
// over it.
struct Document {
    std::string name;
    cmcEeprom image;
    std::set<int32_t> mayShowError{};
};

// The shipped templates, one per model type: what a New command starts from.
std::vector<Document> Templates()
{
    cmcGTex overlay; // the file names only
    overlay.Open((kData / "KTR5520_ENG.OVL").string());
    std::vector<Document> templates;
    for (const int modelType : {0, 1, 3}) {
        Document& document = templates.emplace_back(
            Document{overlay.GetLine("GI_App_InitialFile", modelType), cmcEeprom(cmcEeprom::kImageSize)});
        cmcQcfFile file;
        file.AttachImage(document.image);
        PrepareModelFile(file, modelType);
        EXPECT_EQ(file.Load((kData / document.name).string(), MakeCloneRanges(3)).code, cmcQcfFile::kOk)
            << document.name;
    }
    return templates;
}

// The fake host's blank image and the templates.
std::vector<Document> Documents()
{
    std::vector<Document> documents = Templates();
    // The blank image holds 0 in every setting, which no document does: USB cannot be
    // switched off (it is what a switched-off mode falls back to), so its list lacks 0.
    documents.insert(documents.begin(),
                     Document{"blank image", testing_support::MakeBlankImage(0), {CL_SetM_USB_Accept}});
    return documents;
}

// A language overlay as the main table, with what building its sheets needs.
// Sheets measure with fixed figures unless they are given the screen's measurer.
struct SheetWorkshop {
    explicit SheetWorkshop(const fs::path& file, platform::TextMeasurer* screen = nullptr)
        : context{table, *settings, screen ? *screen : measurer}
    {
        table.Open(file.string());
    }

    testing_support::ScopedEnviron settings;
    testing_support::FixedTextMeasurer measurer;
    cmcGTex table;
    GTexService::Scoped texts{table};
    cmcFCache cache;
    ListCacheService::Scoped lists{cache};
    const SheetContext context;
    // The main window's kinds, so each sheet is built as the class the program builds.
    const SheetKinds kinds = MakeMainSheetKinds(
        [](MainSheetKind kind, const SheetContext& sheetContext, cmcGTex& overlay, const std::string& key) {
            return MakeMainSheet(kind, sheetContext, overlay, key);
        });
};

// Builds every sheet the tree of the workshop's overlay links, through the program's
// factory as a click on the node would, and hands each to `visit`; answers how many were
// built. The caller installs the cell host the cells run on and the fatal catcher.
size_t ForEachTreeSheetIn(SheetWorkshop& workshop, const std::function<void(cuiSheet&)>& visit)
{
    cmcGTex& table = workshop.table;
    const TreeBodyLayout tree = WalkTreeBody(ReadTreeBody(table, "GI_Tree_Main"));
    size_t sheets = 0;
    for (const TreeBodyNode& node : tree.nodes) {
        cmcCellObj nodeCell;
        nodeCell.Parse(node.cellText, nullptr);
        if (nodeCell.Label != CallSheet)
            continue;
        SCOPED_TRACE(nodeCell.Param);
        try {
            auto sheet = CreateSheet(nodeCell.Param, workshop.context, table, workshop.kinds);
            sheet->Build();
            visit(*sheet);
            ++sheets;
        } catch (const testing_support::FatalError& e) {
            ADD_FAILURE() << "fatal: " << e.what();
        }
    }
    return sheets;
}

size_t ForEachTreeSheet(const fs::path& file, const std::function<void(cuiSheet&)>& visit,
                     platform::TextMeasurer* screen = nullptr)
{
    SheetWorkshop workshop(file, screen);
    return ForEachTreeSheetIn(workshop, visit);
}

// Builds the tree's sheets of each language over each document (the cell host's image),
// measured by `screen` when given, and hands each to `visit` with its workshop.
void ForEachTreeSheetOverEach(const std::vector<Document>& documents, platform::TextMeasurer* screen,
                              const std::function<void(cuiSheet&, SheetWorkshop&, const Document&)>& visit)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        for (const Document& document : documents) {
            SCOPED_TRACE(document.name);
            testing_support::FatalCatcher catcher;
            testing_support::FakeCellHost host;
            host.current.Assign(document.image);
            RegisterAllCellCases(host.cases);
            SheetWorkshop workshop(file, screen);
            const size_t sheets =
                ForEachTreeSheetIn(workshop, [&](cuiSheet& sheet) { visit(sheet, workshop, document); });
            EXPECT_EQ(sheets, kShippedTreeSheets);
        }
    }
}

} // namespace

// Every node's sheet is built through the program's factory and every cell painted, as a
// click on the node would, over a blank image and over each template: a fault here would
// end the program at the user's click.
TEST(OverlayLint, EveryTreeNodeOpensItsSheetAndPaintsWithoutFault)
{
    const auto documents = Documents();
    size_t banks = 0;
    ForEachTreeSheetOverEach(documents, nullptr, [&](cuiSheet& sheet, SheetWorkshop&, const Document& document) {
        banks += dynamic_cast<iuiSh_ChBank*>(&sheet) != nullptr;
        EXPECT_THAT(PaintEveryCell(sheet, document.mayShowError), testing::IsEmpty());
    });
    EXPECT_EQ(banks, LanguageOverlays().size() * documents.size()) << "the memory channels open as a bank sheet";
}

namespace {

// The width a cell paints in: its column and the continuations ('+') after it.
int RoomOfCell(cuiSheet& sheet, int col, int row)
{
    const GridGeometry& grid = sheet.Grid();
    int room = grid.ColWidth(col);
    for (int next = col + 1; next < grid.ColCount() && sheet.GetCell(next, row).HasFlag(kCellFlagPlus); ++next)
        room += grid.ColWidth(next);
    return room;
}

// The cells of a built sheet whose widest text does not fit the columns they paint in
// (their own and the continuations after it) with the padding the build fits a column
// with, times the print scale on paper; by (column, row). The widest text is asked of the
// cell groups, once per label and font.
std::map<std::pair<int, int>, std::string> CellsCutInTheirColumns(cuiSheet& sheet, platform::TextMeasurer& measurer,
                                                                  int scale = 1)
{
    const int padding = 8 * scale;
    std::map<std::pair<int32_t, std::string>, std::optional<std::pair<std::string, int>>> widest;
    std::map<std::pair<int, int>, std::string> cut;
    const GridGeometry& grid = sheet.Grid();
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const cmcCellObj& cell = sheet.GetCell(col, row);
            if (cell.HasFlag(kCellFlagPlus))
                continue;
            const FontSpec font = cuiSheet::EffectiveFont(cell);
            auto [it, fresh] = widest.try_emplace(
                {cell.Label, font.face + "/" + std::to_string(font.height) + "/" + std::to_string(font.style)});
            if (fresh) {
                const WidestTextFinder finder(measurer, font);
                if (const auto text = WidestCellText(cell.Label, finder))
                    it->second = std::pair(*text, finder.Width(*text));
            }
            if (!it->second)
                continue;
            const int room = RoomOfCell(sheet, col, row);
            const auto& [text, width] = *it->second;
            const int needed = width + padding;
            if (needed > room)
                cut.emplace(std::pair(col, row), sheet.Key() + " column " + std::to_string(col) + " row " +
                                                     std::to_string(row) + " (" +
                                                     std::string(CellLabelName(cell.Label)) + "): \"" + text +
                                                     "\" needs " + std::to_string(needed) + " px, the column has " +
                                                     std::to_string(room));
        }
    }
    return cut;
}

std::vector<std::string> Described(const std::map<std::pair<int, int>, std::string>& cut)
{
    std::vector<std::string> lines;
    for (const auto& [cell, line] : cut)
        lines.push_back(line);
    return lines;
}

// The sheet opened again, as the next click on its node opens it: with the column widths
// its first showing stored.
std::unique_ptr<cuiSheet> Reopened(const cuiSheet& sheet, SheetWorkshop& workshop)
{
    auto again = CreateSheet(sheet.GetSheetRef(), workshop.context, workshop.table, workshop.kinds);
    again->Build();
    return again;
}

// The tree's sheets of each language, shown twice on a screen that measures as Qt does,
// handed to `visit` at their second showing with the workshop they were built in.
void ForEachReopenedTreeSheet(platform::TextMeasurer& screen,
                              const std::function<void(cuiSheet&, SheetWorkshop&)>& visit)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        testing_support::FakeCellHost host;
        RegisterAllCellCases(host.cases);
        SheetWorkshop workshop(file, &screen);
        const size_t sheets =
            ForEachTreeSheetIn(workshop, [&](cuiSheet& shown) { visit(*Reopened(shown, workshop), workshop); });
        EXPECT_EQ(sheets, kShippedTreeSheets);
    }
}

} // namespace

// Every value a cell can take shows whole in its column at the sheet's font, measured as
// the screen measures: the longest item of a selection list, a text field filled with its
// widest character, a number's widest value. It holds when the sheet opens again over the
// widths it stored, a message of the most widest characters among them.
TEST(OverlayLint, EveryColumnHoldsTheWidestTextOfItsCells)
{
    platform::QtTextMeasurer screen;
    ForEachReopenedTreeSheet(screen, [&](cuiSheet& sheet, SheetWorkshop&) {
        EXPECT_THAT(Described(CellsCutInTheirColumns(sheet, screen)),
                    testing::IsEmpty());
    });
}

namespace {

// The columns of a built sheet that cut a text they show over the current image: a
// heading, or a value as the cell procedure gives it, wider with the build's padding
// than the room it paints in. One line per column, naming its first such cell.
std::vector<std::string> ColumnsCuttingWhatTheyShow(cuiSheet& sheet, platform::TextMeasurer& measurer)
{
    constexpr int kPadding = 8;
    testing_support::RecordingPainter painter;
    const GridGeometry& grid = sheet.Grid();
    std::vector<std::string> cut;
    for (int col = 0; col < grid.ColCount(); ++col) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            cmcCellObj& cell = sheet.GetCell(col, row);
            if (cell.HasFlag(kCellFlagPlus))
                continue;
            cmcCellCapsule capsule;
            capsule.Cell = &cell;
            capsule.Canvas = &painter;
            indActiveCell::Proc(capsule, CellNotify::Quiet);
            const std::string text = capsule.DisplayText;
            int width = 0;
            int height = 0;
            MeasureMultiLineText(measurer, cuiSheet::EffectiveFont(cell), text, width, height);
            const int needed = width + kPadding;
            if (const int room = RoomOfCell(sheet, col, row); needed > room) {
                cut.push_back(sheet.Key() + " column " + std::to_string(col) + " row " + std::to_string(row) + ": \"" +
                              text + "\" needs " + std::to_string(needed) + " px, the column has " +
                              std::to_string(room));
                break;
            }
        }
    }
    return cut;
}

// The model's first template with every list holding the entries that show widest in
// `measurer`'s default font.
cmcEeprom ImageOfWidestLists(platform::TextMeasurer& measurer)
{
    const FontSpec font;
    const WidestTextFinder finder(measurer, font);
    const auto widest = [&](bool (*takes)(int)) { return finder.OfField(1, takes).front(); };
    cmcEeprom image = Templates().front().image;
    testing_support::FillWidestLists(image, {.printable = widest(IsPrintableChar),
                                             .upperAlnum = widest(IsUpperAlnumChar),
                                             .sixBit = widest(IsSixBitChar),
                                             .digit = finder.OfDigits(1).front()});
    return image;
}

} // namespace

// What a sheet shows is whole at the widths it opens with, in each language: every
// heading, and every value over a template and over lists that hold their widest entries
// (an identifier or a reference shows nothing in a template's empty lists).
TEST(OverlayLint, EveryHeadingAndEveryValueShownFitsItsColumn)
{
    platform::QtTextMeasurer screen;
    std::vector<Document> documents;
    documents.push_back(std::move(Templates().front()));
    documents.push_back(Document{"lists of widest entries", ImageOfWidestLists(screen)});
    ForEachTreeSheetOverEach(documents, &screen, [&](cuiSheet& shown, SheetWorkshop& workshop, const Document&) {
        EXPECT_THAT(ColumnsCuttingWhatTheyShow(*Reopened(shown, workshop), screen), testing::IsEmpty());
    });
}

// What fits on screen fits on paper: each tree sheet printed as a print job lays it out
// (the printer's resolution, the printer font, the widths the screen stored) cuts no
// cell that its screen showing holds whole.
TEST(OverlayLint, WhatFitsOnScreenFitsOnPaper)
{
    constexpr int kScreenDpi = 96;
    constexpr int kPrinterDpi = 600;
    platform::QtTextMeasurer measurer;
    ForEachReopenedTreeSheet(measurer, [&](cuiSheet& onScreen, SheetWorkshop& workshop) {
        const int points = workshop.settings->FontSizePrinter;
        auto paper = CreateSheet(onScreen.GetSheetRef(), workshop.context, workshop.table, workshop.kinds);
        paper->SetPrinterCanvas(kPrinterDpi, kScreenDpi);
        paper->SetPrintFontMetrics(points, kPrinterDpi, kScreenDpi);
        paper->SetFontHeight(-(points * kPrinterDpi / 72));
        paper->Build();
        const auto cutOnScreen = CellsCutInTheirColumns(onScreen, measurer);
        std::vector<std::string> cutOnPaperOnly;
        for (const auto& [cell, line] : CellsCutInTheirColumns(*paper, measurer, kPrinterDpi / kScreenDpi))
            if (!cutOnScreen.contains(cell))
                cutOnPaperOnly.push_back(line);
        EXPECT_THAT(cutOnPaperOnly, testing::IsEmpty());
    });
}

namespace {

// The sheet "GI_Sheet_Narrow" (one fixed row and column) of `basicCell` and `cells`, added
// to the English overlay and built on the screen's measures.
struct NarrowSheet {
    NarrowSheet(const std::string& basicCell, const std::string& cells)
    {
        std::string overlay = ReadFileBytes(kData / "KTR5520_ENG.OVL");
        overlay.insert(overlay.rfind("#End_Of_Ovl"),
                       "#GI_Sheet_Narrow_Style\n(TitleString=Narrow)(FixedCols=1)(FixedRows=1)\n"
                       "#GI_Sheet_Narrow_BasicCell\n" +
                           basicCell + "\n#GI_Sheet_Narrow_Cells\n" + cells + "#\n");
        workshop = std::make_unique<SheetWorkshop>(folder.Write("NARROW.OVL", overlay), &screen);
        RegisterAllCellCases(host.cases);
        sheet = CreateSheet("[St_Channels]GI_Sheet_Narrow", workshop->context, workshop->table, workshop->kinds);
        sheet->Build();
    }

    platform::QtTextMeasurer screen;
    testing_support::TempFolder folder;
    testing_support::FatalCatcher catcher;
    testing_support::FakeCellHost host;
    std::unique_ptr<SheetWorkshop> workshop;
    std::unique_ptr<cuiSheet> sheet;
};

} // namespace

// A value column sized only by its heading cuts the values: the check names the cell.
TEST(OverlayLint, AColumnSizedByItsHeadingAloneIsReported)
{
    NarrowSheet narrow("{<-WH(%CT_Set_Comment.)(Font=DEFAULT_CHARSET,,clWindowText,-13,,,)}",
                       "{(%CT_Null.Flex0)}Setting|{(%CT_Null.Flex0)}Value\n"
                       "{(%CT_Null.Flex0)}Clone comment|{S(%CL_SetM_CloneComment[0])}\n");
    EXPECT_THAT(Described(CellsCutInTheirColumns(*narrow.sheet, narrow.screen)),
                testing::ElementsAre(testing::HasSubstr("GI_Sheet_Narrow column 1 row 1 (CL_SetM_CloneComment)")));
}

// A heading wider than the values under it, in a column not fitted to it: the check names
// the heading's column and leaves the values, which fit, alone.
TEST(OverlayLint, AHeadingWiderThanItsColumnIsReported)
{
    NarrowSheet narrow("{<-H(%CT_Set_Comment.)(Font=DEFAULT_CHARSET,,clWindowText,-13,,,)}",
                       "{W(%CT_Null.Flex0)}Setting|{(%CT_Null.Flex0)}A heading far wider than any comment the radio keeps\n"
                       "{W(%CT_Null.Flex0)}Clone comment|{SW(%CL_SetM_CloneComment[0])}@@@@@@@@@@@@@@@@\n");
    EXPECT_THAT(ColumnsCuttingWhatTheyShow(*narrow.sheet, narrow.screen),
                testing::ElementsAre(testing::HasSubstr("GI_Sheet_Narrow column 1 row 0: \"A heading far wider")));
}

// Settings cells carry their label's category and their row inside it, so a row's flag and
// its access rights lock the row the user locked. Every bound setting is on a sheet; the
// clock, which has no binding, is on none.
TEST(OverlayLint, EverySettingsCellSitsOnItsCategoryAndRow)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        testing_support::FakeCellHost host;
        std::set<int32_t> placed;
        ForEachTreeSheet(file, [&](cuiSheet& sheet) {
            ForEachCell(sheet, [&](cmcCellObj& cell, const std::string& at) {
                EXPECT_NE(cell.Label, CL_SetM_Time_Rtc) << at << ": the clock shows no setting";
                const SettingsCell* setting = FindSettingsCell(cell.Label);
                if (!setting)
                    return;
                placed.insert(cell.Label);
                EXPECT_EQ(cell.Category, setting->category) << at;
                EXPECT_EQ(cell.Index, setting->row) << at;
            });
        });
        for (const SettingsCell& setting : SettingsCellTable())
            EXPECT_TRUE(placed.contains(setting.label)) << CellLabelName(setting.label) << " is on no sheet";
    }
}

namespace {

// The values a built list offers, in display order.
std::vector<int32_t> ListValues(cmcFCache& cache, std::string_view key, int32_t label)
{
    cache.GetText(key, label, 0);
    std::vector<int32_t> values;
    int32_t value = 0;
    if (!cache.StepValue(key, label, std::numeric_limits<int32_t>::min(), +1, value))
        return values;
    const int32_t first = value;
    do {
        values.push_back(value);
        cache.StepValue(key, label, value, +1, value);
    } while (value != first && values.size() < 10000);
    return values;
}

} // namespace

// A setting's list is what users can store: every value it offers fits the setting's field
// (a byte holds 0..255), and it holds the value each template stores, so a new document
// shows no "error".
TEST(OverlayLint, EverySettingsListFitsItsFieldAndHoldsTheTemplatesValues)
{
    const auto templates = Templates();
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        const auto keys = KeysOf(file);
        cmcFCache cache;
        for (const SettingsCell& setting : SettingsCellTable()) {
            if (setting.editor != SettingEditor::List)
                continue;
            SCOPED_TRACE(std::string(CellLabelName(setting.label)) + ": " + setting.listKey);
            for (const char* part : {"", "_Style", "_BasicCell", "_Cells"})
                EXPECT_TRUE(keys.contains(setting.listKey + std::string(part))) << "no key " << part;
            if (!keys.contains(setting.listKey + std::string("_Cells")))
                continue;
            for (const int32_t value : ListValues(cache, setting.listKey, Flex0)) {
                const int32_t stored = value - setting.valueOffset;
                EXPECT_TRUE(stored >= SettingStoredMin(setting) && stored <= SettingStoredMax(setting))
                    << "value " << value << " does not fit the field";
            }
            for (const Document& document : templates) {
                const int32_t value = ReadSettingValue(document.image, setting);
                EXPECT_NE(cache.GetText(setting.listKey, Flex0, value), "error")
                    << document.name << " stores " << value;
            }
        }
    }
}

// The main menu is built one level from its first line, as the tree is: a line shallower
// than that would drop every later item without a word. The tool bar takes one button per
// line: a blank line would be a button without a picture or a command.
TEST(OverlayLint, TheMainMenuAndToolBarBodiesAreReadWhole)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        auto keys = KeysOf(file);
        for (const char* key : {"GI_Menu_Main_BasicCell", "GI_ToolBar_Main_BasicCell"})
            EXPECT_EQ(keys[key].size(), 1u) << key;

        const auto menu = keys["GI_Menu_Main_Body"];
        ASSERT_FALSE(menu.empty());
        EXPECT_THAT(WalkTreeBody(menu).Problems(), testing::IsEmpty());
        for (const auto& line : menu)
            EXPECT_EQ(line.find_first_not_of(' '), line.find('+')) << "only blanks may indent an item: " << line;

        const auto toolBar = keys["GI_ToolBar_Main_Body"];
        ASSERT_FALSE(toolBar.empty());
        for (const auto& line : toolBar) {
            SCOPED_TRACE(line);
            const cmcCellObj cell = BodyLineCell(line);
            if (cell.Text() == "-" || cell.Text() == "/")
                continue;
            EXPECT_NE(cell.Label, kLabelNone) << "a button without a command";
            EXPECT_GE(cell.ImageIndex, 0) << "a button without a picture";
        }
    }
}

namespace {

// The access key of a menu item's caption: the character after its first single '&' (a
// doubled one shows an '&'), ASCII letters in lower case; "" when it has none.
std::string AccessKeyOf(std::string_view caption)
{
    for (size_t at = caption.find('&'); at != std::string_view::npos && at + 1 < caption.size();
         at = caption.find('&', at + 2)) {
        if (caption[at + 1] == '&')
            continue;
        const unsigned char lead = static_cast<unsigned char>(caption[at + 1]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string key(caption.substr(at + 1, length));
        if (length == 1)
            key[0] = static_cast<char>(std::tolower(lead));
        return key;
    }
    return {};
}

// The items of a menu body that share their access key with an item before them under the
// same parent, each as "item and item".
std::vector<std::string> SharedAccessKeys(const std::vector<std::string>& body)
{
    const TreeBodyLayout layout = WalkTreeBody(body);
    std::map<std::pair<int, std::string>, std::string> taken;
    std::vector<std::string> shared;
    for (const TreeBodyNode& node : layout.nodes) {
        const std::string& line = body[node.line];
        std::string caption = line.substr(line.find('+') + 1);
        caption = caption.substr(0, caption.find('{'));
        caption.erase(caption.find_last_not_of(' ') + 1);
        const std::string key = AccessKeyOf(caption);
        if (key.empty())
            continue;
        const auto [it, fresh] = taken.try_emplace({node.parent, key}, caption);
        if (!fresh)
            shared.push_back(caption + " and " + it->second);
    }
    return shared;
}

} // namespace

// A key opens one item: no two items of a menu, the main menu's or a pop-up's, at any
// level, share their access key.
TEST(OverlayLint, NoTwoItemsOfAMenuShareTheirAccessKey)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        int menus = 0;
        for (const auto& [key, lines] : KeysOf(file)) {
            if (key != "GI_Menu_Main_Body" && !(key.starts_with("GI_PMenu_") && key.ends_with("_Body")))
                continue;
            SCOPED_TRACE(key);
            ++menus;
            EXPECT_THAT(SharedAccessKeys(lines), testing::IsEmpty());
        }
        EXPECT_GT(menus, 5);
    }
}

// Menu items and tool buttons index the tool-bar picture list; an index outside it shows
// no picture.
TEST(OverlayLint, MenuAndToolBarPicturesLieInThePictureList)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        auto keys = KeysOf(file);
        for (const char* key : {"GI_Menu_Main_Body", "GI_ToolBar_Main_Body"}) {
            for (const auto& line : keys[key]) {
                const cmcCellObj cell = BodyLineCell(line);
                EXPECT_LT(cell.ImageIndex, kToolBarPictures) << key << ": " << line;
            }
        }
    }
}

// The model items name the models as the tree's root caption does (" (Export)" there,
// "&Export" in the menu), so the user finds the model chosen under the same name.
TEST(OverlayLint, TheModelItemsNameTheModelsAsTheTreeDoes)
{
    struct Model {
        int32_t label;
        size_t type;
    };
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        auto keys = KeysOf(file);
        const auto& suffixes = keys["GI_AppInd_ModelTree"];
        ASSERT_EQ(suffixes.size(), 4u);
        for (const Model model : {Model{CL_Model_Exp, 0}, Model{CL_Model_Aus, 1}, Model{CL_Model_Exp_NoOp, 3}}) {
            std::string caption;
            int items = 0;
            for (const auto& line : keys["GI_Menu_Main_Body"]) {
                const cmcCellObj cell = BodyLineCell(line);
                if (cell.Label == model.label) {
                    ++items;
                    caption = cell.Text();
                }
            }
            ASSERT_EQ(items, 1) << "label " << model.label;
            std::erase(caption, '&');
            EXPECT_EQ(" (" + caption + ")", suffixes[model.type]);
        }
    }
}

namespace {

// The values of `key` as the file holds them, up to and including the first line that
// begins with "#".
std::vector<std::string> RawValues(const fs::path& file, const std::string& key)
{
    const auto lines = Lines(ReadFileBytes(file));
    auto it = std::ranges::find(lines, "#" + key);
    std::vector<std::string> values;
    if (it == lines.end())
        return values;
    for (++it; it != lines.end(); ++it) {
        values.push_back(*it);
        if (it->starts_with('#'))
            break;
    }
    return values;
}

} // namespace

// The controller reads the glyph table at start-up, so a fault in it would end every start:
// it parses, holds the seven-segment set (0-9, A-F, minus, blank) in its 4 by 8 box, and
// has no line the reader skips, so glyph numbers and line numbers agree.
TEST(OverlayLint, TheSegmentGlyphTableParses)
{
    constexpr int kGlyphs = 18;
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const auto values = RawValues(file, std::string(Segchar::kKey));
        ASSERT_EQ(values.size(), kGlyphs + 1u);
        EXPECT_EQ(values.back(), "#");
        for (size_t n = 0; n + 1 < values.size(); ++n)
            EXPECT_TRUE(!values[n].empty() && values[n] != "//") << "line " << n << " is skipped";

        testing_support::FatalCatcher catcher;
        cmcGTex table;
        table.Open(file.string());
        try {
            const Segchar glyphs(table);
            EXPECT_EQ(glyphs.Count(), kGlyphs);
            EXPECT_EQ(glyphs.Bounds(), (Segchar::Box{0, 4, 0, 8}));
            EXPECT_EQ(glyphs.Glyphs()[8].Count(), 14) << "8 lights all seven segments";
            EXPECT_EQ(glyphs.Glyphs()[kGlyphs - 1].Count(), 0) << "the blank lights none";
        } catch (const testing_support::FatalError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The information sheet builds and every cell paints a text of its own over a radio's
// block; only the serial number takes the cursor (it has the copy menu), so Enter never
// reaches the revision cells' text editor.
TEST(OverlayLint, TheInformationSheetBuildsAndPaints)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        testing_support::FakeCellHost host;
        RegisterAllCellCases(host.cases);
        host.commands.radioInformation[radio_info::kModelOffset] = 1;
        host.serialNumberField = "0123456789ABCDEF";
        SheetWorkshop workshop(file);
        try {
            cuiSheet sheet(workshop.context, workshop.table, "GI_Sheet_CloneInfo");
            sheet.Build();
            EXPECT_THAT(PaintEveryCell(sheet, {}), testing::IsEmpty());
            std::set<int32_t> labels;
            ForEachCell(sheet, [&](cmcCellObj& cell, const std::string& at) {
                labels.insert(cell.Label);
                const bool serial = cell.Label == CL_CloneInfo_Esn;
                EXPECT_EQ(cell.HasSecondFlag(kCellFlagS), serial) << at;
                EXPECT_EQ(cell.PopupMenuName() == "GI_PMenu_CloneInfo", serial) << at;
            });
            EXPECT_EQ(labels, (std::set<int32_t>{Flex0, CL_CloneInfo_Model, CL_CloneInfo_Revision,
                                                 CL_CloneInfo_Revision_Front, CL_CloneInfo_Revision_DSP,
                                                 CL_CloneInfo_Comment1, CL_CloneInfo_Esn}));
        } catch (const testing_support::FatalError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The model byte's low nibble (capped at 4) picks a line: one per variant, and the
// variants that are model types carry the names the tree's root caption gives them.
TEST(OverlayLint, TheRadioModelNamesMatchTheModelTypes)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        const auto& names = keys["GI_AppInd_Model"];
        ASSERT_EQ(names.size(), 5u);
        const auto& suffixes = keys["GI_AppInd_ModelTree"];
        ASSERT_EQ(suffixes.size(), 4u);
        for (const size_t type : {0u, 1u, 3u})
            EXPECT_EQ(" (" + names[type] + ")", suffixes[type]) << "variant " << type;
    }
}

// The communication option dialogs read fixed variants of their keys, and fill the
// search and device-list texts as formats: a missing line or a conversion too many
// would show the next key's text or a bare "%s".
TEST(OverlayLint, TheCommunicationOptionTextsHaveTheirLinesAndConversions)
{
    const auto conversions = [](const std::string& text) {
        std::string found;
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '%') {
                found += text[i + 1];
                ++i;
            }
        return found;
    };
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        for (const char* prefix : {"GI_AppInd_Opt_ComSel", "GI_AppInd_Opt_IpAddr", "GI_AppInd_Opt_IpPort",
                                   "GI_AppInd_Opt_ClonePwd", "GI_AppInd_Opt_AdjReadPwd"}) {
            const std::string p = prefix;
            EXPECT_EQ(keys[p + "_Caption"].size(), 1u) << p;
            EXPECT_FALSE(keys[p + "_Notice"].empty()) << p;
            EXPECT_EQ(keys[p + "_Buttons"].size(), 2u) << p;
            EXPECT_EQ(keys[p + "_SizeOfButtons"].size(), 1u) << p;
            const std::string refusal = p + (p.ends_with("AdjReadPwd") ? "_Error" : "_OutofRange");
            EXPECT_FALSE(keys[refusal].empty()) << refusal;
            EXPECT_FALSE(keys.contains(p + (p.ends_with("AdjReadPwd") ? "_OutofRange" : "_Error"))) << p;
        }
        const struct Format {
            const char* key;
            const char* conversions;
        } formats[] = {
            {"GI_Mess_PortSearch_Succeeded", "ds"},
            {"GI_Mess_PortErr_Search", ""},
            {"GI_AppInd_Opt_ComSel_Devices", ""},
            {"GI_AppInd_Opt_ComSel_NoDevice", ""},
            {"GI_AppInd_Opt_ComSel_NoAccess", "s"},
            {"GI_AppInd_Opt_ComSel_Unmapped", "ss"},
        };
        for (const Format& format : formats) {
            const auto& lines = keys[format.key];
            ASSERT_FALSE(lines.empty()) << format.key;
            std::string all;
            for (const auto& line : lines)
                all += conversions(line);
            EXPECT_EQ(all, format.conversions) << format.key;
        }
    }
}

// The A/D window's sheet: a header row, then one row per input with its caption and its
// value cell, which names the input by its label and its index; it paints without fault.
// The window's buttons have their texts, and the View menu the items that open the window
// and read the status again.
TEST(OverlayLint, TheAdWindowSheetShowsSeventeenInputs)
{
    constexpr int kInputs = 17;
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        testing_support::ScopedEnviron settings;
        testing_support::FixedTextMeasurer measurer;
        testing_support::FakeCellHost host;
        RegisterAllCellCases(host.cases);
        cmcGTex table;
        table.Open(file.string());
        GTexService::Scoped texts(table);
        cmcFCache cache;
        ListCacheService::Scoped lists(cache);

        cuiSheet sheet({table, *settings, measurer}, table, "GI_Sheet_Win_AD");
        sheet.Build();
        ASSERT_EQ(sheet.Grid().RowCount(), 1 + kInputs);
        for (int input = 1; input <= kInputs; ++input) {
            SCOPED_TRACE(input);
            EXPECT_EQ(sheet.GetCell(0, input).Text(), "A/D " + std::to_string(input));
            const cmcCellObj& value = sheet.GetCell(1, input);
            char name[32];
            std::snprintf(name, sizeof name, "CL_Adjust_AUTO%02d", input);
            EXPECT_EQ(CellLabelName(value.Label), name);
            EXPECT_EQ(value.Index, input - 1);
            EXPECT_EQ(value.Category, CT_ADJ);
        }
        EXPECT_THAT(PaintEveryCell(sheet, {}), testing::IsEmpty());

        for (const char* key : {"GI_AppInd_Update", "GI_AppInd_Button_OkCancel"})
            EXPECT_FALSE(table.GetLine(key, 0).empty()) << key;
        std::set<int32_t> menuLabels;
        auto keys = KeysOf(file);
        for (const auto& line : keys["GI_Menu_Main_Body"])
            menuLabels.insert(BodyLineCell(line).Label);
        EXPECT_TRUE(menuLabels.contains(CL_Menu_View_Ad));
        EXPECT_TRUE(menuLabels.contains(CL_Menu_View_Ad_Update));
    }
}

namespace {

// The help table's two lists, each line split at its TAB, in file order.
struct HelpList {
    std::vector<std::pair<std::string, std::string>> pairs;
    bool closed = false; // ended by a bare "#"
    std::vector<std::string> malformed;
};

HelpList ReadHelpList(const std::vector<std::string>& lines, const std::string& key)
{
    HelpList list;
    const auto start = std::ranges::find(lines, "#" + key);
    if (start == lines.end())
        return list;
    for (auto it = std::next(start); it != lines.end(); ++it) {
        if (*it == "#") {
            list.closed = true;
            break;
        }
        const size_t tab = it->find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == it->size() || it->find('\t', tab + 1) != std::string::npos)
            list.malformed.push_back(*it);
        else
            list.pairs.emplace_back(it->substr(0, tab), it->substr(tab + 1));
    }
    return list;
}

std::optional<int> WholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end ? std::optional(value) : std::nullopt;
}

// The help folder of the shipped pages: beside the help file every language names.
fs::path HelpFolderOf(const fs::path& languageFile)
{
    const auto keys = KeysOf(languageFile);
    return (kData / keys.at("GI_Sys_MyHelpFile").at(0)).parent_path();
}

// Every value of an attribute (`href` or `src`) in a page, and every anchor it defines.
std::vector<std::string> AttributeValues(const std::string& page, const std::string& attribute)
{
    const std::regex pattern("\\b" + attribute + R"re(\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> values;
    for (std::sregex_iterator it(page.begin(), page.end(), pattern), end; it != end; ++it)
        values.push_back((*it)[1]);
    return values;
}

std::set<std::string> AnchorsOf(const std::string& page)
{
    std::set<std::string> anchors;
    for (const char* attribute : {"id", "name"})
        for (auto& value : AttributeValues(page, attribute))
            anchors.insert(std::move(value));
    return anchors;
}

// The faults of one link target of `page` (in folder `folder`): none when it names a page
// or picture we ship, and an anchor that page defines.
std::optional<std::string> LinkFault(const fs::path& folder, const fs::path& page, const std::string& target)
{
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    if (target.empty())
        return "an empty link";
    if (std::regex_search(target, scheme) || target.starts_with('/') || target.starts_with('\\'))
        return "an absolute or external link: " + target;
    const size_t hash = target.find('#');
    const std::string file = target.substr(0, hash);
    const fs::path resolved = file.empty() ? page : (folder / file).lexically_normal();
    if (resolved.lexically_relative(folder).string().starts_with(".."))
        return "a link out of the help folder: " + target;
    if (!fs::is_regular_file(resolved))
        return "a link to a file we do not ship: " + target;
    if (hash != std::string::npos && !AnchorsOf(ReadFileBytes(resolved)).contains(target.substr(hash + 1)))
        return "a link to an anchor the page lacks: " + target;
    return std::nullopt;
}

// Well-formed UTF-8: every sequence complete, shortest form, no surrogate.
bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// `text` as a regular expression that matches only itself.
std::string RegexLiteral(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

std::vector<fs::path> HelpPages(const fs::path& folder)
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    std::ranges::sort(pages);
    return pages;
}

// The pop-up menus whose body offers the Help item.
std::set<std::string> MenusWithHelp(const KeyTable& keys)
{
    std::set<std::string> menus;
    for (const auto& [key, values] : keys) {
        if (!key.starts_with("GI_PMenu_") || !key.ends_with("_Body"))
            continue;
        for (const auto& line : values)
            if (line.starts_with('+') && BodyLineCell(line).Label == CL_PMenu_Help)
                menus.insert(key.substr(0, key.size() - std::string_view("_Body").size()));
    }
    return menus;
}

} // namespace

// The help tables tie every cell whose pop-up menu offers Help to a topic, every topic to
// one context id and a page we ship; a fault here would open the wrong page, or none.
TEST(OverlayLint, EveryHelpTopicHasAnIdAndAPage)
{
    const auto lines = Lines(ReadFileBytes(kData / "KTR5520_HELP.OVL"));
    const HelpList topics = ReadHelpList(lines, "GI_AppItem_Topic_ID");
    const HelpList contexts = ReadHelpList(lines, "GI_AppItem_Context_ID");
    for (const HelpList* list : {&topics, &contexts}) {
        EXPECT_TRUE(list->closed) << "a help list must end with a line \"#\"";
        EXPECT_THAT(list->malformed, testing::IsEmpty()) << "each line holds two TAB-separated fields";
    }
    std::set<int32_t> labels;
    for (const auto& [label, topic] : topics.pairs) {
        // Named, so that the table survives a change of the vocabulary's numbers.
        const auto number = label.empty() ? std::nullopt : FindCellLabelNumber(label);
        ASSERT_TRUE(number) << "no such label name: " << label;
        EXPECT_TRUE(labels.insert(*number).second) << "label " << label << " is listed twice";
        EXPECT_TRUE(std::ranges::any_of(contexts.pairs, [&](const auto& c) { return c.first == topic; }))
            << "topic " << topic << " has no context id";
    }
    std::set<int> ids;
    std::set<std::string> named;
    for (const auto& [topic, id] : contexts.pairs) {
        const auto number = WholeNumber(id);
        ASSERT_TRUE(number) << id;
        EXPECT_GT(*number, 0) << "0 means no topic";
        EXPECT_TRUE(ids.insert(*number).second) << "id " << id << " is given twice";
        EXPECT_TRUE(named.insert(topic).second) << "topic " << topic << " is listed twice";
    }
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const fs::path folder = HelpFolderOf(file);
        EXPECT_TRUE(fs::is_regular_file(kData / KeysOf(file).at("GI_Sys_MyHelpFile").at(0)));
        for (const auto& topic : named)
            EXPECT_TRUE(fs::is_regular_file(folder / (topic + ".html"))) << "topic " << topic << " has no page";
    }
}

TEST(OverlayLint, EveryCellWhoseMenuOffersHelpHasATopic)
{
    const auto lines = Lines(ReadFileBytes(kData / "KTR5520_HELP.OVL"));
    std::set<int32_t> listed;
    for (const auto& [label, topic] : ReadHelpList(lines, "GI_AppItem_Topic_ID").pairs)
        if (const auto number = label.empty() ? std::nullopt : FindCellLabelNumber(label))
            listed.insert(*number);
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        const auto menus = MenusWithHelp(KeysOf(file));
        EXPECT_FALSE(menus.empty());
        testing_support::FatalCatcher catcher;
        testing_support::FakeCellHost host;
        RegisterAllCellCases(host.cases);
        std::set<std::string> missing;
        ForEachTreeSheet(file, [&](cuiSheet& sheet) {
            ForEachCell(sheet, [&](cmcCellObj& cell, const std::string&) {
                if (menus.contains(cell.PopupMenuName()) && !listed.contains(cell.Label))
                    missing.insert(std::to_string(cell.Label) + " " + std::string(CellLabelName(cell.Label)));
            });
        });
        EXPECT_THAT(missing, testing::IsEmpty());
    }
}

// The pages are ours and stay inside the help folder: every link and picture resolves to
// a file we ship (an anchor to one the page defines), none leaves for the web.
TEST(OverlayLint, EveryHelpLinkResolvesToAPageWeShip)
{
    std::set<fs::path> folders;
    for (const auto& file : LanguageOverlays())
        folders.insert(HelpFolderOf(file));
    for (const fs::path& folder : folders) {
        const auto pages = HelpPages(folder);
        ASSERT_GE(pages.size(), 2u);
        std::set<fs::path> linked;
        for (const fs::path& page : pages) {
            SCOPED_TRACE(page.filename().string());
            const std::string text = ReadFileBytes(page);
            EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
            EXPECT_TRUE(IsUtf8(text)) << "pages are UTF-8";
            EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << "say the pages are UTF-8";
            std::vector<std::string> faults;
            for (const char* attribute : {"href", "src"}) {
                for (const auto& target : AttributeValues(text, attribute)) {
                    if (auto fault = LinkFault(folder, page, target))
                        faults.push_back(*fault);
                    else if (const std::string file = target.substr(0, target.find('#')); !file.empty())
                        linked.insert((folder / file).lexically_normal());
                }
            }
            EXPECT_THAT(faults, testing::IsEmpty());
        }
        // Every page can be reached from the contents.
        for (const fs::path& page : pages) {
            const bool reachable = page.filename() == "index.html" || linked.contains(page.lexically_normal());
            EXPECT_TRUE(reachable) << page.filename() << " is linked from no page";
        }
    }
}

// Each language has the whole help: the pages of the first language under the same
// names, with the same anchors, so a topic and a link find their place in every language.
TEST(OverlayLint, EveryLanguageHasTheWholeHelp)
{
    const auto languages = LanguageOverlays();
    ASSERT_FALSE(languages.empty());
    const auto NamesIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::path& page : HelpPages(folder))
            names.push_back(page.filename().string());
        return names;
    };
    const fs::path first = HelpFolderOf(languages.front());
    for (const auto& file : languages) {
        SCOPED_TRACE(file.filename().string());
        const fs::path folder = HelpFolderOf(file);
        EXPECT_EQ(NamesIn(folder), NamesIn(first));
        for (const fs::path& page : HelpPages(first)) {
            SCOPED_TRACE(page.filename().string());
            const fs::path translated = folder / page.filename();
            if (fs::is_regular_file(translated)) {
                EXPECT_EQ(AnchorsOf(ReadFileBytes(translated)), AnchorsOf(ReadFileBytes(page)));
            }
        }
    }
}

TEST(OverlayLint, TheHelpAndAboutTextsHoldTheirNumbersAndFormats)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        const auto count = [](const std::vector<std::string>& values, const std::string& what) {
            size_t n = 0;
            for (const auto& value : values)
                for (size_t at = value.find(what); at != std::string::npos; at = value.find(what, at + 1))
                    ++n;
            return n;
        };
        for (const char* key : {"GI_App_About_Label_Reg", "GI_Sys_HtmlHelp_Error"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(count(keys[key], "%s"), 1u);
            EXPECT_EQ(count(keys[key], "%"), 1u) << "no other conversion";
        }
        for (const char* key : {"GI_Sys_HtmlHelp_Popup_Width", "GI_Sys_HtmlHelp_Popup_Height"}) {
            ASSERT_EQ(keys[key].size(), 1u) << key;
            const auto pixels = WholeNumber(keys[key][0]);
            EXPECT_TRUE(pixels && *pixels >= 120 && *pixels <= 1200) << key;
        }
        EXPECT_EQ(keys["GI_Sys_HtmlHelp_Window"].size(), 4u) << "title, Back, Forward, Contents";
        EXPECT_EQ(keys["GI_App_About_Caption"].size(), 1u);
        EXPECT_EQ(keys["GI_App_About_Button"].size(), 1u);
    }
}

// The error page explains each code's box as the box words it, in the box's language, so
// a person finds the section by the text on the screen.
TEST(OverlayLint, TheErrorHelpPageQuotesEveryCloneErrorBox)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        const auto& heads = keys["GI_Mess_CloneErr_Head"];
        ASSERT_GE(heads.size(), 21u);
        const std::string page = ReadFileBytes(HelpFolderOf(file) / "clone_errors.html");
        const auto anchors = AnchorsOf(page);
        for (int code = 2; code <= 20; ++code) {
            SCOPED_TRACE("code " + std::to_string(code));
            EXPECT_TRUE(anchors.contains("code" + std::to_string(code)));
            // The connection's name stands in italics where the box names it.
            const std::string& head = heads[code];
            const size_t at = head.find("%s");
            std::string pattern = RegexLiteral(head.substr(0, at));
            if (at != std::string::npos)
                pattern += "<i>[^<]+</i>" + RegexLiteral(head.substr(at + 2));
            const std::regex quoted(pattern);
            EXPECT_TRUE(std::regex_search(page, quoted)) << head;
        }
        // A line that did not open goes on with the reasons for its kind: serial, then TCP.
        const auto& reasons = keys["GI_Mess_CloneErr_OpenAdvice"];
        EXPECT_EQ(reasons.size(), 2u);
        for (const std::string& reason : reasons)
            EXPECT_NE(page.find(reason), std::string::npos) << reason;
        // What is known to have ended an exchange takes the head's place: a closed
        // connection, a lost serial line, a read the radio would not end.
        const auto& causes = keys["GI_Mess_CloneErr_Cause"];
        EXPECT_EQ(causes.size(), 3u);
        for (const std::string& cause : causes)
            EXPECT_NE(page.find(cause), std::string::npos) << cause;
    }
}

// The clone commands' texts: the reboot wait's time is a whole number (the program ends on
// one that is not), its message takes the seconds as its one argument, and the write's
// outcome texts are there to be shown.
TEST(OverlayLint, TheCloneCommandTextsAreUsable)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        const auto& time = keys["GI_Mess_AdjRead_RebootWait_Time"];
        ASSERT_FALSE(time.empty());
        int seconds = -1;
        const std::string& text = time[0];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
        EXPECT_GT(seconds, 0);
        const auto& message = keys["GI_Mess_AdjRead_RebootWait_Message"];
        ASSERT_EQ(message.size(), 1u);
        EXPECT_THAT(message[0], testing::MatchesRegex("[^%]*%d[^%]*"));
        for (const char* key : {"GI_Mess_DataError", "GI_Mess_CloneWrite_Succeeded", "GI_Mess_CloneWrite_Incomplete",
                                "GI_Mess_Adjust_Caution", "GI_Mess_AdjRead_RebootWait_Title",
                                "GI_Mess_AdjRead_RebootWait_Button"}) {
            EXPECT_FALSE(keys[key].empty()) << key;
            for (const auto& line : keys[key])
                EXPECT_EQ(line.find('%'), std::string::npos) << key << ": " << line;
        }
    }
}

// A selection list a cell shows, and the list id the cell reads it with.
struct ListUse {
    const char* key;
    int32_t listId;
};

// A channel field this image does not keep is always 0, so every list the channel and
// signalling cells read shows value 0; without it the cell would read "error".
TEST(OverlayLint, EveryChannelCellListHoldsTheClearedValue)
{
    const ListUse kLists[] = {
        {"GI_Sheet_Sel_Bank_SelBankFree", Flex0},     {"GI_Sheet_Sel_Misc_OnOff2", Flex0},
        {"GI_Sheet_Sel_Misc_OnOff", Flex0},           {"GI_Sheet_Sel_Misc_Enable2", Flex0},
        {"GI_Sheet_Sel_Misc_Phone", Flex0},           {"GI_Sheet_Sel_Mch_ChInh", Flex0},
        {"GI_Sheet_Sel_Mch_OperationMode", FlexMark}, {"GI_Sheet_Sel_Mch_CH_TxInh", Flex0},
        {"GI_Sheet_Sel_Mch_Nar", Flex0},              {"GI_Sheet_Sel_Mch_RfPwr", Flex0},
        {"GI_Sheet_Sel_Mch_ScanInc", Flex0},          {"GI_Sheet_Sel_Mch_RxMultiTableNo", Flex0},
        {"GI_Sheet_Sel_Mch_AutoReset_Pmr", Flex0},    {"GI_Sheet_Sel_Mch_AutoReset_Lmr", Flex0},
        {"GI_Sheet_Sel_Mch_Log_Pmr", Flex0},          {"GI_Sheet_Sel_Mch_Log_Lmr", Flex0},
        {"GI_Sheet_Sel_Mch_Form", Flex0},             {"GI_Sheet_Sel_Mch_LTone", Flex0},
        {"GI_Sheet_Sel_Mch_Pos", Flex0},              {"GI_Sheet_Sel_Mch_ChMuteLtr", Flex0},
        {"GI_Sheet_Sel_Mch_ScramOn", Flex0},          {"GI_Sheet_Sel_Mch_ScramType", Flex0},
        {"GI_Sheet_Sel_Mch_Signaling_Type", Flex0},   {"GI_Sheet_Sel_Mch_SQL_Type", Flex0},
        {"GI_Sheet_Sel_Mch_Msk_Signal_Pmr", Flex0},   {"GI_Sheet_Sel_Misc_OnOff_I", Flex0},
        {"GI_Sheet_Sel_Mch_Lockout", FlexMark},       {"GI_Sheet_Sel_Mch_Moni", FlexMark},
        {"GI_Sheet_Sel_Mch_Sel", FlexMark},           {"GI_Sheet_Sel_Mch_Call", FlexMark},
        {"GI_Sheet_Sel_Mch_Ptt", FlexMark},           {"GI_Sheet_Sel_Mch_ChMute", FlexMark},
        {"GI_Sheet_Sel_Mch_Dig_Signal", FlexMark},    {"GI_Sheet_Sel_Mch_SendStatus", FlexMark},
        {"GI_Sheet_Sel_RxC_AbcCode", Flex1},          {"GI_Sheet_Sel_Mch_2Tone", Flex0},
        {"GI_Sheet_Sel_Mch_DTMF_Dec", Flex0},         {"GI_Sheet_Sel_EncryptionList", Flex0},
        {"GI_Sheet_Sel_Mch_Msk_ID", Flex0},           {"GI_Sheet_Sel_IndList", Flex_InvIDList_ChNo},
        {"GI_Sheet_Sel_TGList", Flex_TgIDList_ChNo},  {"GI_Sheet_Sel_Mch_Msk_Rpt_1st_Pmr", Flex0},
        {"GI_Sheet_Sel_Mch_Msk_Rpt_2nd", Flex1},
    };
    ASSERT_EQ(std::size(kLists), 43u);
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        const auto keys = KeysOf(file);
        cmcFCache cache;
        for (const ListUse& list : kLists) {
            SCOPED_TRACE(list.key);
            for (const char* part : {"", "_Style", "_BasicCell", "_Cells"})
                EXPECT_TRUE(keys.contains(list.key + std::string(part))) << "no key " << part;
            if (keys.contains(list.key + std::string("_Cells"))) {
                EXPECT_NE(cache.GetText(list.key, list.listId, 0), "error");
            }
        }
    }
}

// The row commands show the first line of a status text, whole confirmations and
// refusals, and format the full network's number into its heading.
TEST(OverlayLint, TheRowCommandTextsHoldWhatTheirBoxesAndStatusLineShow)
{
    for (const fs::path& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);
        for (const char* key : {"GI_AppMess_S_Copy", "GI_AppMess_S_Paste", "GI_AppMess_S_Clear", "GI_AppMess_S_Delete",
                                "GI_AppMess_S_Insert"}) {
            ASSERT_EQ(keys[key].size(), 1u) << key << ": one line on the status bar";
            EXPECT_FALSE(keys[key][0].empty()) << key;
        }
        for (const char* key : {"GI_AppMess_Conv_Overwrite", "GI_AppMess_Conv_Clear", "GI_AppMess_Conv_Delete",
                                "GI_AppMess_Conv_Overflow", "GI_AppMess_ListErr_NoList", "GI_AppMess_ChErr_Overflow"}) {
            ASSERT_FALSE(keys[key].empty()) << key;
            for (const std::string& line : keys[key]) {
                EXPECT_FALSE(line.empty()) << key;
                EXPECT_EQ(line.find('%'), std::string::npos) << key << ": shown as it stands";
            }
        }
        const auto& head = keys["GI_AppMess_ChGrpErr_Head"];
        ASSERT_EQ(head.size(), 1u);
        EXPECT_NE(head[0].find("%d"), std::string::npos);
        EXPECT_EQ(std::count(head[0].begin(), head[0].end(), '%'), 1) << "the network number only";
    }
}

// The names the sources only compare stay in the sources, and no overlay defines them:
// a defined one would be a sheet nobody opens.
TEST(OverlayLint, CompareOnlySheetNamesAreUsedAndNotDefined)
{
    const auto looked = KeysLookedUpBySources();
    for (const auto& [key, reason] : CompareOnlyKeys()) {
        SCOPED_TRACE(key + ": " + reason);
        EXPECT_TRUE(looked.contains(key)) << "no source names it any more";
        for (const auto& file : OverlayFiles()) {
            const auto defined = KeysOf(file);
            EXPECT_FALSE(defined.contains(key) || defined.contains(key + "_Cells")) << file.filename();
        }
    }
}

// The channel list holds a row for each of the 500 channels with its name, frequencies and
// mode; each row holds the frequency cell that typing into an empty row starts; its menu
// offers every row command and the access rights; the mode list names the eleven modes in
// the order of the modes' setting bytes.
TEST(OverlayLint, TheChannelListShowsEveryChannelWithItsCommandsAndModes)
{
    const int32_t rowLabels[] = {CL_ChL_Name, CL_ChL_FreqR, CL_ChL_FreqT, CL_ChL_Mode};
    const std::set<std::string> commands = {
        "CL_PMenu_Edit",  "CL_PMenu_Copy",   "CL_PMenu_Paste",        "CL_PMenu_CarryUp",
        "CL_PMenu_CarryDown", "CL_PMenu_Clear", "CL_PMenu_Delete",    "CL_PMenu_Insert",
        "CL_PMenu_Help",  "CL_PMenu_Rights_Field", "CL_PMenu_Rights_Entry", "CL_PMenu_Rights_ListAll"};
    const std::vector<std::string> modes = {"LSB",    "USB",    "CW",     "AM",     "RTTY",  "LSB-D1",
                                            "USB-D1", "LSB-D2", "USB-D2", "LSB-D3", "USB-D3"};
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        SheetWorkshop workshop(file);
        auto sheet = CreateSheet("[St_Channels]GI_Sheet_ChannelList", workshop.context, workshop.table, workshop.kinds);
        sheet->Build();
        const GridGeometry& grid = sheet->Grid();
        ASSERT_EQ(grid.RowCount(), grid.FixedRows() + 500);
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
            std::set<int32_t> labels;
            for (int col = 0; col < grid.ColCount(); ++col) {
                const cmcCellObj& cell = sheet->GetCell(col, row);
                EXPECT_EQ(cell.Index, row - grid.FixedRows());
                labels.insert(cell.Label);
                if (cell.Label == CL_ChL_FreqR) {
                    EXPECT_EQ(cell.Category, CT_ChannelList);
                }
            }
            for (const int32_t label : rowLabels)
                ASSERT_TRUE(labels.contains(label)) << "row " << row << " lacks label " << label;
        }

        auto keys = KeysOf(file);
        const std::string menu = sheet->DefaultCell().PopupMenu;
        EXPECT_EQ(menu, "GI_PMenu_ChannelList");
        std::set<std::string> offered;
        static const std::regex item(R"(%CT_PopupMenu\.(CL_PMenu_\w+))");
        for (const std::string& line : keys[menu + "_Body"])
            for (std::sregex_iterator it(line.begin(), line.end(), item), end; it != end; ++it)
                offered.insert((*it)[1]);
        EXPECT_EQ(offered, commands);

        std::vector<std::string> listed;
        for (const std::string& line : keys["GI_Sheet_Sel_SetM_TxRxMode_Cells"]) {
            const size_t close = line.find('}');
            ASSERT_NE(close, std::string::npos) << line;
            EXPECT_EQ(line.substr(0, close + 1), "{(%FlexMark[" + std::to_string(listed.size()) + "])}");
            listed.push_back(line.substr(close + 1));
        }
        EXPECT_EQ(listed, modes);
        ASSERT_EQ(keys["GI_NewChTitle"].size(), 1u);
        EXPECT_FALSE(keys["GI_NewChTitle"][0].empty());
    }
}

// The CSV list files: a header line per list with the list's column count, in ASCII (a
// spreadsheet that re-encodes other bytes would make the file unimportable); the
// selection lists the rows use, whole sheets whose texts a file can name unambiguously;
// and every importable or exportable sheet a list sheet whose title survives the title
// line.
TEST(OverlayLint, TheCsvListTextsMakeEveryListFileReadBack)
{
    const ListUse kLists[] = {
        {"GI_Sheet_Sel_SetM_TxRxMode", FlexMark},   {"GI_Sheet_Sel_Misc_Selected", Flex0},
        {"GI_Sheet_Sel_Misc_OnOff", Flex0},         {"GI_Sheet_Sel_Misc_OnOff2", Flex0},
        {"GI_Sheet_Sel_CallType", Flex0},           {"GI_Sheet_Sel_CallSystem", Flex0},
        {"GI_Sheet_Sel_CallSystem_Aus", Flex0},     {"GI_Sheet_Sel_CallDetectTime", Flex0},
        {"GI_Sheet_Sel_Sounding", Flex0},
    };
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        OverlayAsMainTable table(file);
        auto keys = KeysOf(file);

        const auto& headers = keys["GI_Sys_Csv_Export_Header"];
        ASSERT_EQ(headers.size(), static_cast<size_t>(kListMembership - kListChannel + 1));
        for (size_t variant = 0; variant < headers.size(); ++variant) {
            const std::string& header = headers[variant];
            EXPECT_EQ(std::ranges::count(header, ',') + 1, datChCsv::ColumnCount(kListChannel + static_cast<int>(variant)))
                << header;
            EXPECT_TRUE(std::ranges::all_of(header, [](char c) { return c >= 0x20 && c <= 0x7E && c != '"'; }))
                << header;
        }
        ASSERT_EQ(keys["GI_Sys_Dialog_FOpenCsv"].size(), 2u);
        EXPECT_EQ(keys["GI_Sys_Dialog_FOpenCsv"][0], "csv");
        for (const char* key : {"GI_Mess_FileErr_MultiFileDrop", "GI_Mess_FileErr_ImportableSheet",
                                "GI_Mess_FileErr_FileFormat", "GI_Mess_ImportErr_ChNo", "GI_Mess_ImportErr_SheetName",
                                "GI_Mess_ImportErr_Header", "GI_Mess_ImportErr_ChType"})
            EXPECT_FALSE(keys[key].empty() || keys[key][0].empty()) << key;

        for (const ListUse& list : kLists) {
            SCOPED_TRACE(list.key);
            for (const char* part : {"", "_Style", "_BasicCell", "_Cells"})
                ASSERT_TRUE(keys.contains(list.key + std::string(part))) << "no key " << part;
            const auto items = ReadSelectionList(list.key, list.listId);
            std::set<std::string> texts;
            bool holdsZero = false;
            for (const SelectionListItem& item : items) {
                const std::string& text = item.text;
                EXPECT_FALSE(text.empty());
                EXPECT_TRUE(texts.insert(text).second) << "twice: " << text;
                EXPECT_EQ(text.find_first_of(",\""), std::string::npos) << text;
                EXPECT_FALSE(text.starts_with(' ') || text.ends_with(' ')) << text;
                EXPECT_NE(text, "error");
                holdsZero = holdsZero || item.value == 0;
            }
            EXPECT_TRUE(holdsZero) << "the blank entries' value 0";
        }

        for (const auto& [key, values] : keys) {
            if (!key.ends_with("_Style") || values.empty())
                continue;
            const std::string& style = values[0];
            if (style.find("(Importable)") == std::string::npos && style.find("(Exportable)") == std::string::npos)
                continue;
            SCOPED_TRACE(key);
            const std::smatch title = [&] {
                std::smatch match;
                std::regex_search(style, match, std::regex(R"(\(TitleString=([^)]*)\))"));
                return match;
            }();
            ASSERT_FALSE(title.empty()) << "a list sheet needs a title";
            EXPECT_EQ(title[1].str().find(','), std::string::npos) << "a comma would not survive the title line";
            const std::string sheet = key.substr(0, key.size() - std::string("_Style").size());
            ASSERT_TRUE(keys.contains(sheet + "_BasicCell"));
            ChannelVariables scratch{};
            cmcCellObj cell;
            cell.Parse(keys[sheet + "_BasicCell"].at(0), &scratch);
            const int32_t kind = ListOfCategory(cell.Category);
            EXPECT_TRUE(kind >= 27 && kind <= 37) << "category " << cell.Category;
        }
    }
}

// The access-rights window of every language builds its sheet from the main texts: a
// missing key would end the program at the first rights command. Its ticks are the four
// access marks (positions 1, 3, 5 and 7 of the rights byte), each under its heading.
TEST(OverlayLint, TheAccessRightsWindowHasItsSheetWithTheFourMarks)
{
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        testing_support::FakeCellHost host;
        SheetWorkshop workshop(file);
        cuiSheet sheet(workshop.context, workshop.table, "GI_Sheet_Win_AccessRights");
        ASSERT_NO_THROW(sheet.Build());
        std::vector<int32_t> ticks;
        ForEachCell(sheet, [&](cmcCellObj& cell, const std::string& at) {
            if (cell.Label != CL_FBits_AR)
                return;
            ticks.push_back(cell.Index);
            EXPECT_TRUE(cell.HasSecondFlag(kCellFlagS)) << at << " can be ticked";
        });
        EXPECT_EQ(ticks, (std::vector<int32_t>{1, 3, 5, 7}));
        const GridGeometry& grid = sheet.Grid();
        EXPECT_EQ(grid.FixedRows(), 1);
        for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
            if (sheet.GetCell(col, 1).Label == CL_FBits_AR) {
                EXPECT_FALSE(sheet.GetCell(col, 0).Text().empty()) << "a heading over tick column " << col;
            }
    }
}

// The repeater window's sheet builds as a repeater site: a heading row over the end row,
// which holds the eleven repeater columns. Its file dialog has an extension of its own, so
// a repeater file is never taken for a document or a list when dropped; its buttons and
// title strip have their texts, the strip's font white on the strip's teal.
TEST(OverlayLint, TheRepeaterWindowHasItsSheetAndTexts)
{
    const std::set<int32_t> columns = {CL_Rpt_No,  CL_Rpt_FreqR, CL_Rpt_FreqT,   CL_Rpt_RxDat, CL_Rpt_TxDat, CL_Rpt_Nar,
                                       CL_Rpt_Phone, CL_Rpt_Text, CL_Rpt_AreaBit, CL_Rpt_Atr,   CL_Rpt_RfPo};
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        testing_support::FatalCatcher catcher;
        SheetWorkshop workshop(file);
        iuiSh_Mch sheet(workshop.context, workshop.table, "GI_Sheet_RptSetWin");
        sheet.SetParam("R 9");
        sheet.Build();
        const GridGeometry& grid = sheet.Grid();
        ASSERT_EQ(grid.FixedRows(), 1);
        ASSERT_EQ(grid.RowCount(), 2) << "the headings and the end row";
        std::set<int32_t> labels;
        for (int col = 0; col < grid.ColCount(); ++col)
            labels.insert(sheet.GetCell(col, 1).Label);
        EXPECT_EQ(labels, columns);
        EXPECT_FALSE(sheet.GetTitle().empty());

        auto keys = KeysOf(file);
        const std::vector<std::string>& dialog = keys["GI_Sys_Dialog_FOpenRpt"];
        ASSERT_EQ(dialog.size(), 2u);
        EXPECT_EQ(dialog[0], "rpt");
        EXPECT_EQ(dialog[1].find("(*.rpt)"), dialog[1].find('(')) << "the first filter is the repeater files'";
        EXPECT_NE(dialog[1].find(";;"), std::string::npos);
        const std::vector<std::string>& buttons = keys["GI_AppInd_Button_LoadSave"];
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_FALSE(buttons[0].empty());
        EXPECT_FALSE(buttons[1].empty());
        ASSERT_EQ(keys["GI_AppInd_ChTextSheet"].size(), 1u);
        EXPECT_FALSE(keys["GI_AppInd_ChTextSheet"][0].empty());
        ASSERT_EQ(keys["GI_AppInd_chSheet_Usable_Font"].size(), 1u);
        FontSpec font;
        ParseFontSpec(keys["GI_AppInd_chSheet_Usable_Font"][0], font);
        EXPECT_EQ(font.colour, 0xFFFFFFu);
    }
}

// The page texts: the margins are four millimetre values of at least 0 that leave at
// least half of an A4 page each way, the frame font is a whole number of points the
// page can hold, and the title with the revision takes the revision exactly once.
TEST(OverlayLint, ThePrintedPageTextsAreSound)
{
    const auto number = [](std::string field, double& value) {
        TrimBlanks(field);
        const char* end = field.data() + field.size();
        const auto [ptr, error] = std::from_chars(field.data(), end, value);
        return !field.empty() && error == std::errc() && ptr == end;
    };
    for (const auto& file : LanguageOverlays()) {
        SCOPED_TRACE(file.filename().string());
        auto keys = KeysOf(file);

        ASSERT_EQ(keys["GI_Sys_Printer_Margins"].size(), 1u);
        const std::string& line = keys["GI_Sys_Printer_Margins"][0];
        std::vector<double> margins;
        for (int n = 0; const auto field = GetToken(line, ',', n); ++n) {
            double value = -1;
            EXPECT_TRUE(number(*field, value) && value >= 0) << "margin field " << n << " of \"" << line << "\"";
            margins.push_back(value);
        }
        ASSERT_EQ(margins.size(), 4u) << line;
        EXPECT_LE(margins[0] + margins[2], 210.0 / 2) << "left and right leave half of the page's width";
        EXPECT_LE(margins[1] + margins[3], 297.0 / 2) << "top and bottom leave half of the page's height";

        ASSERT_EQ(keys["GI_Sys_Printer_FrameFont"].size(), 1u);
        double points = 0;
        ASSERT_TRUE(number(keys["GI_Sys_Printer_FrameFont"][0], points));
        EXPECT_EQ(points, static_cast<int>(points)) << "a whole number of points";
        EXPECT_GE(points, 6);
        EXPECT_LE(points, 24);

        ASSERT_EQ(keys["GI_Sys_AppTitleRev"].size(), 1u);
        const std::string& titleRev = keys["GI_Sys_AppTitleRev"][0];
        size_t conversions = 0;
        for (size_t at = titleRev.find('%'); at != std::string::npos; at = titleRev.find('%', at + 2))
            conversions += titleRev.compare(at, 2, "%%") != 0;
        EXPECT_EQ(conversions, 1u) << titleRev;
        EXPECT_NE(titleRev.find("%s"), std::string::npos) << titleRev;

        ASSERT_EQ(keys["GI_Sys_Printer_PrintingDialog"].size(), 3u) << "caption, label, button";
        EXPECT_FALSE(keys["GI_Sys_Maker"].empty());
    }
}
