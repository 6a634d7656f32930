// The CSV import and export commands over the controller's model data and the shipped
// texts: export then import is the identity for every list, references and memberships
// of other lists included; a failed import changes nothing and shows one box; a success
// refreshes, takes the file's folder and marks the document.
#include "app/CsvCommands.h"
#include "cells/datChCsv.h"
#include "foundation/CommaText.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "image/AddressIdCache.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ModelIdentity.h"
#include "image/datCh.h"
#include "tests/app/MainFixture.h"
#include "tests/support/CrossReferencedLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::MainFixture;
using Answer = platform::Prompter::Answer;

// What the commands are told of the controller, recorded.
struct TestHost final : CsvCommands::Host {
    std::optional<CsvCommands::Sheet> OpenSheet() override { return sheet; }
    std::pair<uint32_t, uint32_t> ModelWords() override { return {kModelId, 1}; }
    std::string Directory() override { return directory; }
    void TakeDirectoryOf(const std::string& fileName) override { directories.push_back(fileName); }
    void SetWaitCursor(bool on) override { cursor.push_back(on); }
    void ImportDone() override { ++importsDone; }

    std::optional<CsvCommands::Sheet> sheet;
    std::string directory;
    std::vector<std::string> directories;
    std::vector<bool> cursor;
    int importsDone = 0;
};

