/*
 * Tests for cmcGTex, a keyed line table read from a file given to Open or from a line array given
 * to SetTable, and for cmcHelpGTex. A line starting with '#' names a key, and GetLine(key, n)
 * returns the nth line after that key's first occurrence. Failed lookups raise a fatal error
 * naming the key, which TryGetLine catches and checks. Parameterized tables cover key syntax, the
 * 8191-character line limit, and messages joined by GetGtexMessage. An access suite replays read
 * orders against ModelLines in three source forms, and source tests check how Open, SetTable and
 * lazy file reading behave.
 */
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using testing_support::FatalError;
using testing_support::TempFolder;

namespace {

// Adds the bytes at the end of a file of the folder, as a growing overlay would.
void Append(const TempFolder& folder, const std::string& name, const std::string& content)
{
    // Opens in append mode, so the new bytes land after whatever the table may already have
    // scanned.
    std::ofstream(folder.Path(name), std::ios::binary | std::ios::app) << content;
}

std::string NotFoundText(std::string_view key)
{
    // The full text of the missing-key fatal error, compared exactly so that it must name the key.
    return "GTEX Error !\nThe index '" + std::string(key) + "' was not found.";
}

// The value, or nullopt after the fatal error, which must name the key.
std::optional<std::string> TryGetLine(cmcGTex& table, std::string_view key, int n)
{
    // While the catcher lives, a fatal error arrives as a FatalError exception, caught below.
    testing_support::FatalCatcher catcher;
    try {
        return table.GetLine(key, n);
    } catch (const FatalError& e) {
        EXPECT_EQ(e.what(), NotFoundText(key));
        return std::nullopt;
    }
}

std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd)
{
    std::string text;
    for (const auto& line : lines)
        text += line + lineEnd;
    return text;
}

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    // Uses each case's name field as the suffix of the generated test name.
    return info.param.name;
}

class GTexTest : public testing::Test {
protected:
    void OpenText(const std::string& content) { table_.Open(folder_.Write("table.OVL", content)); }

    testing_support::FatalCatcher fatal_; // an unexpected fatal error fails the test, not the run
    TempFolder folder_;
    cmcGTex table_;
};

// --- Key rules --------------------------------------------------------------

struct KeyRuleCase {
    const char* name;
    std::string content;
    std::string key;
    int n;
    std::optional<std::string> expected; // nullopt: fatal
};

// Only the first occurrence of a key counts, and keys after "#End_Of_Ovl" are never found. "#"
// alone is a value, not an empty key, and everything after '#' up to the line end, blanks
// included, is the key. A leading byte order mark is skipped. Values run on past a key's own list,
// so A value 1 is "#B". Reading past the end of the file, or using a negative n, is fatal.
const KeyRuleCase kKeyRuleCases[] = {
    {"FirstOccurrenceWins", "#K\nfirst\n#K\nsecond\n#End_Of_Ovl\n", "K", 0, "first"},
    {"KeyAfterEndIsMissing", "#A\na\n#End_Of_Ovl\n#B\nb\n", "B", 0, std::nullopt},
    {"BareHashIsAValue", "#K\n#\nnext\n#End_Of_Ovl\n", "K", 0, "#"},
    {"BareHashIsNoKey", "#K\n#\nnext\n#End_Of_Ovl\n", "", 0, std::nullopt},
    {"HashBlankWordIsKeyWithBlank", "# x\nv\n#End_Of_Ovl\n", " x", 0, "v"},
    {"HashBlankWordIsNotTheWord", "# x\nv\n#End_Of_Ovl\n", "x", 0, std::nullopt},
    {"KeysAreCaseSensitive", "#Key\nv\n#End_Of_Ovl\n", "key", 0, std::nullopt},
    {"TrailingBlankIsPartOfKey", "#K \nv\n#End_Of_Ovl\n", "K", 0, std::nullopt},
    {"CrLfLineEnds", "#A\r\na\r\n#K\r\nv0\r\nv1\r\n#End_Of_Ovl\r\n", "K", 1, "v1"},
    {"ByteOrderMarkBeforeFirstKey", "\xEF\xBB\xBF#K\nv\n#End_Of_Ovl\n", "K", 0, "v"},
    {"LastLineWithoutLineEnd", "#K\nv", "K", 0, "v"},
    {"EmptyValue", "#K\n\nv\n#End_Of_Ovl\n", "K", 0, ""},
    {"PastOwnValuesIsNextKeyLine", "#A\na\n#B\nb\n#End_Of_Ovl\n", "A", 1, "#B"},
    {"PastEndOfFile", "#K\nv\n", "K", 1, std::nullopt},
    {"PastEndOfFileWithoutLineEnd", "#K\nv", "K", 1, std::nullopt},
    {"NegativeValue", "#K\nv\n#End_Of_Ovl\n", "K", -1, std::nullopt},
    {"EmptyFile", "", "K", 0, std::nullopt},
};

