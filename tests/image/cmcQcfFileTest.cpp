/*
 * Tests cmcQcfFile, which saves the attached cmcEeprom image as a text file and loads it back into
 * that image. The file has an eight-digit header line, `#Comment` and `#MapRev` lines, then data
 * lines made of a four-digit address, a two-digit count and the data bytes, all in hex. The
 * fixture fills a shared image with a page-dependent pattern and prepares savers and loaders for
 * model 3, so each load writes into that one image and can be compared with the pattern or a saved
 * copy. The tests check the exact saved text and its 16-byte blocks, that damaged or unreadable
 * files are refused with the image left as it was, how the map revision is taken, and the coverage
 * check. They also check how a save replaces its target: through links, with the old permissions
 * and owner kept, and with nothing left behind when it fails.
 */
#include "image/cmcQcfFile.h"

#include "foundation/BoundedLine.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"
#include "platform/RegularFile.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Code = cmcQcfFile::Code;
using testing_support::ReadFileBytes;

// The reason the system gives for an error, as a failed save or load reports it.
std::string Reason(std::errc error) { return std::make_error_code(error).message(); }

// Splits on '\n' only; getline drops the empty piece after a final line end, so a file ending in
// '\n' yields no empty last line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A byte pattern that differs between the 256-byte pages of the image.
uint8_t PatternByte(int address) { return static_cast<uint8_t>(address + (address >> 8)); }

// Gives every address a known value, so a load's writes and a refused load's undo can both be
// checked against it.
void FillPattern(cmcEeprom& image)
{
    for (int address = 0; address < image.Size(); ++address)
        image.SetByte(address, PatternByte(address));
}

// Files for the load tests: a header of model type 3 and a data line whose bytes
// (0xAA) differ from the pattern, so a load that is not undone shows.
const std::string kHead = "35000004\n#Comment=c\n#MapRev=2\n";
// Address 0x0000, count 0x10, then 32 hex digits for sixteen bytes of 0xAA, covering 0x0000 to
// 0x000F.
const std::string kLine0 = "000010" + std::string(32, 'A') + "\n";
// The longest line the reader takes, line end excluded: its line-length limit and the
// characters it skips past it, the line end the last of them.
constexpr size_t kLongestSkippedLine = 1024 + kLineSkipLimit - 1;

// No text table is installed: the file layer needs none.
class QcfFileTest : public testing::Test {
protected:
    // Every test starts with the patterned image attached to `file`, which is ready to save as
    // model 3.
    void SetUp() override
    {
        FillPattern(image);
        Prepare(file);
    }

    // Every object prepared here shares the fixture's one image, so a load through any of them
    // changes `image`.
    void Prepare(cmcQcfFile& f)
    {
        f.AttachImage(image);
        PrepareModelFile(f, 3);
    }

    // A loader's revision as a new object has it, so only the file's own line can
    // make the map-revision check pass.
    void PrepareLoader(cmcQcfFile& f)
    {
        Prepare(f);
        f.SetMapRev(-1);
    }

    // A failure and the system's reason for it.
    static void ExpectFailure(const cmcQcfFile::Result& result, int code, std::errc reason)
    {
        EXPECT_EQ(result.code, code);
        EXPECT_EQ(result.detail, Reason(reason));
    }

    // Lists only the folder's top level, which is enough to show that a save left no temporary
    // file beside its target.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempFolder folder;
    cmcEeprom image{cmcEeprom::kImageSize};
    cmcQcfFile file;
};

