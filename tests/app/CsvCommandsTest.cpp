// The CSV import and export commands over the controller's model data and the shipped
// texts: export then import is the identity for every list, references and memberships
// of other lists included; a failed import changes nothing and shows one box; a success
// refreshes, takes the file's folder and marks the document.
#include "app/CsvCommands.h"
#include "cells/CsvListFile.h"
#include "cells/cmcFCache.h"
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
    // The host records every call so the tests can check their order and count. The sheet is
    // whatever ShowList last set, and the model words are fixed.
    std::optional<CsvCommands::Sheet> OpenSheet() override { return sheet; }
    std::pair<uint32_t, uint32_t> ModelWords() override { return {kModelId, 1}; }
    std::string Directory() override { return directory; }
    void TakeDirectoryOf(const std::string& fileName) override { directories.push_back(fileName); }
    void SetWaitCursor(bool on) override { cursor.push_back(on); }
    void ImportDone() override { ++importsDone; }
    void HoldLock(bool hold) override { locks.push_back(hold); }
    void ShowProgress(const std::string& caption, int filled) override { progress.push_back({caption, filled}); }
    // A hiding is recorded as the pair {"", -1}, so the progress log shows where the bar was
    // hidden among its updates.
    void HideProgress() override { progress.push_back({"", -1}); }

    std::optional<CsvCommands::Sheet> sheet;
    std::string directory;
    std::vector<std::string> directories;
    std::vector<bool> cursor;
    int importsDone = 0;
    std::vector<bool> locks;
    std::vector<std::pair<std::string, int>> progress; // a hiding: "" and -1
};

// The log registers with the bus on construction and removes itself on destruction. Within a
// test's scope it sees only the events raised while it lives.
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
    // The file is read in binary mode, so line endings stay as written and newline counts match
    // the file's bytes.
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
        // The image starts from the document template. The cross-referenced lists are then filled,
        // so that imports can be checked against the references between lists.
        Image().Assign(main.Document().Template());
        testing_support::FillCrossReferencedLists(main.Model());
        // As after loading the document: the cache holds what the image says.
        main.Model().AddressIds().RebuildChannelNameCache(Image());
        ShowList(kListChannel);
    }

    cmcEeprom& Image() { return main.CurrentImage(); }
    // The sheet's title is written into the exported file and checked on import, so each kind gets
    // its own title "List <kind>".
    void ShowList(int kind) { host.sheet = CsvCommands::Sheet{"List " + std::to_string(kind), datChCsv::TableOfKind(kind)}; }
    std::string Path(const std::string& name) { return folder.Path(name).string(); }
    std::string Exported(int kind)
    {
        const std::string path = Path("list" + std::to_string(kind) + ".csv");
        // ExportCsvFile returns 0 on success. The file is named after the kind, so a later test
        // step can import it again by the same path.
        EXPECT_EQ(csv.ExportCsvFile(kind, path), 0);
        return path;
    }
    int Import(int kind, const std::string& path)
    {
        // Every import first asks for confirmation, so one Ok is queued before the call. Without
        // it, the scripted prompter has no answer to give.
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
        // The snapshot holds the image bytes plus every address cache entry from 0 to kEntries -
        // 1, compared with the defaulted ==.
        State state{{Image().Bytes().begin(), Image().Bytes().end()}, {}};
        for (int index = 0; index < AddressIdCache::kEntries; ++index)
            state.ids.push_back(main.Model().AddressIds().Get(index));
        return state;
    }
    // The box for the message `key`, with the detail after it when there is one.
    std::string BoxText(const std::string& key, const std::string& detail = {})
    {
        // An error box is the file-error headline, a blank line and the message. A detail, when
        // given, follows after one more blank line.
        const std::string text = texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + texts.GetText(key);
        return detail.empty() ? text : text + "\n\n" + detail;
    }
    // The system's reason for `error`, as the box words it.
    std::string Reason(std::errc error)
    {
        // The reason is the system's message for the error code, formatted into the overlay's
        // reason text. It matches the box only if the command reports the same errno.
        return SafeFormat(texts.GetText("GI_Mess_FileErr_Reason"), {std::make_error_code(error).message()});
    }

    TestHost host;
    CsvCommands csv{main.Model(), main.ListCache(), texts, host};
};

TEST_F(CsvCommandsTest, ExportThenImportIsTheIdentityForEveryList)
{
    const State before = Snapshot();
    // Each kind is shown, exported and imported back. After each kind the image and the cache must
    // equal the state from before the loop.
    for (int kind = kListChannel; kind <= kListMembership; ++kind) {
        ShowList(kind);
        const std::string path = Exported(kind);
        EXPECT_EQ(Import(kind, path), 0) << kind;
        EXPECT_TRUE(Snapshot() == before) << "list " << kind << " changed the image or the cache";
    }
    // Eleven boxes and eleven completed imports means one confirmation per kind and no error or
    // note box. All confirmations share the same text.
    EXPECT_TRUE(prompter.boxes.size() == 11u) << "only the confirmations";
    for (const auto& box : prompter.boxes)
        EXPECT_EQ(box.text, prompter.boxes[0].text);
    EXPECT_EQ(host.importsDone, 11);
}