class GTexKeyRuleTest : public GTexTest, public testing::WithParamInterface<KeyRuleCase> {};

TEST_P(GTexKeyRuleTest, LooksUpTheValue)
{
    OpenText(GetParam().content);
    EXPECT_EQ(TryGetLine(table_, GetParam().key, GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, GTexKeyRuleTest, testing::ValuesIn(kKeyRuleCases), CaseName<KeyRuleCase>);

// --- Line length ------------------------------------------------------------

struct LongLineCase {
    const char* name;
    std::string content;               // the values of key "K" as written in the file
    std::vector<std::string> expected; // the values read back
};

// 8191 characters is the longest file line read as one value. A carriage return is stripped only
// when it falls within that limit.
const std::string kFull(8191, 'x');

const LongLineCase kLongLineCases[] = {
    {"LimitFitsOneLine", kFull + "\n", {kFull}},
    {"LimitFitsOneCrLfLine", kFull + "\r\n", {kFull}},
    {"LongerLineSplits", kFull + "yz\n", {kFull, "yz"}},
    {"TwiceTheLimitSplitsTwice", kFull + kFull + "\n", {kFull, kFull}},
    {"CarriageReturnAfterLimitStartsNextLine", kFull + "\ry\n", {kFull, "\ry"}},
    {"CarriageReturnInsideLimitIsStripped", kFull.substr(1) + "\r\n", {kFull.substr(1)}},
};

class GTexLongLineTest : public GTexTest, public testing::WithParamInterface<LongLineCase> {};

TEST_P(GTexLongLineTest, FileLineOverTheLimitReadsAsSeveralLines)
{
    const auto& expected = GetParam().expected;
    const int count = static_cast<int>(expected.size());
    // The values sit between "#K" and the end marker, so index count must land on the end marker.
    OpenText("#K\n" + GetParam().content + "#End_Of_Ovl\n");
    // In order, then backwards: restarts and cached lines must agree with the first pass.
    for (int n = 0; n < count; ++n)
        EXPECT_EQ(table_.GetLine("K", n), expected[n]) << "value " << n;
    // Reading the end marker at index count shows that the split made exactly count values.
    EXPECT_EQ(table_.GetLine("K", count), "#End_Of_Ovl");
    for (int n = count - 1; n >= 0; --n)
        EXPECT_EQ(table_.GetLine("K", n), expected[n]) << "value " << n;
}

INSTANTIATE_TEST_SUITE_P(Lines, GTexLongLineTest, testing::ValuesIn(kLongLineCases), CaseName<LongLineCase>);

TEST(GTexLines, ArrayLineOverTheLimitIsCut)
{
    cmcGTex table;
    // An array line over the limit is cut, not split: the tail is dropped, and the next array
    // entry becomes value 1. SetTable returns 1 when it takes the lines.
    ASSERT_EQ(table.SetTable({"#K", kFull + "tail", "next", "#End_Of_Ovl"}), 1);
    EXPECT_EQ(table.GetLine("K", 0), kFull);
    EXPECT_EQ(table.GetLine("K", 1), "next");
}

TEST(GTexLines, ArrayLineEndsAtItsFirstNewline)
{
    cmcGTex table;
    // An array entry ends at its first newline, and "two" is dropped rather than becoming a value.
    ASSERT_EQ(table.SetTable({"#K", "one\ntwo", "next"}), 1);
    EXPECT_EQ(table.GetLine("K", 0), "one");
    EXPECT_EQ(table.GetLine("K", 1), "next");
}

// --- Access patterns, against the lines the table was made from -------------

enum class Form { LfFile, CrLfFile, LineArray };

constexpr int kKeys = 15;
constexpr int kValues = 6; // each list: five texts and the closing "#"

// Keys "#Key0" .. "#Key14", each with its list, then a second "#Key12" that must
// never be found, then "#End_Of_Ovl".
std::vector<std::string> ModelLines()
{
    std::vector<std::string> lines;
    for (int k = 0; k < kKeys; ++k) {
        lines.push_back("#Key" + std::to_string(k));
        for (int n = 0; n + 1 < kValues; ++n)
            lines.push_back(n == 2 ? "" : "text " + std::to_string(k) + "." + std::to_string(n));
        lines.push_back("#");
    }
    // The second "#Key12" follows all the lists; lookups must keep returning the first occurrence.
    lines.insert(lines.end(), {"#Key12", "second occurrence", "#", "#End_Of_Ovl"});
    return lines;
}

class GTexAccessTest : public testing::TestWithParam<Form> {
protected:
    void SetUp() override
    {
        switch (GetParam()) {
        case Form::LfFile:
            table_.Open(folder_.Write("model.OVL", Join(lines_, "\n")));
            break;
        case Form::CrLfFile:
            table_.Open(folder_.Write("model.OVL", Join(lines_, "\r\n")));
            break;
        case Form::LineArray:
            table_.SetTable(lines_);
            break;
        }
    }

    // Value n of key k, as the reference split of the table gives it.
    std::string Reference(int k, int n) const { return lines_[k * (kValues + 1) + 1 + n]; }

    void ExpectReads(const std::vector<std::pair<int, int>>& reads)
    {
        for (const auto& [k, n] : reads)
            ASSERT_EQ(table_.GetLine("Key" + std::to_string(k), n), Reference(k, n)) << "Key" << k << " value " << n;
    }

    const std::vector<std::string> lines_ = ModelLines();
    testing_support::FatalCatcher fatal_;
    TempFolder folder_;
    cmcGTex table_;
};

TEST_P(GTexAccessTest, InOrderThenBackToTheFirstValue)
{
    // Going back to value 0 after reading forward checks that the table can restart within a key's
    // values.
    ExpectReads({{3, 0}, {3, 1}, {3, 2}, {3, 0}, {3, 1}});
}

TEST_P(GTexAccessTest, JumpForwardThenBack)
{
    ExpectReads({{4, 5}, {4, 2}, {4, 3}, {4, 6}});
}

TEST_P(GTexAccessTest, ShuffledReadsAcrossAllKeys)
{
    std::vector<std::pair<int, int>> reads;
    for (int k = 0; k < kKeys; ++k)
        for (int n = 0; n <= kValues; ++n) // n == kValues reaches the next key's line
            reads.emplace_back(k, n);
    // A fixed seed gives the same three shuffled orders on every run.
    std::mt19937 random(5520);
    for (int round = 0; round < 3; ++round) {
        std::ranges::shuffle(reads, random);
        ExpectReads(reads);
    }
}

TEST_P(GTexAccessTest, KeysDeepInTheListAfterAFullScan)
{
    // A missing key first: every key is then in the list, in file order, the second
    // "Key12" included. Keys asked for from deep in the list move to its front and
    // must still win over their second occurrence.
    ASSERT_EQ(TryGetLine(table_, "Missing", 0), std::nullopt);
    for (int round = 0; round < 3; ++round)
        for (int k = kKeys - 1; k >= 0; --k)
            ExpectReads({{k, 0}, {12, 1}, {k, 4}});
}

std::string FormName(const testing::TestParamInfo<Form>& info)
{
    switch (info.param) {
    case Form::LfFile:
        return "LfFile";
    case Form::CrLfFile:
        return "CrLfFile";
    case Form::LineArray:
        break;
    }
    return "LineArray";
}

INSTANTIATE_TEST_SUITE_P(Forms, GTexAccessTest, testing::Values(Form::LfFile, Form::CrLfFile, Form::LineArray),
                         FormName);

// --- Messages ---------------------------------------------------------------

struct MessageCase {
    const char* name;
    std::vector<std::string> lines;
    std::optional<std::string> expected; // nullopt: fatal
};

const MessageCase kMessageCases[] = {
    {"EmptyValueIsAnEmptyLine", {"#M", "a", "", "b", "#", "#End_Of_Ovl"}, "a\n\nb"},
    {"EndsAtTheNextKey", {"#M", "one", "two", "#Next", "x", "#End_Of_Ovl"}, "one\ntwo"},
    {"ClosedAtOnceIsEmpty", {"#M", "#", "x", "#End_Of_Ovl"}, ""},
    {"NextKeyAtOnceIsEmpty", {"#M", "#Next", "x", "#End_Of_Ovl"}, ""},
    {"UnclosedAtTheEnd", {"#M", "a"}, std::nullopt},
};

class GtexMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(GtexMessageTest, JoinsTheValuesUpToTheClosingLine)
{
    cmcGTex table;
    ASSERT_EQ(table.SetTable(GetParam().lines), 1);
    std::optional<std::string> message;
    testing_support::FatalCatcher catcher;
    try {
        message = GetGtexMessage(table, "M");
    } catch (const FatalError& e) {
        EXPECT_EQ(e.what(), NotFoundText("M"));
    }
    EXPECT_EQ(message, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Messages, GtexMessageTest, testing::ValuesIn(kMessageCases), CaseName<MessageCase>);

// --- Sources ----------------------------------------------------------------

TEST_F(GTexTest, MissingFileIsFatalAtEveryLookupNamingItsKey)
{
    // Open of a missing file still returns 1. The failure appears at every lookup, and each fatal
    // error names its own key.
    EXPECT_EQ(table_.Open(folder_.Path("missing.OVL")), 1);
    EXPECT_EQ(TryGetLine(table_, "GI_First", 0), std::nullopt);
    EXPECT_EQ(TryGetLine(table_, "GI_Second", 0), std::nullopt);
}

TEST(GTexSource, TableWithoutSourceIsFatal)
{
    cmcGTex table;
    // A table given neither Open nor SetTable fails at lookup.
    EXPECT_EQ(TryGetLine(table, "K", 0), std::nullopt);
}

TEST_F(GTexTest, OpenDropsTheOldFilesKeys)
{
    table_.Open(folder_.Write("old.OVL", "#K\nold\n#OnlyOld\no\n#End_Of_Ovl\n"));
    ASSERT_EQ(table_.GetText("K"), "old");
    ASSERT_EQ(table_.GetText("OnlyOld"), "o");
    // Reopening returns 1 and drops every key of the previous file.
    EXPECT_EQ(table_.Open(folder_.Write("new.OVL", "#K\nnew\n#End_Of_Ovl\n")), 1);
    EXPECT_EQ(table_.GetText("K"), "new");
    EXPECT_EQ(TryGetLine(table_, "OnlyOld", 0), std::nullopt);
}

TEST_F(GTexTest, SetTableOnlyWhileTheTableHasNoSource)
{
    cmcGTex lines;
    EXPECT_EQ(lines.SetTable({"#K", "first", "#End_Of_Ovl"}), 1);
    // A second SetTable returns 0 and keeps the first lines. SetTable after Open likewise returns
    // 0 and keeps the file.
    EXPECT_EQ(lines.SetTable({"#K", "second", "#End_Of_Ovl"}), 0);
    EXPECT_EQ(lines.GetText("K"), "first");

    OpenText("#K\nfile\n#End_Of_Ovl\n");
    EXPECT_EQ(table_.SetTable({"#K", "lines", "#End_Of_Ovl"}), 0);
    EXPECT_EQ(table_.GetText("K"), "file");
}

TEST_F(GTexTest, FatalLookupLeavesTheTableUsable)
{
    // The file has no end marker, so B value 5 runs past the end of the file. After both fatal
    // lookups, ordinary reads still work.
    OpenText("#A\na0\na1\n#B\nb0\n");
    EXPECT_EQ(TryGetLine(table_, "Missing", 0), std::nullopt);
    EXPECT_EQ(TryGetLine(table_, "B", 5), std::nullopt);
    EXPECT_EQ(table_.GetLine("A", 1), "a1");
    EXPECT_EQ(table_.GetLine("B", 0), "b0");
}

// Bytes this process has read from files so far; nullopt where the kernel does not say.
std::optional<long long> BytesReadSoFar()
{
    // Reads the Linux per-process counter file. Where it is absent, the stream fails, the loop
    // never runs, and nullopt is returned.
    std::ifstream io("/proc/self/io");
    std::string line;
    while (std::getline(io, line)) {
        if (!line.starts_with("rchar: "))
            continue;
        long long bytes = 0;
        // Parses the number that follows the 7-character "rchar: " prefix.
        const auto [end, error] = std::from_chars(line.data() + 7, line.data() + line.size(), bytes);
        if (error == std::errc())
            return bytes;
    }
    return std::nullopt;
}

TEST_F(GTexTest, LookupOfAnEarlyKeyReadsLittleOfALargeFile)
{
    const std::string filler = std::string(99, 'f') + "\n";
    std::string text = "#Early\nvalue\n";
    // 40000 filler lines of 100 bytes each, about 4 MB between the two keys.
    for (int i = 0; i < 40000; ++i)
        text += filler;
    OpenText(text + "#Late\nlate\n#End_Of_Ovl\n");
    const auto before = BytesReadSoFar();
    if (!before)
        GTEST_SKIP() << "the kernel does not count the bytes read";
    EXPECT_EQ(table_.GetLine("Early", 0), "value");
    // Fewer than 64 KiB read from a file of about 4 MB shows that the lookup stopped near
    // "#Early".
    EXPECT_LT(*BytesReadSoFar() - *before, 64 * 1024) << "of a file of " << text.size() << " bytes";
}

TEST_F(GTexTest, LookupScansTheFileOnlyAsFarAsTheKey)
{
    // Keys appended after the first lookup are found: that lookup's scan stopped at
    // its key and kept no copy of the file.
    table_.Open(folder_.Write("growing.OVL", "#A\na\n#B\nb\n"));
    ASSERT_EQ(table_.GetText("A"), "a");
    // Keys are appended to the file after the first lookup has already been made.
    Append(folder_, "growing.OVL", "#C\nc\n#End_Of_Ovl\n");
    EXPECT_EQ(table_.GetText("C"), "c");
    EXPECT_EQ(table_.GetText("B"), "b");
}

TEST_F(GTexTest, FileIsOpenedAtTheFirstLookup)
{
    table_.Open(folder_.Path("late.OVL"));
    // The file is created only after Open, which works because it is opened at the first lookup.
    folder_.Write("late.OVL", "#K\nv\n#End_Of_Ovl\n");
    EXPECT_EQ(table_.GetText("K"), "v");
}

TEST_F(GTexTest, HelpTableNamesAreTheTableOperations)
{
    cmcHelpGTex help;
    // SetFileName returns 1 and replaces the file, and GetText takes the value index as its second
    // argument.
    EXPECT_EQ(help.SetFileName(folder_.Write("old.OVL", "#K\nold0\nold1\n#Old\no\n#End_Of_Ovl\n")), 1);
    EXPECT_EQ(help.GetText("K", 1), "old1");
    EXPECT_EQ(help.SetFileName(folder_.Write("new.OVL", "#K\nnew0\nnew1\n#End_Of_Ovl\n")), 1);
    EXPECT_EQ(help.GetText("K", 1), "new1");
    EXPECT_EQ(TryGetLine(help, "Old", 0), std::nullopt);
}

} // namespace