// Two ranges that overlap: 0x0005–0x0015 and nearly the whole image.
TEST_F(QcfFileTest, SaveWritesBlockAlignedLinesThatLoadBack)
{
    const CloneRange ranges[] = {{0x0005, 0x0015}, {0x0000, 0xFFEF}};
    // The saved header replaces the line break and the tab in the comment with spaces, as the
    // second line checks.
    file.SetComment("Line\nbreak\tand tab");
    const std::string path = folder.Path("doc.qcf").string();
    const cmcQcfFile::Result saved = file.Save(path, ranges);
    ASSERT_EQ(saved.code, Code::kOk);
    EXPECT_EQ(saved.detail, "");

    const std::string text = ReadFileBytes(path);
    ASSERT_TRUE(text.ends_with('\n'));
    const auto lines = SplitLines(text);
    // Three header lines, two lines for the first range (0x05–0x0F is 11 bytes, 0x10–0x15 is 6),
    // and 0xFFF0 / 16 = 4095 full lines for the second.
    ASSERT_EQ(lines.size(), 3u + 2u + 4095u);
    EXPECT_EQ(lines[0], "35000004");
    EXPECT_EQ(lines[1], "#Comment=Line break and tab");
    EXPECT_EQ(lines[2], "#MapRev=2");
    // Count 0x0B is the 11 bytes from 0x05 to the block end at 0x0F; the pattern makes each byte
    // equal its address here.
    EXPECT_EQ(lines[3], "00050B05060708090A0B0C0D0E0F");
    EXPECT_EQ(lines[4], "001006101112131415");
    EXPECT_EQ(lines[5], "000010000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(lines.back(), "FFE010DFE0E1E2E3E4E5E6E7E8E9EAEBECEDEE");
    // Each line of the second range starts on a multiple of 16 and carries 0x10 bytes.
    for (size_t i = 5; i < lines.size(); ++i) {
        char start[8];
        std::snprintf(start, sizeof start, "%04X10", static_cast<unsigned>(16 * (i - 5)));
        ASSERT_EQ(lines[i].substr(0, 6), start) << "line " << i;
    }

    const cmcEeprom before = image;
    // Zeroing the image before the load means only the loaded bytes can make it equal to the copy
    // again.
    image.Fill(0);
    cmcQcfFile reader;
    PrepareLoader(reader);
    const cmcQcfFile::Result loaded = reader.Load(path, ranges);
    EXPECT_EQ(loaded.code, Code::kOk);
    EXPECT_EQ(loaded.detail, "");
    EXPECT_TRUE(image.Equals(before));
    // The loader remembers which addresses it read, so coverage against the same ranges passes;
    // the bytes written twice by the overlap are identical.
    EXPECT_EQ(reader.CheckCoverage(ranges), Code::kOk);
    // The revision comes from the file's `#MapRev=2`, because PrepareLoader cleared the loader's
    // own revision.
    EXPECT_EQ(reader.MapRev(), 2);
}

// Worked numbers: 0x0003–0x0042 splits at each 16-byte boundary into 13 bytes at 0x03, three full
// blocks, and 3 bytes at 0x40; 0x00FE–0x0101 splits at 0x0100; the one-byte range 0x0200 gives one
// line.
TEST_F(QcfFileTest, EveryDataLineStaysInsideOneSixteenByteBlock)
{
    const CloneRange ranges[] = {{0x0003, 0x0042}, {0x00FE, 0x0101}, {0x0200, 0x0200}};
    const std::string path = folder.Path("doc.qcf").string();
    ASSERT_EQ(file.Save(path, ranges).code, Code::kOk);
    const auto lines = SplitLines(ReadFileBytes(path));
    std::vector<std::pair<int, int>> runs;
    for (size_t i = 3; i < lines.size(); ++i)
        runs.emplace_back(std::stoi(lines[i].substr(0, 4), nullptr, 16), std::stoi(lines[i].substr(4, 2), nullptr, 16));
    const std::vector<std::pair<int, int>> expected = {{0x0003, 13}, {0x0010, 16}, {0x0020, 16}, {0x0030, 16},
                                                       {0x0040, 3},  {0x00FE, 2},  {0x0100, 2},  {0x0200, 1}};
    EXPECT_EQ(runs, expected);
}

TEST_F(QcfFileTest, RangeListEndsAtTheFirstReversedPair)
{
    // `{1, 0}` has its start after its end, so the list stops there and 0x0020–0x002F is never
    // saved.
    const CloneRange ranges[] = {{0x0000, 0x000F}, {1, 0}, {0x0020, 0x002F}};
    const std::string path = folder.Path("doc.qcf").string();
    ASSERT_EQ(file.Save(path, ranges).code, Code::kOk);
    // Three header lines and the one data line for 0x0000–0x000F.
    EXPECT_EQ(SplitLines(ReadFileBytes(path)).size(), 4u);
}

TEST_F(QcfFileTest, RangeOutsideTheImageIsAFaultOfTheProgram)
{
    // The range ends at 0xFFF0, one past 0xFFEF, which is where the damaged-file cases show the
    // image stops.
    const CloneRange ranges[] = {{0xFFE0, 0xFFF0}};
    EXPECT_FATAL(file.Save(folder.Path("doc.qcf").string(), ranges), "outside the image");
    EXPECT_FATAL(file.CheckCoverage(ranges), "outside the image");
}

TEST_F(QcfFileTest, DamagedFilesAreRefusedAndLeaveTheImageAsItWas)
{
    // Source picks what the path names; Check picks how the loader's model check is set before the
    // load.
    enum class Source { Text, Missing, Folder, Pipe, Device };
    enum class Check { Model, Words, RefusesWithoutCode };
    struct Case {
        const char* name;
        int code;
        std::string text;
        // An empty list means the load is called without ranges.
        std::vector<CloneRange> ranges = {};
        Source source = Source::Text;
        Check check = Check::Model;
    };
    // The map revision and one good data line, put after each header under test.
    const std::string body = "#MapRev=2\n" + kLine0;
    const Case cases[] = {
        {"header holding a letter", Code::kFormat, "3500000A\n" + body},
        {"header of seven digits", Code::kFormat, "3500004\n" + body},
        {"header of nine digits", Code::kFormat, "350000004\n" + body},
        {"empty file", Code::kFormat, ""},
        {"model word of another model", Code::kModel, "35010004\n" + body},
        {"variant word the model check refuses", Code::kExtra, "35000003\n" + body},
        {"check refusing without a code", Code::kModel, "35000004\n" + body, {}, Source::Text, Check::RefusesWithoutCode},
        {"other model word, no model check", Code::kModel, "35010004\n" + body, {}, Source::Text, Check::Words},
        {"other variant word, no model check", Code::kExtra, "35000001\n" + body, {}, Source::Text, Check::Words},
        {"no map revision line", Code::kMapRev, "35000004\n#Comment=c\n" + kLine0},
        {"map revision refused", Code::kMapRev, "35000004\n#MapRev=1\n" + kLine0},
        {"map revision only inside a comment", Code::kMapRev, "35000004\n#Comment=MapRev=2\n" + kLine0},
        {"non-hex digit", Code::kFormat, kHead + kLine0 + "00101G" + std::string(30, 'B') + "\n"},
        {"one digit short of the count", Code::kFormat, kHead + kLine0 + "001010" + std::string(31, 'B') + "\n"},
        {"line shorter than one byte", Code::kFormat, kHead + kLine0 + "001000\n"},
        {"line longer than the format allows", Code::kFormat, kHead + kLine0 + "0010FF" + std::string(600, 'B') + "\n"},
        {"line far longer than any line", Code::kFormat, kHead + kLine0 + "0010FF" + std::string(1 << 20, 'B') + "\n"},
        {"comment line a character past what the reader skips", Code::kFormat,
         kHead + "#" + std::string(kLongestSkippedLine, 'C') + "\n" + kLine0},
        {"byte-order mark after the header's first character", Code::kFormat, "3\xEF\xBB\xBF" "5000004\n" + body},
        {"address past the image", Code::kData, kHead + kLine0 + "FFF001BB\n"},
        {"run past the end of the image", Code::kData, kHead + kLine0 + "FFEF02BBBB\n"},
        {"expected byte missing", Code::kCoverage, kHead + kLine0, {{0x0000, 0x001F}}},
        {"byte outside the ranges", Code::kData, kHead + kLine0 + "001001BB\n", {{0x0000, 0x000F}}},
        {"header only, with ranges", Code::kCoverage, kHead, {{0x0000, 0x000F}}},
        {"no such file", Code::kFileOpen, "", {}, Source::Missing},
        {"a folder", Code::kFileOpen, "", {}, Source::Folder},
        {"a named pipe no one writes to", Code::kFileOpen, "", {}, Source::Pipe},
        {"a link to an endless device", Code::kFileOpen, "", {}, Source::Device},
    };
    // A pipe with no writer, which the loader must refuse before a read could block.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.qcf").c_str(), 0600), 0);
    // A link to an endless device, refused like the pipe, with the "not a regular file" reason.
    fs::create_symlink("/dev/zero", folder.Path("zero.qcf"));
    cmcEeprom before;
    before.Assign(image);
    // Each case uses a new loader, so nothing it read carries over to the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmcQcfFile loader;
        PrepareLoader(loader);
        // With the model check removed, a model or variant word that differs is still refused,
        // with the same codes as when the check is in place.
        if (c.check == Check::Words)
            loader.SetModelCheck(nullptr);
        // A check that refuses without setting its code argument still gives kModel.
        if (c.check == Check::RefusesWithoutCode)
            loader.SetModelCheck([](uint32_t, uint32_t, int&) { return false; });
        // Starts at a name that is never created, which is the missing-file case.
        std::string path = folder.Path("absent.qcf").string();
        if (c.source == Source::Text)
            path = folder.Write("damaged.qcf", c.text).string();
        if (c.source == Source::Folder)
            path = folder.Path().string();
        if (c.source == Source::Pipe)
            path = folder.Path("pipe.qcf").string();
        if (c.source == Source::Device)
            path = folder.Path("zero.qcf").string();

        const cmcQcfFile::Result result = c.ranges.empty() ? loader.Load(path) : loader.Load(path, c.ranges);
        EXPECT_EQ(result.code, c.code);
        // Only the file system gives a reason; a damaged text is told by its code alone.
        if (c.source == Source::Text)
            EXPECT_EQ(result.detail, "");
        else if (c.source == Source::Pipe || c.source == Source::Device)
            EXPECT_EQ(result.detail, platform::NotARegularFile().message());
        else
            EXPECT_EQ(result.detail, Reason(c.source == Source::Missing ? std::errc::no_such_file_or_directory
                                                                        : std::errc::is_a_directory));
        // Some cases fail only after kLine0 was read, so this shows the loader undoes bytes it had
        // already written.
        EXPECT_TRUE(image.Equals(before));
    }
}