// The file names channel 5 only: it is as the file has it, every other channel as the
// template has it (but channel 1, which the maker locked), and what referred to the
// channels now gone no longer does; what referred to channel 5 still does.
TEST_F(CsvCommandsTest, AFileNamingOneChannelLeavesTheOthersBlankAndTheirReferencesGone)
{
    std::string text = ReadAll(Exported(kListChannel));
    // The first data row starts after the newline before "1,". Erasing everything past that
    // newline leaves only the four header lines, and a single row for channel 5 is then appended.
    const size_t rows = text.find("\n1,");
    text.erase(rows + 1);
    text += "5,Five,3500.000,0.000,USB-D3,80\n";
    const std::string path = folder.Write("five.csv", text).string();
    ASSERT_EQ(Import(kListChannel, path), 0);
    datCh record(main.Model(), &Image());
    // LoadAt takes a zero-based index, so index 4 is channel 5 and index 1 is channel 2.
    EXPECT_EQ(record.LoadAt(kListChannel, 4).Name[0], 'F');
    EXPECT_EQ(record.LoadAt(kListChannel, 1).Used, 0);
    EXPECT_NE(record.LoadAt(kListChannel, 0).Used, 0) << "channel 1 is locked";
    // IsNetworkMember takes the network first and then the channel index. Network 0 keeps its
    // locked channel 1, and network 1 keeps channel 5.
    EXPECT_TRUE(IsNetworkMember(Image(), 0, 0)) << "and keeps its membership";
    EXPECT_EQ(record.LoadAt(kListPhoneLink, 0).ChRef, 4) << "channel 5 kept its reference";
    EXPECT_TRUE(IsNetworkMember(Image(), 1, 4)) << "and its membership";
    EXPECT_EQ(record.LoadAt(kListAddress, 0).ChRef, kNoReference) << "channel 2 is gone";
    EXPECT_FALSE(IsNetworkMember(Image(), 0, 1));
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
        // Everything after the header lines is cut, so the file holds only the frame plus the
        // case's single row.
        text.erase(text.find("\n1,") + 1); // the frame only
        ASSERT_EQ(Import(c.kind, folder.Write("accents.csv", text + c.row + "\n").string()), 0);
        datCh record(main.Model(), &Image());
        const datCh& entry = record.LoadAt(c.kind, c.index);
        EXPECT_NE(entry.Used, 0);
        std::string stored(entry.Name.begin(), entry.Name.end());
        // A name is padded with 0xFF to the field's size. For example, "?cole" is five bytes
        // followed by 0xFF up to the end of the field.
        EXPECT_EQ(stored, c.name + std::string(entry.Name.size() - c.name.size(), '\xFF'));
        EXPECT_EQ(record.LoadAt(kListPhoneLink, 0).ChRef, 4) << "channel 5 is still referred to";

        const State imported = Snapshot();
        const std::string again = ReadAll(Exported(c.kind));
        // The expected field goes through the same CSV joining as the export, so any quoting the
        // name needs is applied identically.
        const std::string field = JoinCommaText(std::vector<std::string>{c.name});
        EXPECT_NE(again.find("\n" + std::to_string(c.index + 1) + "," + field + ","), std::string::npos)
            << "the export writes the name the sheet shows";
        // Re-importing the new export must leave the image and the cache exactly as after the
        // first import.
        EXPECT_EQ(Import(c.kind, Exported(c.kind)), 0);
        EXPECT_TRUE(Snapshot() == imported);
    }
}

// ---- what an import did not take as the file has it ----

// The note the import's box gives for a field: refused (no `stored`) or stored changed.
struct ExpectedNote {
    const char* column; // the English column title
    std::string text;
    std::optional<std::string> stored = std::nullopt;
};

// An entry of a list holding a value an image can hold but nobody would type, each in
// an entry of its own: after an export and an import of the list, the entry has the same
// bytes. The same file imported into a document whose entries are blank names each field
// such an entry could not take as written (`elsewhere`).
struct OddValue {
    const char* what;
    int kind;
    int index;
    void (*set)(datCh& entry);
    std::vector<ExpectedNote> elsewhere;
};