struct BusLog {
    explicit BusLog(cmcEvMan& bus) : bus(bus) { bus.AddListener<&BusLog::OnEvent>(this); }
    ~BusLog() { bus.RemoveListener<&BusLog::OnEvent>(this); }
    void OnEvent(const cmcEvent& event) { ids.push_back(event.Id); }
    int Count(int32_t id) const { return static_cast<int>(std::ranges::count(ids, id)); }
    cmcEvMan& bus;
    std::vector<int32_t> ids;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CsvCommandsTest : public MainFixture {
protected:
    CsvCommandsTest()
    {
        BuildWindow();
        Image().Assign(main.Document().Template());
        testing_support::FillCrossReferencedLists(main.Model());
        // As after loading the document: the cache holds what the image says.
        main.Model().AddressIds().RebuildChannelNameCache(Image());
        ShowList(kListChannel);
    }

    cmcEeprom& Image() { return main.CurrentImage(); }
    void ShowList(int kind) { host.sheet = CsvCommands::Sheet{"List " + std::to_string(kind), datChCsv::TableOfKind(kind)}; }
    std::string Path(const std::string& name) { return folder.Path(name).string(); }
    std::string Exported(int kind)
    {
        const std::string path = Path("list" + std::to_string(kind) + ".csv");
        EXPECT_EQ(csv.ExportCsvFile(kind, path), 0);
        return path;
    }
    int Import(int kind, const std::string& path)
    {
        prompter.answers.push_back(Answer::Ok); // the confirmation
        return csv.ImportCsvFile(kind, path);
    }
    // The image and the address cache, to compare whole.
    struct State {
        std::vector<uint8_t> bytes;
        std::vector<AddressIdCache::Entry> ids;
        bool operator==(const State&) const = default;
    };
    State Snapshot()
    {
        State state{{Image().Bytes().begin(), Image().Bytes().end()}, {}};
        for (int index = 0; index < AddressIdCache::kEntries; ++index)
            state.ids.push_back(main.Model().AddressIds().Get(index));
        return state;
    }
    // The box for the message `key`, with the detail after it when there is one.
    std::string BoxText(const std::string& key, const std::string& detail = {})
    {
        const std::string text = texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + texts.GetText(key);
        return detail.empty() ? text : text + "\n\n" + detail;
    }
    // The system's reason for `error`, as the box words it.
    std::string Reason(std::errc error)
    {
        return SafeFormat(texts.GetText("GI_Mess_FileErr_Reason"), {std::make_error_code(error).message()});
    }

    TestHost host;
    CsvCommands csv{main.Model(), main.ListCache(), texts, host};
};

TEST_F(CsvCommandsTest, ExportThenImportIsTheIdentityForEveryList)
{
    const State before = Snapshot();
    for (int kind = kListChannel; kind <= kListMembership; ++kind) {
        ShowList(kind);
        const std::string path = Exported(kind);
        EXPECT_EQ(Import(kind, path), 0) << kind;
        EXPECT_TRUE(Snapshot() == before) << "list " << kind << " changed the image or the cache";
    }
    EXPECT_TRUE(prompter.boxes.size() == 11u) << "only the confirmations";
    EXPECT_EQ(host.importsDone, 11);
}

// The file names channel 5 only: it is as the file has it, every other channel as the
// template has it, and what referred to the channels now gone no longer does; what
// referred to channel 5 still does.
TEST_F(CsvCommandsTest, AFileNamingOneChannelLeavesTheOthersBlankAndTheirReferencesGone)
{
    std::string text = ReadAll(Exported(kListChannel));
    const size_t rows = text.find("\n1,");
    text.erase(rows + 1);
    text += "5,Five,3500.000,0.000,USB-D3,80\n";
    const std::string path = folder.Write("five.csv", text).string();
    ASSERT_EQ(Import(kListChannel, path), 0);
    datCh record(main.Model(), &Image());
    EXPECT_EQ(record.LoadAt(kListChannel, 4).Name[0], 'F');
    EXPECT_EQ(record.LoadAt(kListChannel, 0).Used, 0);
    EXPECT_EQ(record.LoadAt(kListPhoneLink, 0).ChRef, 4) << "channel 5 kept its reference";
    EXPECT_TRUE(IsNetworkMember(Image(), 1, 4)) << "and its membership";
    EXPECT_EQ(record.LoadAt(kListAddress, 0).ChRef, kNoReference) << "channel 2 is gone";
    EXPECT_FALSE(IsNetworkMember(Image(), 0, 0));
    EXPECT_FALSE(IsNetworkMember(Image(), 2, 150));
}

// A name the radio cannot show in full: each such character is stored as one stand-in,
// so the sheet, the export and the radio all have the same name, and the export of the
// result comes back unchanged, with the phone link's reference to channel 5 intact.
TEST_F(CsvCommandsTest, TextOutsideTheRadiosCharactersIsStoredAsShownAndComesBackWhole)
{
    const struct {
        const char* what;
        int kind;
        std::string row;
        int index;
        std::string name;
    } cases[] = {
        {"an accent first", kListChannel, "5,\xC3\x89" "cole,3500.000,0.000,USB-D3,80", 4, "?cole"},
        {"an accent inside", kListChannel, "5,Caf\xC3\xA9 Net,3500.000,0.000,USB-D3,80", 4, "Caf? Net"},
        {"a TAB inside quotes", kListChannel, "5,\"A\tB\",3500.000,0.000,USB-D3,80", 4, "A?B"},
        {"a one-row phone-link file", kListPhoneLink, "1,Caf\xC3\xA9,123456,255,4,00", 0, "Caf?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowList(c.kind);
        std::string text = ReadAll(Exported(c.kind));
        text.erase(text.find("\n1,") + 1); // the frame only
        ASSERT_EQ(Import(c.kind, folder.Write("accents.csv", text + c.row + "\n").string()), 0);
        datCh record(main.Model(), &Image());
        const datCh& entry = record.LoadAt(c.kind, c.index);
        EXPECT_NE(entry.Used, 0);
        std::string stored(entry.Name.begin(), entry.Name.end());
        EXPECT_EQ(stored, c.name + std::string(entry.Name.size() - c.name.size(), '\xFF'));
        EXPECT_EQ(record.LoadAt(kListPhoneLink, 0).ChRef, 4) << "channel 5 is still referred to";

        const State imported = Snapshot();
        const std::string again = ReadAll(Exported(c.kind));
        const std::string field = JoinCommaText(std::vector<std::string>{c.name});
        EXPECT_NE(again.find("\n" + std::to_string(c.index + 1) + "," + field + ","), std::string::npos)
            << "the export writes the name the sheet shows";
        EXPECT_EQ(Import(c.kind, Exported(c.kind)), 0);
        EXPECT_TRUE(Snapshot() == imported);
    }
}

struct FailingFile {
    const char* what;
    int kind;
    std::string (*edit)(std::string text);
    int code;
    const char* key;
    int line;            // of the fault; 0 for the file's last line
    const char* whatKey; // what was wrong there
    std::vector<FormatArg> args = {};
};

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The four lines that head the file, without a single row.
std::string FrameOnly(std::string text)
{
    size_t end = 0;
    for (int line = 0; line < 4; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// Each box names the CSV list, the line and what was wrong there.
TEST_F(CsvCommandsTest, AFailedImportLeavesImageAndCacheAsTheyWereAndShowsOneBox)
{
    const FailingFile cases[] = {
        {"other model", kListChannel, [](std::string t) { return Replace(t, "#3500", "#3600"); }, 3,
         "GI_Mess_FileErr_Model", 1, "GI_Mess_ImportErr_OtherModel"},
        {"other variant", kListChannel, [](std::string t) { return Replace(t, "#35000001", "#35000004"); }, 4,
         "GI_Mess_FileErr_Extra", 1, "GI_Mess_ImportErr_OtherModel"},
        {"no model words", kListChannel, [](std::string t) { return Replace(t, "#35000001", "#3500x001"); }, 6,
         "GI_Mess_ImportErr_Format", 1, "GI_Mess_ImportErr_ModelLine"},
        {"bad option line", kListChannel, [](std::string t) { return Replace(t, "\n-,05,", "\n-,X5,"); }, 6,
         "GI_Mess_ImportErr_Format", 4, "GI_Mess_ImportErr_OptionLine"},
        {"seventh channel field", kListChannel, [](std::string t) { return t + "3,A,7000.000,7000.000,LSB,00,x\n"; },
         6, "GI_Mess_ImportErr_Format", 0, "GI_Mess_ImportErr_Columns", {7LL, 6LL}},
        {"a short row", kListChannel, [](std::string t) { return Replace(t, "\n3,,,,,\n", "\n3,,,\n"); }, 6,
         "GI_Mess_ImportErr_Format", 7, "GI_Mess_ImportErr_Columns", {4LL, 6LL}},
        {"number outside the list", kListChannel, [](std::string t) { return t + "501,A,7000.000,7000.000,LSB,00\n"; },
         10, "GI_Mess_ImportErr_ChNo", 0, "GI_Mess_ImportErr_EntryNumber", {1LL, 500LL}},
        {"a quote never closed", kListChannel, [](std::string t) { return t + "3,\"A,7000.000,7000.000,LSB,00\n"; },
         6, "GI_Mess_ImportErr_Format", 0, "GI_Mess_ImportErr_OpenQuote"},
        {"other title", kListChannel, [](std::string t) { return Replace(t, "#List 27", "#Networks"); }, 11,
         "GI_Mess_ImportErr_SheetName", 2, "GI_Mess_ImportErr_TitleLine", {std::string("List 27")}},
        {"address file whose last row fails", kListAddress, [](std::string t) {
             t = Replace(t, "1,\"Base \"\"A\"\"\",123456", "1,Changed,999999");
             return t + "500,X,1,6-digit id,1,1,1,1,On,00,extra\n";
         }, 6, "GI_Mess_ImportErr_Format", 0, "GI_Mess_ImportErr_Columns", {11LL, 10LL}},
        {"only the frame", kListChannel, FrameOnly, 6, "GI_Mess_ImportErr_Format", 5, "GI_Mess_ImportErr_NoRows"},
        {"the frame and blank lines", kListAddress, [](std::string t) { return FrameOnly(t) + "\n\r\n"; }, 6,
         "GI_Mess_ImportErr_Format", 7, "GI_Mess_ImportErr_NoRows"},
        {"a membership file without rows", kListMembership, FrameOnly, 6, "GI_Mess_ImportErr_Format", 5,
         "GI_Mess_ImportErr_NoRows"},
        {"a binary file", kListChannel, [](std::string) { return std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10); },
         6, "GI_Mess_ImportErr_Format", 1, "GI_Mess_ImportErr_ModelLine"},
    };
    for (const FailingFile& c : cases) {
        ShowList(c.kind);
        const std::string text = c.edit(ReadAll(Exported(c.kind)));
        const std::string path = folder.Write("bad.csv", text).string();
        const State before = Snapshot();
        prompter.boxes.clear();
        EXPECT_EQ(Import(c.kind, path), c.code) << c.what;
        EXPECT_TRUE(Snapshot() == before) << c.what;
        ASSERT_EQ(prompter.boxes.size(), 2u) << c.what << ": the confirmation and one box";
        const long long line = c.line != 0 ? c.line : std::ranges::count(text, '\n');
        const std::string where = SafeFormat(texts.GetText("GI_Mess_ImportErr_AtLine"),
                                             {line, SafeFormat(texts.GetText(c.whatKey), c.args)});
        EXPECT_EQ(prompter.boxes[1].text, BoxText(c.key, where)) << c.what;
        EXPECT_EQ(prompter.boxes[1].title, AppTitle());
    }
    EXPECT_EQ(host.importsDone, 0);
}

TEST_F(CsvCommandsTest, AMissingFileOrAFolderGivesTheOpenBox)
{
    for (const std::string& path : {Path("missing.csv"), folder.Path().string()}) {
        prompter.boxes.clear();
        const State before = Snapshot();
        EXPECT_EQ(Import(kListChannel, path), 1) << path;
        EXPECT_TRUE(Snapshot() == before);
        ASSERT_EQ(prompter.boxes.size(), 2u);
        EXPECT_EQ(prompter.boxes[1].text,
                  BoxText("GI_Mess_FileErr_FileOpen", Reason(path == Path("missing.csv") ? std::errc::no_such_file_or_directory
                                                                                        : std::errc::is_a_directory)));
    }
}

TEST_F(CsvCommandsTest, ASuccessRefreshesTakesTheFoldersAndRebuildsTheAddressCache)
{
    ShowList(kListAddress);
    const std::string path = folder.Write("addresses.csv", Replace(ReadAll(Exported(kListAddress)),
                                                                   "1,\"Base \"\"A\"\"\",123456", "1,Other,654321"))
                                 .string();
    host.directories.clear();
    host.cursor.clear();
    BusLog log(bus);
    ASSERT_EQ(Import(kListAddress, path), 0);
    EXPECT_EQ(log.Count(EV_RefreshAllCells), 1);
    EXPECT_EQ(log.Count(EV_RepaintChannelList), 1);
    EXPECT_EQ(host.directories, std::vector<std::string>{path});
    EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.importsDone, 1);
    datCh record(main.Model(), &Image());
    EXPECT_EQ(record.LoadAt(kListAddress, 0).ShortId[0], 0x65) << "the loaded address shows the file's identifier";
    EXPECT_EQ(main.Model().AddressIds().Get(0), AddressIdCache::Decode(Image(), 0));
}

TEST_F(CsvCommandsTest, CancelAtTheConfirmationOrInTheDialogChangesNothingAndShowsNoBox)
{
    const std::string path = Exported(kListChannel);
    const State before = Snapshot();
    prompter.answers.push_back(Answer::Cancel);
    EXPECT_EQ(csv.ImportCsvFile(kListChannel, path), 1);
    EXPECT_EQ(prompter.boxes.size(), 1u) << "the confirmation only";
    prompter.fileAnswers.push_back(std::nullopt);
    EXPECT_EQ(csv.ImportCsvDialog(kListChannel), 1);
    prompter.fileAnswers.push_back(std::nullopt);
    EXPECT_EQ(csv.ExportCsvDialog(kListChannel), 1);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(prompter.files.size(), 2u);
    EXPECT_EQ(prompter.files[0].request.suffix, "csv");
    EXPECT_EQ(prompter.files[0].request.filter, texts.GetLine("GI_Sys_Dialog_FOpenCsv", 1));
}

TEST_F(CsvCommandsTest, TheDialogsReachTheFileCommands)
{
    host.directory = folder.Path().string();
    prompter.fileAnswers.push_back(Path("dialog.csv"));
    EXPECT_EQ(csv.ExportCsvDialog(kListChannel), 0);
    EXPECT_EQ(prompter.files.back().request.folder, host.directory);
    prompter.fileAnswers.push_back(Path("dialog.csv"));
    prompter.answers.push_back(Answer::Ok);
    EXPECT_EQ(csv.ImportCsvDialog(kListChannel), 0);
    EXPECT_EQ(host.importsDone, 1);
}

TEST_F(CsvCommandsTest, TheExportWritesTheFrameAndOneRowPerEntry)
{
    const std::string text = ReadAll(Exported(kListChannel));
    const std::string head = "#35000001\n#List 27\n" + *datChCsv::GetCsvHeader(kListChannel) + "\n-,05,00,00,00\n" +
                             "1,\"Calling, \"\"HF\"\" 1\",14200.000,14200.000,USB,08\n2,\" Net B\",7100.500,7150.000,"
                             "LSB-D1,00\n3,,,,,\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(std::ranges::count(text, '\n'), 4 + 500);
}

TEST_F(CsvCommandsTest, AnExportThatCannotWriteLeavesTheOldFileWhole)
{
    const std::filesystem::path locked = folder.Path("locked");
    std::filesystem::create_directory(locked);
    const std::string path = folder.Write("locked/old.csv", "old content").string();
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (std::ofstream(locked / "probe").is_open())
        GTEST_SKIP() << "the folder cannot be made read-only here (running as root)";
    EXPECT_EQ(csv.ExportCsvFile(kListChannel, path), 1);
    EXPECT_EQ(ReadAll(path), "old content");
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, BoxText("GI_Mess_FileErr_FileOpen", Reason(std::errc::permission_denied)));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The name may be as long as the system allows: what is written beside it must fit too.
TEST_F(CsvCommandsTest, AFileWithTheLongestNameIsExportedOverAndImportedBack)
{
    const std::string name = std::string(251, 'n') + ".csv";
    const std::string path = folder.Write(name, "old content").string();
    ASSERT_EQ(csv.ExportCsvFile(kListChannel, path), 0);
    ASSERT_EQ(csv.ExportCsvFile(kListChannel, path), 0);
    const State exported = Snapshot();
    EXPECT_EQ(Import(kListChannel, path), 0);
    EXPECT_TRUE(Snapshot() == exported);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(CsvCommandsTest, AnExportIntoAMissingFolderGivesTheOpenBoxAndWritesNothing)
{
    const std::string path = Path("missing/list.csv");
    EXPECT_EQ(csv.ExportCsvFile(kListChannel, path), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              BoxText("GI_Mess_FileErr_FileOpen", Reason(std::errc::no_such_file_or_directory)));
    EXPECT_TRUE(host.directories.empty()) << "the folder is taken only after a good export";
}

// A list kind without files is refused before the question, with its box.
TEST_F(CsvCommandsTest, AKindOutsideTheListsIsRefusedWithItsBox)
{
    for (const int kind : {0, 2, 26, 38}) {
        prompter.boxes.clear();
        EXPECT_EQ(csv.ImportCsvFile(kind, Path("x.csv")), 13);
        EXPECT_EQ(csv.ExportCsvFile(kind, Path("x.csv")), 13);
        ASSERT_EQ(prompter.boxes.size(), 2u) << kind;
        EXPECT_EQ(prompter.boxes[0].text, BoxText("GI_Mess_ImportErr_ChType"));
    }
    EXPECT_FALSE(std::filesystem::exists(Path("x.csv")));
}

// ---- the controller's command: the document is marked only when the list changed ----

class ControllerCsvImport : public MainFixture {
protected:
    ControllerCsvImport()
    {
        BuildWindow();
        main.OpenSheet("[St_Channels]GI_Sheet_ChannelList");
        Settle();
    }
};

TEST_F(ControllerCsvImport, AnImportMarksTheDocumentOnlyWhenItChangedIt)
{
    ASSERT_NE(main.Navigation().OpenSheetObject(), nullptr);
    const std::string path = folder.Path("channels.csv").string();
    ASSERT_EQ(main.ExportCsvFile(kListChannel, path), 0);
    prompter.answers.push_back(Answer::Ok);
    ASSERT_EQ(main.ImportCsvFile(kListChannel, path), 0);
    EXPECT_FALSE(main.Document().ModifiedFlag()) << "the same list";
    std::string text = ReadAll(path) + "1,Edited,14000.000,14000.000,USB,00\n";
    folder.Write("channels.csv", text);
    prompter.answers.push_back(Answer::Ok);
    ASSERT_EQ(main.ImportCsvFile(kListChannel, path), 0);
    EXPECT_TRUE(main.Document().ModifiedFlag());
    EXPECT_EQ(main.Document().Directory(), folder.Path().string() + "/");
}

} // namespace