TEST_F(QcfFileTest, ReaderToleratesLineEndsCaseAndOverlaps)
{
    struct Case {
        const char* name;
        std::string text;
        // The bytes that follow are expected to keep the pattern.
        std::vector<uint8_t> bytes; // expected from address 0
    };
    const Case cases[] = {
        {"CRLF line ends", "35000004\r\n#Comment=c\r\n#MapRev=2\r\n000002ABCD\r\n", {0xAB, 0xCD}},
        {"last line without a line end", kHead + "000002ABCD", {0xAB, 0xCD}},
        {"lower-case hex", kHead + "000002abcd\n", {0xAB, 0xCD}},
        {"later line wins", kHead + "000004AAAAAAAA\n000102BBCC\n", {0xAA, 0xBB, 0xCC, 0xAA}},
        {"blank and comment lines between data", kHead + "\n#note\n000002ABCD\n\n", {0xAB, 0xCD}},
        {"comment naming MapRev after the real line", "35000004\n#MapRev=2\n#Comment=MapRev=7\n000002ABCD\n",
         {0xAB, 0xCD}},
        {"map revision with a plus sign and a tail", "35000004\n#MapRev=+2 rev\n000002ABCD\n", {0xAB, 0xCD}},
        {"comment line far longer than any data line", kHead + "#" + std::string(1 << 20, 'C') + "\n000002ABCD\n",
         {0xAB, 0xCD}},
        {"map revision line with a long tail", "35000004\n#MapRev=2 " + std::string(5000, 'x') + "\n000002ABCD\n",
         {0xAB, 0xCD}},
        {"a byte-order mark an editor saved before the header", "\xEF\xBB\xBF" + kHead + "000002ABCD\n", {0xAB, 0xCD}},
        {"comment line whose end is the last character the reader skips to",
         kHead + "#" + std::string(kLongestSkippedLine - 1, 'C') + "\n000002ABCD\n", {0xAB, 0xCD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful load changes the image, so each case starts from the pattern again.
        FillPattern(image);
        cmcQcfFile loader;
        PrepareLoader(loader);
        EXPECT_EQ(loader.Load(folder.Write("tolerated.qcf", c.text)).code, Code::kOk);
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(image.GetByte(static_cast<int>(i)), c.bytes[i]) << "address " << i;
        // The byte just past the expected ones still holds the pattern, so the load wrote no
        // further.
        EXPECT_EQ(image.GetByte(static_cast<int>(c.bytes.size())), PatternByte(static_cast<int>(c.bytes.size())));
    }
}

// The revision a load leaves is the one of the header's map-revision line, or the
// caller's when the load is refused; a file without the line is refused whatever
// revision the caller had set for its saves.
TEST_F(QcfFileTest, TheRevisionAfterALoadIsTheHeadersOrTheCallers)
{
    struct Case {
        const char* name;
        int callerRev;
        std::string text;
        int code;
        int mapRevAfter;
    };
    const std::string noMapRev = "35000004\n#Comment=c\n" + kLine0;
    const Case cases[] = {
        {"a caller's revision is not the file's", 2, noMapRev, Code::kMapRev, 2},
        {"the revision of a new object", -1, noMapRev, Code::kMapRev, -1},
        {"a revision the check refuses", 1, noMapRev, Code::kMapRev, 1},
        {"the file's line replaces the caller's", 1, kHead + kLine0, Code::kOk, 2},
        {"a file refused for its revision", 2, "35000004\n#MapRev=1\n" + kLine0, Code::kMapRev, 2},
        {"a file refused for its data", -1, kHead + kLine0 + "001000\n", Code::kFormat, -1},
        {"a line after the data is a comment", -1, kHead + kLine0 + "#MapRev=7\n", Code::kOk, 2},
        {"a line between data lines is a comment", -1, kHead + kLine0 + "#MapRev=1\n" + kLine0, Code::kOk, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillPattern(image);
        cmcQcfFile loader;
        Prepare(loader);
        // Set after Prepare, so it replaces whatever revision Prepare left.
        loader.SetMapRev(c.callerRev);
        EXPECT_EQ(loader.Load(folder.Write("doc.qcf", c.text)).code, c.code);
        EXPECT_EQ(loader.MapRev(), c.mapRevAfter);
        // Byte 0 is 0xAA only when kLine0 was applied; every refused case leaves the pattern
        // there.
        EXPECT_EQ(image.GetByte(0), c.code == Code::kOk ? 0xAA : PatternByte(0));
    }
    // A new object's revision is -1, the value PrepareLoader sets.
    EXPECT_EQ(cmcQcfFile().MapRev(), -1);
}

TEST_F(QcfFileTest, LoadEndingInAnExceptionLeavesTheImageAsItWas)
{
    // Good data lines first; the range list outside the image then ends the load
    // with a fatal error while the new bytes are already in the image.
    const std::string path = folder.Write("doc.qcf", kHead + kLine0).string();
    // Ranges outside the image reach the fatal error only after the data lines are already in the
    // image.
    const CloneRange ranges[] = {{0xFFE0, 0xFFF0}};
    const cmcEeprom before = image;
    cmcQcfFile loader;
    PrepareLoader(loader);
    EXPECT_FATAL(loader.Load(path, ranges), "outside the image");
    EXPECT_TRUE(image.Equals(before));
}

TEST_F(QcfFileTest, CoverageComparesTheReadAddressesWithTheRanges)
{
    // An object with no image attached has read nothing, so even a small range counts as missing.
    EXPECT_EQ(cmcQcfFile().CheckCoverage(std::vector<CloneRange>{{0, 15}}), Code::kCoverage); // nothing attached
    // Loads sixteen 0xCC bytes at 0x0000–0x000F without ranges, so coverage is checked afterwards
    // on its own.
    ASSERT_EQ(file.Load(folder.Write("part.qcf", kHead + "000010" + std::string(32, 'C') + "\n")).code, Code::kOk);
    const std::vector<CloneRange> exact = {{0x0000, 0x000F}};
    const std::vector<CloneRange> split = {{0x0000, 0x0007}, {0x0008, 0x000F}};
    // 0x0010 was never read, so it is missing.
    const std::vector<CloneRange> wider = {{0x0000, 0x0010}};
    // 0x000F was read but lies outside the ranges, which gives kData.
    const std::vector<CloneRange> narrower = {{0x0000, 0x000E}};
    const std::vector<CloneRange> shifted = {{0x0001, 0x0010}};
    EXPECT_EQ(file.CheckCoverage(exact), Code::kOk);
    EXPECT_EQ(file.CheckCoverage(split), Code::kOk);
    EXPECT_EQ(file.CheckCoverage(wider), Code::kCoverage);
    EXPECT_EQ(file.CheckCoverage(narrower), Code::kData);
    EXPECT_EQ(file.CheckCoverage(shifted), Code::kData); // outside wins over missing
}

TEST_F(QcfFileTest, CoverageAfterTheImageWasResizedIsRefusedUntilTheNextLoad)
{
    const std::string path = folder.Write("part.qcf", kHead + kLine0).string();
    // Covers both a larger and a smaller image; 0x10 is exactly the span of kLine0.
    for (int size : {2 * cmcEeprom::kImageSize, 0x10}) {
        SCOPED_TRACE(size);
        cmcQcfFile loader;
        PrepareLoader(loader);
        // Resized after Prepare, so the loader's record of read addresses still has the old size.
        image.Resize(size);
        const std::vector<CloneRange> whole = {{0, size - 1}};
        EXPECT_EQ(loader.CheckCoverage(whole), Code::kCoverage); // the maps describe the old size
        const std::vector<CloneRange> line0 = {{0x0000, 0x000F}};
        // A load rebuilds that record for the current size, after which coverage passes.
        EXPECT_EQ(loader.Load(path, line0).code, Code::kOk);
        EXPECT_EQ(loader.CheckCoverage(line0), Code::kOk);
    }
}

TEST_F(QcfFileTest, SaveThroughSymbolicLinksReplacesTheRealFileAndKeepsTheLinks)
{
    // links/first.qcf -> ../second.qcf -> real/doc.qcf, each relative to its own folder.
    fs::create_directory(folder.Path("real"));
    fs::create_directory(folder.Path("links"));
    const fs::path real = folder.Write("real/doc.qcf", "previous content\n");
    fs::create_symlink("real/doc.qcf", folder.Path("second.qcf"));
    fs::create_symlink("../second.qcf", folder.Path("links/first.qcf"));
    const CloneRange ranges[] = {{0x0000, 0x000F}};

    ASSERT_EQ(file.Save(folder.Path("links/first.qcf").string(), ranges).code, Code::kOk);
    // Three header lines and one data line have replaced the old text of the real file.
    EXPECT_EQ(SplitLines(ReadFileBytes(real)).size(), 4u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    EXPECT_EQ(fs::read_symlink(folder.Path("links/first.qcf")), "../second.qcf");
    EXPECT_EQ(fs::read_symlink(folder.Path("second.qcf")), "real/doc.qcf");
    // One entry in the real file's folder shows the save left nothing else beside that file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("real")), fs::directory_iterator()), 1)
        << "the temporary file must be gone";
}

TEST_F(QcfFileTest, SaveThroughALoopOfLinksFailsAndKeepsTheLinks)
{
    fs::create_symlink("b.qcf", folder.Path("a.qcf"));
    fs::create_symlink("a.qcf", folder.Path("b.qcf"));
    ExpectFailure(file.Save(folder.Path("a.qcf").string(), MakeCloneRanges(2)), Code::kFileOpen,
                  std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(fs::is_symlink(folder.Path("a.qcf")));
    EXPECT_TRUE(fs::is_symlink(folder.Path("b.qcf")));
    EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(QcfFileTest, SaveIntoAMissingFolderFailsAndCreatesNothing)
{
    const fs::path missing = folder.Path("missing");
    // The save does not create the missing folder.
    ExpectFailure(file.Save((missing / "doc.qcf").string(), MakeCloneRanges(2)), Code::kFileOpen,
                  std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(QcfFileTest, SaveOntoAFolderFailsAndLeavesIt)
{
    fs::create_directory(folder.Path("doc.qcf"));
    // A folder where the file should be is an open failure; the folder stays and nothing is added
    // next to it.
    ExpectFailure(file.Save(folder.Path("doc.qcf").string(), MakeCloneRanges(2)), Code::kFileOpen,
                  std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(folder.Path("doc.qcf")));
    EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(QcfFileTest, FailedWriteLeavesThePreviousFileWhole)
{
    const std::string path = folder.Write("doc.qcf", "previous content\n").string();
    cmcQcfFile::Result result;
    {
        // The limit applies only inside this block, so the checks below run without it.
        testing_support::FileSizeLimit limit(4096);
        result = file.Save(path, MakeCloneRanges(2));
    }
    // The write fails with the file-size error and is reported as kFileAccess, not as an open
    // failure.
    ExpectFailure(result, Code::kFileAccess, std::errc::file_too_large);
    // The old file is whole, and no unfinished file is left in the folder.
    EXPECT_EQ(ReadFileBytes(path), "previous content\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.qcf"}) << "the unfinished file must be gone";
}

TEST_F(QcfFileTest, SaveReplacesAnExistingFileAndKeepsItsPermissions)
{
    const std::string path = folder.Write("doc.qcf", "previous content\n").string();
    // The mode 0600 must still be on the file that replaces it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const CloneRange ranges[] = {{0x0000, 0x000F}};
    ASSERT_EQ(file.Save(path, ranges).code, Code::kOk);
    EXPECT_EQ(SplitLines(ReadFileBytes(path)).size(), 4u);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.qcf"});
}

// A file its owner made read-only is not the person's to replace, even in a folder they
// may write: refused before anything is written, and left byte for byte.
TEST_F(QcfFileTest, SaveOverAFileThePersonCannotWriteIsRefusedAndLeavesIt)
{
    // Lets the ordinary user write in the folder, so only the file's own read-only mode can stop
    // the save.
    testing_support::OpenFolderToAll(folder.Path());
    const std::string path = folder.Write("doc.qcf", "read-only content\n").string();
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    cmcQcfFile::Result result;
    {
        // Ordinary rights apply only inside this block; the test is skipped where they cannot be
        // taken.
        testing_support::AsOrdinaryUser user;
        if (!user.Active())
            GTEST_SKIP() << "the rights of an ordinary user cannot be taken here";
        result = file.Save(path, MakeCloneRanges(2));
    }
    ExpectFailure(result, Code::kFileOpen, std::errc::permission_denied);
    EXPECT_EQ(ReadFileBytes(path), "read-only content\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.qcf"});
}

// Root may write any file: what keeps another user's file theirs, and a file its owner
// locked against writing locked, is the save itself.
class QcfFileAsRoot : public QcfFileTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root may give a file to another user";
        QcfFileTest::SetUp();
    }
    // Reads owner, group and mode through stat, which std::filesystem does not report.
    struct stat Status(const std::string& path)
    {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status;
    }
    // An id other than root's, used for both the owner and the group.
    static constexpr uid_t kOtherUser = 65534;
    static constexpr gid_t kOtherGroup = 65534;
};

TEST_F(QcfFileAsRoot, AReplacedFileKeepsItsOwnerGroupAndRights)
{
    const std::string path = folder.Write("doc.qcf", "someone else's\n").string();
    // Owner, group and mode 0640 are set on the file that the save must replace.
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(file.Save(path, MakeCloneRanges(2)).code, Code::kOk);
    const struct stat status = Status(path);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    // Masking with 07777 keeps only the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Shows that the content was replaced while owner, group and mode stayed.
    EXPECT_NE(ReadFileBytes(path), "someone else's\n");
}

// A file that has no write bit for its owner: a description, its owner and its mode.
struct LockedFile {
    const char* what;
    uid_t owner;
    fs::perms rights;
};

TEST_F(QcfFileAsRoot, AFileWithoutItsOwnersWriteBitIsRefusedAndLeftAsItWas)
{
    using P = fs::perms;
    // None of the three modes gives the owner write access; the last gives it only to group and
    // others.
    const LockedFile cases[] = {
        {"root's, read-only", 0, P::owner_read | P::group_read | P::others_read},
        {"another user's, read-only", kOtherUser, P::owner_read},
        {"another user's, writable by group and others only", kOtherUser,
         P::owner_read | P::group_write | P::others_write},
    };
    for (const LockedFile& c : cases) {
        const std::string path = folder.Write("doc.qcf", "locked\n").string();
        // The owner's id is used as the group id as well.
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        fs::permissions(path, c.rights);
        // Root could write these files, but the save refuses each one with the permission error.
        ExpectFailure(file.Save(path, MakeCloneRanges(2)), Code::kFileOpen, std::errc::permission_denied);
        EXPECT_EQ(ReadFileBytes(path), "locked\n") << c.what;
        EXPECT_EQ(fs::status(path).permissions(), c.rights) << c.what;
        EXPECT_EQ(Status(path).st_uid, c.owner) << c.what;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.qcf"}) << c.what;
        // Removed so that the next case writes a new file and the folder check sees only that one.
        fs::remove(path);
    }
}

} // namespace