template <size_t N>
void PutText(std::array<uint8_t, N>& field, std::string_view text)
{
    // The field is blanked with 0xFF and the text is copied over it. Text longer than N is cut to
    // N bytes, and shorter text leaves 0xFF padding.
    field.fill(0xFF);
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// An entry in use of each kind, as a person would type it; the case then makes it odd.
void MakeUsed(datCh& entry)
{
    // Each kind gets the minimum that makes an entry count as in use. The references are set to
    // the all-ones value, so they point to nothing.
    switch (entry.kind) {
    case kListChannel:
        PutText(entry.Name, "Odd");
        entry.RxFreq = 7'000'000;
        entry.TxFreq = 7'000'000;
        break;
    case kListNetwork:
        PutText(entry.Name, "Odd");
        entry.NetNumber = 3;
        break;
    case kListAddress:
        PutText(entry.Name, "Odd");
        entry.ShortId = {0x12, 0x34, 0x56, 0xFF, 0xFF};
        entry.NetRef = entry.PhoneRef = entry.MsgRef = 0xFF;
        entry.ChRef = 0xFFFF;
        break;
    case kListPhoneLink:
        PutText(entry.Name, "Odd");
        entry.ShortId = {0x12, 0x34, 0x56, 0xFF, 0xFF};
        entry.NetRef = 0xFF;
        entry.ChRef = 0xFFFF;
        break;
    case kListMessage: PutText(entry.MsgText, "Odd"); break;
    case kListAleMessage: PutText(entry.AleMsgText, "ODD"); break;
    // Every kind not named above is given ALE self-id fields.
    default:
        PutText(entry.AleId, "ODD");
        entry.AleNetRef = entry.NetRef = 0xFF;
        entry.AleNumber = 1;
        break;
    }
}

// These are the English column titles that the notes quote for the channel frequencies.
const char* const kRx = "RX frequency (kHz)";
const char* const kTx = "TX frequency (kHz)";

// Frequencies are stored in Hz and exported in kHz with three decimals: 500'000 is written as
// "500.000". A note with a third value names what a blank document stored instead; for example, a
// transmit frequency of 500.000 becomes 1600.000, and the 5 Hz parts are dropped.
const OddValue kOddValues[] = {
    {"a mode byte the list does not know", kListChannel, 10, [](datCh& c) { c.Mode = 0xEE; }, {}},
    {"the lowest receive frequency", kListChannel, 11, [](datCh& c) { c.RxFreq = 30'000; c.TxFreq = 1'600'000; }, {}},
    {"the highest frequencies", kListChannel, 12, [](datCh& c) { c.RxFreq = c.TxFreq = 29'999'990; }, {}},
    {"a name of twenty characters, commas and quotes", kListChannel, 13,
     [](datCh& c) { PutText(c.Name, " \"Twenty\", chars ,,\""); }, {}},
    {"every row-flag bit but the lock", kListChannel, 14, [](datCh& c) { c.RowFlag = 0xF7; }, {}},
    {"transmit off", kListChannel, 15, [](datCh& c) { c.TxFreq = 0; }, {}},
    {"a transmit frequency below the transmit limit", kListChannel, 16, [](datCh& c) { c.TxFreq = 500'000; },
     {{kTx, "500.000", "1600.000"}}},
    {"frequencies below the receive limit", kListChannel, 17, [](datCh& c) { c.RxFreq = c.TxFreq = 10'000; },
     {{kRx, "10.000", "30.000"}, {kTx, "10.000", "1600.000"}}},
    {"5 Hz parts", kListChannel, 18, [](datCh& c) { c.RxFreq = 7'100'005; c.TxFreq = 1'600'005; },
     {{kRx, "7100.005", "7100.000"}, {kTx, "1600.005", "1600.000"}}},
    {"a call detect time the list does not know", kListNetwork, 5, [](datCh& n) { n.CallDetect = 0x99; }, {}},
    {"a sounding byte the list does not know", kListNetwork, 6, [](datCh& n) { n.Sounding = 0xAA; }, {}},
    {"a call system the list does not know", kListNetwork, 7, [](datCh& n) { n.CallSystem = 0x77; }, {}},
    {"network number 0, as a blank entry has it", kListNetwork, 8, [](datCh& n) { n.NetNumber = 0; }, {}},
    {"network number 200", kListNetwork, 9, [](datCh& n) { n.NetNumber = 200; }, {{"Number", "200"}}},
    {"a call type the list does not know", kListAddress, 5, [](datCh& a) { a.CallType = 9; }, {}},
    {"a network reference past the list", kListAddress, 6, [](datCh& a) { a.NetRef = 200; }, {{"Network", "200"}}},
    {"a channel reference past the list", kListPhoneLink, 3, [](datCh& p) { p.ChRef = 0x1234; },
     {{"Channel", "4660"}}},
    {"a message of 64 characters", kListMessage, 3, [](datCh& m) { PutText(m.MsgText, std::string(63, 'x') + ","); },
     {}},
    {"an ALE number of 21", kListAleSelfId, 2, [](datCh& a) { a.AleNumber = 21; }, {{"Number", "21"}}},
    {"an ALE message of 90 characters", kListAleMessage, 3,
     [](datCh& m) { PutText(m.AleMsgText, std::string(89, 'Z') + "\""); }, {}},
};

TEST_F(CsvCommandsTest, OddValuesComeBackUnchangedAndAreNamedWhereTheyCannotBeTaken)
{
    // Each odd entry is written into its own index, so the cases do not overwrite one another. The
    // address cache is then rebuilt to match the changed channel names.
    datCh entry(main.Model(), &Image());
    for (const OddValue& c : kOddValues) {
        entry.LoadAt(c.kind, c.index);
        MakeUsed(entry);
        c.set(entry);
        entry.Store();
    }
    main.Model().AddressIds().RebuildChannelNameCache(Image());
    const State odd = Snapshot();
    for (int kind = kListChannel; kind <= kListAleMessage; ++kind) {
        ShowList(kind);
        prompter.boxes.clear();
        // Over an image that already holds the odd values, an export followed by an import leaves
        // every byte unchanged and shows no note box.
        EXPECT_EQ(Import(kind, Exported(kind)), 0) << kind;
        EXPECT_EQ(prompter.boxes.size(), 1u) << kind << ": the confirmation only, nothing to name";
    }
    EXPECT_TRUE(Snapshot() == odd) << "not a byte changed";

    // The same files into a blank document.
    Image().Assign(main.Model().TemplateImage());
    main.Model().AddressIds().RebuildChannelNameCache(Image());
    for (int kind = kListChannel; kind <= kListAleMessage; ++kind) {
        SCOPED_TRACE(kind);
        ShowList(kind);
        prompter.boxes.clear();
        ASSERT_EQ(Import(kind, Path("list" + std::to_string(kind) + ".csv")), 0);
        // The notes box, when there is one, comes after the confirmation. An empty string stands
        // for "no notes", so searches in it find nothing.
        const std::string box = prompter.boxes.size() > 1 ? prompter.boxes[1].text : "";
        for (const OddValue& c : kOddValues) {
            if (c.kind != kind)
                continue;
            SCOPED_TRACE(c.what);
            const long long line = 4 + c.index + 1;
            if (c.elsewhere.empty()) {
                // A value that any entry can take must not be named, so no note may start with its
                // line.
                EXPECT_EQ(box.find(SafeFormat("Line %d,", {line})), std::string::npos) << box;
            }
            for (const ExpectedNote& note : c.elsewhere) {
                const std::string said =
                    note.stored ? SafeFormat(texts.GetText("GI_Mess_ImportNote_Changed"), {line, note.column, note.text, *note.stored})
                                : SafeFormat(texts.GetText("GI_Mess_ImportNote_Refused"), {line, note.column, note.text});
                EXPECT_NE(box.find(said), std::string::npos) << said << "\n" << box;
            }
        }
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
    // Only the first occurrence is replaced. When `from` is absent the text comes back unchanged,
    // so a case whose anchor is missing would fail its expectation.
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The four lines that head the file, without a single row.
std::string FrameOnly(std::string text)
{
    // The loop advances past four newlines, one per frame line, and keeps the text up to and
    // including the fourth.
    size_t end = 0;
    for (int line = 0; line < 4; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// Rows of a channel file with a field the list refuses or changes to fit: the rest of
// the row is taken as written, the refused field keeps the blank entry's value (never
// another column's), and the box after the import names each such field.
TEST_F(CsvCommandsTest, ARefusedOrChangedFieldKeepsTheRestOfItsRowAndIsNamed)
{
    int32_t usb = 0;
    int32_t lsb = 0;
    // The stored mode values are looked up in the list cache instead of being hard-coded, so the
    // expectations follow the shipped list.
    ASSERT_TRUE(main.ListCache().FindValue("GI_Sheet_Sel_SetM_TxRxMode", 4, "USB", usb));
    ASSERT_TRUE(main.ListCache().FindValue("GI_Sheet_Sel_SetM_TxRxMode", 4, "LSB", lsb));
    const struct {
        std::string row;
        std::string name;
        uint32_t rx;
        uint32_t tx;
        int32_t mode;
        std::vector<ExpectedNote> notes;
    } cases[] = {
        {"8,Neither,abc,7100.000,USB,00", "Neither", 0, 7'100'000, usb, {{"RX frequency (kHz)", "abc"}}},
        {"9,Points,14.230.000,14.230.000,LSB,00", "Points", 0, 0, lsb,
         {{"RX frequency (kHz)", "14.230.000"}, {"TX frequency (kHz)", "14.230.000"}}},
        {"10,TxBad,7100.000,abc,USB,00", "TxBad", 7'100'000, 0, usb, {{"TX frequency (kHz)", "abc"}}},
        {"11,A name longer than twenty,7000.000,7000.000,USB,00", "A name longer than t", 7'000'000, 7'000'000, usb,
         {{"Name", "A name longer than twenty", "A name longer than t"}}},
        {"12,Low,\"7,1\",7000.000,USB,00", "Low", 30'000, 7'000'000, usb, {{"RX frequency (kHz)", "7,1", "30.000"}}},
        {"13,Mode,7000.000,7000.000,Nonsense,00", "Mode", 7'000'000, 7'000'000, 0, {{"Mode", "Nonsense"}}},
    };
    std::string text = FrameOnly(ReadAll(Exported(kListChannel)));
    for (const auto& c : cases)
        text += c.row + "\n";
    prompter.boxes.clear();
    // Rows 8 to 13 must all be taken, with one notes box after the confirmation.
    ASSERT_EQ(Import(kListChannel, folder.Write("refused.csv", text).string()), 0);
    ASSERT_EQ(prompter.boxes.size(), 2u) << "the confirmation and the notes";
    EXPECT_EQ(prompter.boxes[1].icon, platform::Prompter::Icon::Information);
    const std::string& box = prompter.boxes[1].text;
    EXPECT_TRUE(box.starts_with(texts.GetText("GI_Mess_ImportNote_Headline"))) << box;
    datCh entry(main.Model(), &Image());
    datCh blank(main.Model(), &main.Model().TemplateImage());
    long long line = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // std::stoi reads the leading row number. For example, "10,TxBad,..." gives 10, which is
        // index 9.
        const int index = std::stoi(c.row) - 1;
        entry.LoadAt(kListChannel, index);
        EXPECT_EQ(std::string(entry.Name.begin(), entry.Name.begin() + static_cast<long>(c.name.size())), c.name);
        EXPECT_EQ(entry.RxFreq, c.rx);
        EXPECT_EQ(entry.TxFreq, c.tx);
        // A mode of 0 marks the refused case, where the entry keeps the blank template's mode
        // instead of a looked-up value.
        EXPECT_EQ(entry.Mode, c.mode == 0 ? blank.LoadAt(kListChannel, index).Mode : c.mode);
        for (const ExpectedNote& note : c.notes) {
            const std::string said =
                note.stored ? SafeFormat(texts.GetText("GI_Mess_ImportNote_Changed"), {line, note.column, note.text, *note.stored})
                            : SafeFormat(texts.GetText("GI_Mess_ImportNote_Refused"), {line, note.column, note.text});
            EXPECT_NE(box.find(said), std::string::npos) << said << "\n" << box;
        }
        ++line;
    }
    // The headline, a line a field, and the locked channel 1 the file left out.
    EXPECT_EQ(std::ranges::count(box, '\n'), 9) << box;
    // The box ends, after a blank line, with the note that one locked entry, channel 1, was left
    // out.
    EXPECT_TRUE(box.ends_with("\n\n" + SafeFormat(texts.GetText("GI_Mess_ImportNote_Locked"), {1LL}))) << box;
}

// A file of thousands of such fields gives a box of a few lines and a count.
TEST_F(CsvCommandsTest, TheNotesOfAFileWithThousandsOfBadFieldsStayReadable)
{
    std::string text = FrameOnly(ReadAll(Exported(kListChannel)));
    for (int row = 1; row <= 500; ++row)
        text += std::to_string(row) + ",Bad,7000.000,7000.000,Nonsense,zz\n";
    prompter.boxes.clear();
    ASSERT_EQ(Import(kListChannel, folder.Write("bad.csv", text).string()), 0);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    const std::string& box = prompter.boxes[1].text;
    // Channel 1 is locked: its row is left out, and said so.
    const long long fields = 2 * 499;
    EXPECT_NE(box.find(SafeFormat(texts.GetText("GI_Mess_ImportNote_More"),
                                  {fields - static_cast<long long>(CsvListFile::kNotesKept)})),
              std::string::npos)
        << box;
    EXPECT_NE(box.find(SafeFormat(texts.GetText("GI_Mess_ImportNote_Locked"), {1LL})), std::string::npos) << box;
    // However many fields are noted, the box stays under twenty lines.
    EXPECT_LT(std::ranges::count(box, '\n'), 20) << box;
}

// Channel 1 is locked by the maker (row flag 08): an import neither rewrites it nor
// clears its lock, whether the file changes its row or leaves it out, and says how many
// such entries it left; the program's own file leaves it with nothing to say.
TEST_F(CsvCommandsTest, AnImportLeavesLockedEntriesAsTheyWereAndSaysHowMany)
{
    const std::string exported = ReadAll(Exported(kListChannel));
    // This is the exported row of channel 1 with its 08 lock flag. The cases replace it, repeat it
    // or drop it.
    const std::string row1 = "1,\"Calling, \"\"HF\"\" 1\",14200.000,14200.000,USB,08\n";
    ASSERT_NE(exported.find(row1), std::string::npos);
    const struct {
        const char* what;
        std::string text;
        long long left;
    } cases[] = {
        {"the row changed and unlocked", Replace(exported, row1, "1,Changed,7000.000,7000.000,LSB,00\n"), 1},
        {"the row changed twice", Replace(exported, row1, "1,Changed,7000.000,7000.000,LSB,00\n1,Again,,,,\n"), 1},
        {"the row left out", FrameOnly(exported) + "5,Five,3500.000,0.000,USB-D3,80\n", 1},
        {"the program's own file", exported, 0},
    };
    datCh channel(main.Model(), &Image());
    // The fields of the locked entry are saved once. Each import must leave them unchanged, and
    // its row flag must stay 08.
    const datChFields locked = channel.LoadAt(kListChannel, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.boxes.clear();
        ASSERT_EQ(Import(kListChannel, folder.Write("locked.csv", c.text).string()), 0);
        EXPECT_EQ(static_cast<datChFields&>(channel.LoadAt(kListChannel, 0)), locked);
        EXPECT_EQ(channel.RowFlag, 0x08);
        // The unchanged export leaves no note. Every other case reports one locked entry left as
        // it was.
        if (c.left == 0) {
            EXPECT_EQ(prompter.boxes.size(), 1u) << "the confirmation only";
        } else {
            ASSERT_EQ(prompter.boxes.size(), 2u);
            EXPECT_NE(prompter.boxes[1].text.find(SafeFormat(texts.GetText("GI_Mess_ImportNote_Locked"), {c.left})),
                      std::string::npos)
                << prompter.boxes[1].text;
        }
    }
}

// Every list's entry 1 the maker locked, the membership row of the locked channel 1
// included: a file that changes it leaves it as it was and says so.
TEST_F(CsvCommandsTest, EveryListLeavesItsLockedEntryAsItWas)
{
    const struct {
        int kind;
        std::string row;
    } cases[] = {
        {kListNetwork, "1,Other,-,-,-,ALE,1 s,7,Off,Off,00"},
        {kListMessage, "1,Other text,00"},
        {kListAleSelfId, "1,OTHER,0,0,5,00"},
        {kListAleCallId, "1,OTHER,0,0,5,00"},
        {kListMembership, "1,-,Yes,Yes,-,-,-,-,-,-,-"},
    };
    const auto members = [this] {
        std::vector<bool> bits;
        // The membership of channel 1 (index 0) in each network is read, so the test can confirm
        // the import did not touch it.
        for (int network = 0; network < kNetworkCount; ++network)
            bits.push_back(IsNetworkMember(Image(), network, 0));
        return bits;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ShowList(c.kind);
        std::string text = ReadAll(Exported(c.kind));
        const size_t row = text.find("\n1,") + 1;
        // Only the content of row 1 is replaced; its newline and the following rows stay as they
        // are.
        text.replace(row, text.find('\n', row) - row, c.row);
        datCh entry(main.Model(), &Image());
        // The membership list's locked row is checked through channel entry 0, because that list
        // stores memberships rather than entries of its own.
        const datChFields locked = entry.LoadAt(c.kind == kListMembership ? kListChannel : c.kind, 0);
        const std::vector<bool> memberships = members();
        prompter.boxes.clear();
        ASSERT_EQ(Import(c.kind, folder.Write("locked.csv", text).string()), 0);
        EXPECT_EQ(static_cast<datChFields&>(entry.LoadAt(c.kind == kListMembership ? kListChannel : c.kind, 0)), locked);
        EXPECT_EQ(members(), memberships);
        ASSERT_EQ(prompter.boxes.size(), 2u);
        EXPECT_NE(prompter.boxes[1].text.find(SafeFormat(texts.GetText("GI_Mess_ImportNote_Locked"), {1LL})),
                  std::string::npos)
            << prompter.boxes[1].text;
    }
}

// Each box names the CSV list, the line and what was wrong there.
TEST_F(CsvCommandsTest, AFailedImportLeavesImageAndCacheAsTheyWereAndShowsOneBox)
{
    // Each case edits a fresh export. The case gives the expected return code, the message key,
    // the faulty line and the key and arguments describing the fault there. For example, a row
    // with seven fields where six are expected gives {7, 6}.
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
             // The changed first row comes before the faulty last row. The unchanged snapshot then
             // shows that a failure also discards the rows that were read correctly.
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
        // The snapshot is taken after the export, just before the import, so only the import's
        // effect is compared.
        const State before = Snapshot();
        prompter.boxes.clear();
        EXPECT_EQ(Import(c.kind, path), c.code) << c.what;
        EXPECT_TRUE(Snapshot() == before) << c.what;
        ASSERT_EQ(prompter.boxes.size(), 2u) << c.what << ": the confirmation and one box";
        // An edited file ends with a newline, so its newline count is the number of its last line.
        const long long line = c.line != 0 ? c.line : std::ranges::count(text, '\n');
        const std::string where = SafeFormat(texts.GetText("GI_Mess_ImportErr_AtLine"),
                                             {line, SafeFormat(texts.GetText(c.whatKey), c.args)});
        EXPECT_EQ(prompter.boxes[1].text, BoxText(c.key, where)) << c.what;
        // The error box is titled with the application title, and no failing case completes an
        // import.
        EXPECT_EQ(prompter.boxes[1].title, AppTitle());
    }
    EXPECT_EQ(host.importsDone, 0);
}

TEST_F(CsvCommandsTest, AMissingFileOrAFolderGivesTheOpenBox)
{
    // A missing path and a folder both fail to open. Each gives code 1 and the open box with the
    // system's reason for that error.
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

// A file far past its list, counted in small blocks, each taking 20 ms of the clock:
// the lock is held from the start to the end and nothing else, the progress is told only
// from half a second on, with a bar that grows, and hidden at the end; the image and the
// box are those of the same import counted in one block.
TEST_F(CsvCommandsTest, ALongCountHoldsTheLockAndTellsItsProgressAfterHalfASecond)
{
    std::string text = ReadAll(Exported(kListChannel));
    // Every extra row names entry 10 again, so the file runs kRowsBeyondList + 20'000 rows past
    // the list while changing only one entry.
    for (int row = 0; row < CsvListFile::kRowsBeyondList + 20'000; ++row)
        text += "10,Again,7000.000,7000.000,USB,00\n";
    const std::string path = folder.Write("long.csv", text).string();
    const auto runToEnd = [&](CsvCommands& commands, uint32_t msPerBlock) {
        prompter.answers.push_back(Answer::Ok);
        EXPECT_EQ(commands.ImportCsvFile(kListChannel, path), CsvCommands::kUnderWay);
        int blocks = 0;
        while (commands.IsImporting() && blocks < 1000) {
            scheduler.AdvanceBy(CsvCommands::kStepMs);
            // The advance plus the reset moves the clock msPerBlock past the block's start. If
            // msPerBlock is smaller than kStepMs, the unsigned subtraction wraps around and
            // cancels out.
            scheduler.SetNow(scheduler.NowMs() + msPerBlock - CsvCommands::kStepMs);
            ++blocks;
        }
        return blocks;
    };
    const State before = Snapshot();
    cmcEeprom image;
    image.Assign(Image());
    const AddressIdCache ids = main.Model().AddressIds();
    // With the default block size and 1 ms per block, the import finishes within two blocks. Its
    // image and notes box are the reference results.
    const int bigBlocks = runToEnd(csv, 1);
    const State oneBlock = Snapshot();
    ASSERT_EQ(prompter.boxes.size(), 2u) << "the confirmation and the notes";
    const std::string box = prompter.boxes[1].text;
    EXPECT_LE(bigBlocks, 2);

    // The image and the cache are restored, so the second import, in 4096-byte blocks, starts from
    // the same state.
    Image().Assign(image);
    main.Model().AddressIds() = ids;
    host.locks.clear();
    host.progress.clear();
    prompter.boxes.clear();
    CsvCommands small{main.Model(), main.ListCache(), texts, host, 4096};
    prompter.answers.push_back(Answer::Ok);
    const uint32_t started = scheduler.NowMs();
    ASSERT_EQ(small.ImportCsvFile(kListChannel, path), CsvCommands::kUnderWay);
    int blocks = 0;
    while (small.IsImporting() && blocks < 1000) {
        // While the import runs, the lock is taken once and never released, and the image stays as
        // before. The result is applied only at the end.
        EXPECT_EQ(host.locks, std::vector<bool>{true});
        EXPECT_TRUE(Snapshot() == before) << "the image changes at the end only";
        scheduler.AdvanceBy(CsvCommands::kStepMs);
        ++blocks;
        const uint32_t lasted = scheduler.NowMs() - started;
        if (small.IsImporting()) {
            // The progress is reported only while the import is still running and only once the
            // elapsed time reaches kProgressAfterMs.
            EXPECT_EQ(!host.progress.empty(), lasted >= CsvCommands::kProgressAfterMs) << lasted;
        }
        scheduler.SetNow(scheduler.NowMs() + 19);
    }
    EXPECT_GT(blocks, 100) << "a 4 KB block per tick";
    EXPECT_EQ(host.locks, (std::vector<bool>{true, false}));
    ASSERT_GE(host.progress.size(), 3u);
    EXPECT_EQ(host.progress.front().first, texts.GetText("GI_Sys_CsvImportProgress"));
    // The first update is compared with the second to last, because the last entry is the hiding
    // pair.
    EXPECT_LT(host.progress.front().second, host.progress[host.progress.size() - 2].second) << "the bar grows";
    EXPECT_EQ(host.progress.back(), (std::pair<std::string, int>{"", -1})) << "hidden at the end";
    // Counted in small blocks, the import ends with the same image, cache and box as the import
    // counted in one block.
    EXPECT_TRUE(Snapshot() == oneBlock);
    EXPECT_FALSE(Snapshot() == before);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, box);
}

TEST_F(CsvCommandsTest, ASuccessRefreshesTakesTheFoldersAndRebuildsTheAddressCache)
{
    ShowList(kListAddress);
    // Address 1's identifier changes from 123456 to 654321. The identifier is stored two digits
    // per byte, so the first byte becomes 0x65.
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
    // The wait cursor is turned on and then off once. The folder is taken from the imported file's
    // path.
    EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.importsDone, 1);
    datCh record(main.Model(), &Image());
    EXPECT_EQ(record.LoadAt(kListAddress, 0).ShortId[0], 0x65) << "the loaded address shows the file's identifier";
    // The cache entry is rebuilt from the new image and matches what AddressIdCache decodes from
    // it.
    EXPECT_EQ(main.Model().AddressIds().Get(0), AddressIdCache::Decode(Image(), 0));
}

TEST_F(CsvCommandsTest, CancelAtTheConfirmationOrInTheDialogChangesNothingAndShowsNoBox)
{
    const std::string path = Exported(kListChannel);
    const State before = Snapshot();
    prompter.answers.push_back(Answer::Cancel);
    // Cancel at the confirmation returns 1 and shows no further box.
    EXPECT_EQ(csv.ImportCsvFile(kListChannel, path), 1);
    EXPECT_EQ(prompter.boxes.size(), 1u) << "the confirmation only";
    // A file dialog answered with nullopt counts as cancelled, so both dialog commands return 1
    // without any box.
    prompter.fileAnswers.push_back(std::nullopt);
    EXPECT_EQ(csv.ImportCsvDialog(kListChannel), 1);
    prompter.fileAnswers.push_back(std::nullopt);
    EXPECT_EQ(csv.ExportCsvDialog(kListChannel), 1);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(prompter.files.size(), 2u);
    // The import dialog asks for the csv suffix and uses the overlay's CSV filter line.
    EXPECT_EQ(prompter.files[0].request.suffix, "csv");
    EXPECT_EQ(prompter.files[0].request.filter, texts.GetLine("GI_Sys_Dialog_FOpenCsv", 1));
}

TEST_F(CsvCommandsTest, TheDialogsReachTheFileCommands)
{
    host.directory = folder.Path().string();
    prompter.fileAnswers.push_back(Path("dialog.csv"));
    EXPECT_EQ(csv.ExportCsvDialog(kListChannel), 0);
    // The file dialog opens in the host's directory.
    EXPECT_EQ(prompter.files.back().request.folder, host.directory);
    prompter.fileAnswers.push_back(Path("dialog.csv"));
    prompter.answers.push_back(Answer::Ok);
    EXPECT_EQ(csv.ImportCsvDialog(kListChannel), 0);
    EXPECT_EQ(host.importsDone, 1);
}

TEST_F(CsvCommandsTest, TheExportWritesTheFrameAndOneRowPerEntry)
{
    const std::string text = ReadAll(Exported(kListChannel));
    // The frame is the model line, the sheet title, the list's column header and an option line.
    // One row per entry follows, in which a blank entry is only its number and empty fields.
    const std::string head = "#35000001\n#List 27\n" + *datChCsv::GetCsvHeader(kListChannel) + "\n-,05,00,00,00\n" +
                             "1,\"Calling, \"\"HF\"\" 1\",14200.000,14200.000,USB,08\n2,\" Net B\",7100.500,7150.000,"
                             "LSB-D1,00\n3,,,,,\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Four frame lines plus 500 rows, because the channel list has entries 1 to 500.
    EXPECT_EQ(std::ranges::count(text, '\n'), 4 + 500);
}

TEST_F(CsvCommandsTest, AnExportThatCannotWriteLeavesTheOldFileWhole)
{
    const std::filesystem::path locked = folder.Path("locked");
    std::filesystem::create_directory(locked);
    const std::string path = folder.Write("locked/old.csv", "old content").string();
    // The folder is made read-only. If a probe file can still be created there, the test cannot
    // check the refusal and is skipped.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (std::ofstream(locked / "probe").is_open())
        GTEST_SKIP() << "the folder cannot be made read-only here (running as root)";
    EXPECT_EQ(csv.ExportCsvFile(kListChannel, path), 1);
    // The failed export returns 1, leaves the old file's content as it was and shows the open box
    // with a permission-denied reason.
    EXPECT_EQ(ReadAll(path), "old content");
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, BoxText("GI_Mess_FileErr_FileOpen", Reason(std::errc::permission_denied)));
    // Full permissions are restored, so the test folder can be removed afterwards.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The name may be as long as the system allows: what is written beside it must fit too.
TEST_F(CsvCommandsTest, AFileWithTheLongestNameIsExportedOverAndImportedBack)
{
    // 251 characters plus ".csv" make a 255-character name.
    const std::string name = std::string(251, 'n') + ".csv";
    const std::string path = folder.Write(name, "old content").string();
    ASSERT_EQ(csv.ExportCsvFile(kListChannel, path), 0);
    ASSERT_EQ(csv.ExportCsvFile(kListChannel, path), 0);
    const State exported = Snapshot();
    EXPECT_EQ(Import(kListChannel, path), 0);
    EXPECT_TRUE(Snapshot() == exported);
    // After two exports and an import, the folder holds only the one file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(CsvCommandsTest, AnExportIntoAMissingFolderGivesTheOpenBoxAndWritesNothing)
{
    const std::string path = Path("missing/list.csv");
    EXPECT_EQ(csv.ExportCsvFile(kListChannel, path), 1);
    // The failed export does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              BoxText("GI_Mess_FileErr_FileOpen", Reason(std::errc::no_such_file_or_directory)));
    EXPECT_TRUE(host.directories.empty()) << "the folder is taken only after a good export";
}

// A list kind without files is refused before the question, with its box.
TEST_F(CsvCommandsTest, AKindOutsideTheListsIsRefusedWithItsBox)
{
    // Each of these kinds makes both the import and the export return 13 and show the list-kind
    // box, before any confirmation is asked and before any file is written.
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
        // The channel sheet is opened and settled, so the controller's import works against an
        // open sheet.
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
    // Importing the list's own export leaves the document unmodified.
    EXPECT_FALSE(main.Document().ModifiedFlag()) << "the same list";
    // The appended row edits channel 1, so this import changes the list and marks the document.
    std::string text = ReadAll(path) + "1,Edited,14000.000,14000.000,USB,00\n";
    folder.Write("channels.csv", text);
    prompter.answers.push_back(Answer::Ok);
    ASSERT_EQ(main.ImportCsvFile(kListChannel, path), 0);
    EXPECT_TRUE(main.Document().ModifiedFlag());
    // The document's directory is set to the file's folder, with a trailing slash.
    EXPECT_EQ(main.Document().Directory(), folder.Path().string() + "/");
}

} // namespace
