/*
 * Tests how the language index table is read and how OpenTextTables loads the index, main and help
 * tables. CountLanguages and LanguageName run on in-memory tables built by LanguageIndex.
 * OpenTextTables runs on a temporary folder holding the index file, a main table per language that
 * names its help table under GI_Sys_MyHelpOvl, and those help tables. A missing file or entry
 * shows as a fatal error, caught by FatalCatcher, and for the help table only at its first lookup.
 */
#include "foundation/OverlayFiles.h"

#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines of a language index holding the list.
std::vector<std::string> LanguageIndex(std::vector<std::string> list)
{
    // Wraps the list in the section key and end marker that WriteBase also writes around an index
    // on disk.
    list.insert(list.begin(), "#GI_Sys_Language");
    list.push_back("#End_Of_Ovl");
    return list;
}

// --- The language list ------------------------------------------------------

struct CountCase {
    const char* name;
    std::vector<std::string> list;
    int expected;
};

// Lines that never close the list, for the cases that run past the counting limit.
std::vector<std::string> Unclosed(int lines) { return std::vector<std::string>(lines, "Name\tFILE.OVL"); }

// The count stops at the first line starting with '#' or after 255 list lines, whichever comes
// first: 300 unclosed lines count 255, and 255 lines followed by '#' count 255 as well.
const CountCase kCountCases[] = {
    {"ClosedByBareHash", {"A\ta.OVL", "B\tb.OVL", "C\tc.OVL", "#"}, 3},
    {"ClosedByNextKey", {"A\ta.OVL", "#GI_Other", "x"}, 1},
    {"EmptyList", {"#"}, 0},
    {"ClosedAtTheLastExaminedLine", [] { auto l = Unclosed(255); l.push_back("#"); return l; }(), 255},
    {"NotClosedWithinTheExaminedLines", Unclosed(300), 255},
};

class CountLanguagesTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountLanguagesTest, CountsUpToTheClosingLine)
{
    cmcGTex base;
    base.SetTable(LanguageIndex(GetParam().list));
    EXPECT_EQ(CountLanguages(base), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, CountLanguagesTest, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// A line with no tab gives the whole line as its name, and anything after a second tab is not part
// of the name.
TEST(LanguageName, IsTheFieldBeforeTheFirstTab)
{
    cmcGTex base;
    base.SetTable(LanguageIndex({"English\tKTR_ENG.OVL", "Deutsch\tKTR_DEU.OVL\tmore", "NoTab", "#"}));
    EXPECT_EQ(LanguageName(base, 0), "English");
    EXPECT_EQ(LanguageName(base, 1), "Deutsch");
    EXPECT_EQ(LanguageName(base, 2), "NoTab");
}

// --- Opening the three tables ----------------------------------------------

// A data folder with the language index and, for each language, its main and help table.
class OpenTextTablesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each index line is a name, a tab and the main table's file; the field after a second tab
        // must not disturb the file name.
        WriteBase({"English\tMAIN_0.OVL", "Deutsch\tMAIN_1.OVL\tignored field", "Nihongo\tMAIN_2.OVL", "#"});
        // Table n's text ends in n, and its main table names HELP_n.OVL under GI_Sys_MyHelpOvl, so
        // each lookup shows which language was loaded.
        for (const char* i : {"0", "1", "2"}) {
            data_.Write(std::string("MAIN_") + i + ".OVL",
                        std::string("#GI_Sys_MyHelpOvl\nHELP_") + i + ".OVL\n#GI_Text\nmain " + i + "\n#End_Of_Ovl\n");
            data_.Write(std::string("HELP_") + i + ".OVL",
                        std::string("#GI_Help_Main\nhelp ") + i + "\n#End_Of_Ovl\n");
        }
    }

    void WriteBase(const std::vector<std::string>& list) const
    {
        std::string text = "#GI_Sys_Language\n";
        for (const auto& line : list)
            text += line + "\n";
        data_.Write("KTR5520.OVL", text + "#End_Of_Ovl\n");
    }

    testing_support::FatalCatcher fatal_; // an unexpected fatal error fails the test, not the run
    testing_support::TempFolder data_;
    cmcGTex base_;
    cmcGTex main_;
    cmcHelpGTex help_;
};

struct LanguageCase {
    int stored;
    int chosen;
};

class LanguageChoiceTest : public OpenTextTablesTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoiceTest, OpensTheChosenLanguagesTables)
{
    int language = GetParam().stored;
    OpenTextTables(data_.Path(), language, base_, main_, help_);
    const std::string chosen = std::to_string(GetParam().chosen);
    // OpenTextTables writes the language it actually used back into its argument.
    EXPECT_EQ(language, GetParam().chosen);
    EXPECT_EQ(main_.GetText("GI_Text"), "main " + chosen);
    EXPECT_EQ(help_.GetText("GI_Help_Main", 0), "help " + chosen);
}

// Numbers outside 0..2, the three listed languages, fall back to 0: 3, -1, INT_MIN and INT_MAX all
// open language 0's tables.
INSTANTIATE_TEST_SUITE_P(Numbers, LanguageChoiceTest,
                         testing::Values(LanguageCase{0, 0}, LanguageCase{1, 1}, LanguageCase{2, 2},
                                         LanguageCase{3, 0}, LanguageCase{-1, 0}, LanguageCase{INT_MIN, 0},
                                         LanguageCase{INT_MAX, 0}));

TEST_F(OpenTextTablesTest, LanguageLineWithoutTabMakesTheMainTablesFirstLookupFatal)
{
    // With no file name after the language, the main table has no GI_Sys_MyHelpOvl entry, and that
    // lookup inside OpenTextTables is fatal.
    WriteBase({"English", "#"});
    int language = 0;
    EXPECT_FATAL(OpenTextTables(data_.Path(), language, base_, main_, help_),
                 "GTEX Error !\nThe index 'GI_Sys_MyHelpOvl' was not found.");
}

TEST_F(OpenTextTablesTest, MissingLanguageIndexIsFatal)
{
    // Without the index file even the GI_Sys_Language lookup fails.
    fs::remove(data_.Path() / "KTR5520.OVL");
    int language = 0;
    EXPECT_FATAL(OpenTextTables(data_.Path(), language, base_, main_, help_),
                 "GTEX Error !\nThe index 'GI_Sys_Language' was not found.");
}

TEST_F(OpenTextTablesTest, MissingHelpTableIsFatalAtItsFirstLookup)
{
    // OpenTextTables still returns and the main table works; the missing help file shows only when
    // the help table is first read.
    fs::remove(data_.Path() / "HELP_0.OVL");
    int language = 0;
    OpenTextTables(data_.Path(), language, base_, main_, help_);
    EXPECT_EQ(main_.GetText("GI_Text"), "main 0");
    EXPECT_FATAL(help_.GetText("GI_Help_Main", 0), "The index 'GI_Help_Main' was not found.");
}

TEST_F(OpenTextTablesTest, ReopeningSwitchesLanguage)
{
    int language = 2;
    OpenTextTables(data_.Path(), language, base_, main_, help_);
    ASSERT_EQ(main_.GetText("GI_Text"), "main 2");
    // The same three objects are reused, and the second call replaces the first language's text in
    // each of them.
    language = 1;
    OpenTextTables(data_.Path(), language, base_, main_, help_);
    EXPECT_EQ(main_.GetText("GI_Text"), "main 1");
    EXPECT_EQ(help_.GetText("GI_Help_Main", 0), "help 1");
}

} // namespace
