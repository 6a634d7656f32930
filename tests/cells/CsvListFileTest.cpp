// The CSV list file over the shipped texts: the rows of each kind, the row reader's
// refusals, and the frame reader's codes on whole files, each leaving the image as it
// was where it fails before a row.
#include "cells/CsvListFile.h"
#include "cells/cmcFCache.h"
#include "cells/datChCsv.h"
#include "foundation/CommaText.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ModelIdentity.h"
#include "tests/cells/InstalledTextTable.h"
#include "tests/image/ListFixture.h"
#include "tests/support/CrossReferencedLists.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using list_tests::ListFixture;

constexpr uint32_t kVariant = 1;
const std::string kTitle = "Some list";

class CsvListFileTest : public ListFixture {
protected:
    CsvListFileTest()
    {
        int language = 0;
        OpenTextTables(R5520_DATA_DIR, language, base, texts, help);
        testing_support::FillCrossReferencedLists(model);
    }

    CsvListFile File(std::optional<std::string> title = kTitle)
    {
        return CsvListFile(rows, {kModelId, kVariant, std::move(title)});
    }
    std::string Export(int kind)
    {
        std::string text;
        EXPECT_EQ(File().Write(kind, text), 0);
        return text;
    }
    int Import(int kind, const std::string& text, std::optional<std::string> title = kTitle)
    {
        std::istringstream in(text);
        return File(std::move(title)).Read(kind, in);
    }
    // The frame of a channel file: model line, title, header and option line.
    std::string Frame() { return "#35000001\n#" + kTitle + "\n" + *datChCsv::GetCsvHeader(27) + "\n-,00,00,00,00\n"; }
    std::vector<uint8_t> Snapshot() { return list_tests::Bytes(current, 0, current.Size()); }
    int FromCsv(int kind, const std::string& row) { return rows.FromCsv(kind, *SplitCommaText(row)); }

    cmcGTex base;
    cmcGTex texts;
    cmcHelpGTex help;
    GTexService::Scoped installed{texts};
    cmcFCache lists;
    datCh record{model, &current};
    datChCsv rows{record, lists};
};

TEST_F(CsvListFileTest, ChannelRowsAreWrittenAsTheFileFormatGivesThem)
{
    EXPECT_EQ(*rows.ToCsv(27, 0), "1,\"Calling, \"\"HF\"\" 1\",14200.000,14200.000,USB,08");
    EXPECT_EQ(*rows.ToCsv(27, 4), "5,Duplex,3500.000,0.000,USB-D3,80");
    EXPECT_EQ(*rows.ToCsv(27, 2), "3,,,,,") << "an unused channel: its number and empty fields";
    EXPECT_EQ(*rows.ToCsv(37, 0), "1,Yes,-,-,-,-,-,-,-,-,-");
    EXPECT_EQ(*rows.ToCsv(29, 1), "2,Long,1234567890123456,\"16-digit id\",1,4,255,255,Off,00");
    EXPECT_FALSE(rows.ToCsv(26, 0));
    EXPECT_FALSE(rows.ToCsv(38, 0));
}

TEST_F(CsvListFileTest, TheHeaderOfEveryKindHasItsColumnCountAndNoOtherKindHasOne)
{
    for (int kind = 27; kind <= 37; ++kind) {
        const auto header = datChCsv::GetCsvHeader(kind);
        ASSERT_TRUE(header) << kind;
        EXPECT_EQ(SplitCommaText(*header)->size(), static_cast<size_t>(datChCsv::ColumnCount(kind))) << kind;
    }
    for (const int kind : {0, 2, 26, 38, -1})
        EXPECT_FALSE(datChCsv::GetCsvHeader(kind)) << kind;
}

// The program's own file of every list reads back without changing a byte.
TEST_F(CsvListFileTest, EveryListReadsBackItsOwnFileUnchanged)
{
    const auto before = Snapshot();
    for (int kind = 27; kind <= 37; ++kind) {
        EXPECT_EQ(Import(kind, Export(kind)), 0) << kind;
        EXPECT_EQ(Snapshot(), before) << "list " << kind;
    }
}

// The awkward contents come back whole on a blank entry: a name with a comma, a blank
// and a quote; identifiers; the ALE characters; full-length texts.
TEST_F(CsvListFileTest, AwkwardContentComesBackWholeOnABlankEntry)
{
    struct Case {
        int kind;
        int from;
        int to;
    };
    for (const Case c : {Case{27, 0, 9}, Case{29, 0, 9}, Case{29, 1, 10}, Case{30, 0, 5}, Case{31, 0, 6},
                         Case{33, 0, 7}, Case{35, 0, 8}, Case{36, 0, 4}}) {
        auto fields = *SplitCommaText(*rows.ToCsv(c.kind, c.from));
        fields[0] = std::to_string(c.to + 1);
        ASSERT_EQ(rows.FromCsv(c.kind, fields), 0) << c.kind;
        datCh from = Load(c.kind, c.from);
        datCh to = Load(c.kind, c.to);
        to.index = from.index;
        EXPECT_EQ(static_cast<datChFields&>(to), static_cast<datChFields&>(from)) << c.kind;
        if (c.kind == kListAddress) {
            EXPECT_EQ(model.AddressIds().Get(c.to), model.AddressIds().Get(c.from));
        }
    }
}

TEST_F(CsvListFileTest, RowsTheReaderRefuses)
{
    struct Case {
        int kind;
        std::string row;
        int code;
    };
    const Case cases[] = {
        {27, "0,A,14000,14000,USB,00", 10},
        {27, "501,A,14000,14000,USB,00", 10},
        {27, "abc,A,14000,14000,USB,00", 10},
        {27, "99999999999999999999,A,14000,14000,USB,00", 10},
        {27, "1,A,14000,14000,USB", 6},
        {27, "1,A,14000,14000,USB,00,extra", 6},
        {37, "1,Yes,-,-,-,-,-,-,-,-", 6},
        {28, "11,N,-,-,-,ALE,1 s,1,Off,Off,00", 10},
        {36, "", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromCsv(c.kind, c.row), c.code) << c.row;
}

TEST_F(CsvListFileTest, ASurplusChannelFieldLeavesTheChannelAsTheTemplateHasIt)
{
    ASSERT_EQ(FromCsv(27, "1,Other,7000.000,7000.000,LSB,00,extra"), 6);
    EXPECT_EQ(Load(27, 0).Used, 0);
    EXPECT_EQ(list_tests::Bytes(current, 0x0795, 29), list_tests::Bytes(templateImage, 0x0795, 29));
}

// A reference outside the referenced list would point at another entry once stored in
// its width: it takes the template's value instead; the none value is taken.
TEST_F(CsvListFileTest, ReferencesOutsideTheirListTakeTheTemplatesValue)
{
    ASSERT_EQ(FromCsv(31, "1,P,123456,300,4,00"), 0);
    EXPECT_EQ(Load(31, 0).NetRef, 0xFF) << "300 is no network";
    ASSERT_EQ(FromCsv(31, "1,P,123456,255,65535,00"), 0);
    EXPECT_EQ(Load(31, 0).NetRef, 0xFF);
    EXPECT_EQ(Load(31, 0).ChRef, 0xFFFF);
    ASSERT_EQ(FromCsv(31, "1,P,123456,9,499,00"), 0);
    EXPECT_EQ(Load(31, 0).NetRef, 9);
    EXPECT_EQ(Load(31, 0).ChRef, 499);
    ASSERT_EQ(FromCsv(31, "1,P,123456,10,500,00"), 0);
    EXPECT_EQ(Load(31, 0).NetRef, 0xFF) << "10 is past the networks";
    EXPECT_EQ(Load(31, 0).ChRef, 0xFFFF) << "500 is past the channels";
}

TEST_F(CsvListFileTest, UnknownSelectionTextsKeepTheValueAndTheCallSystemFollowsTheModelType)
{
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,Nonsense,1 s,1,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).CallSystem, 3) << "kept";
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,Voice only,1 s,1,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).CallSystem, 4);
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,RFDS,1 s,1,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).CallSystem, 4) << "no text of model type 0's list";
    model.SetModelType(1);
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,RFDS,1 s,1,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).CallSystem, 3) << "model type 1 reads its own list";
    model.SetModelType(2);
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,Voice only,1 s,1,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).CallSystem, 3) << "model type 2 has no call system";
    EXPECT_EQ(*rows.ToCsv(28, 0), "1,N,-,-,-,,\"1 s\",1,Off,Off,00");
}

// The blank entries' numbers are 0, outside the editors' ranges: such a number keeps
// the value rather than becoming the range's end.
TEST_F(CsvListFileTest, NumbersOutsideTheEditorsRangeKeepTheValue)
{
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,ALE,1 s,0,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).NetNumber, 5);
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,ALE,1 s,62,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).NetNumber, 5);
    ASSERT_EQ(FromCsv(28, "1,N,-,-,-,ALE,1 s,17,Off,Off,00"), 0);
    EXPECT_EQ(Load(28, 0).NetNumber, 17);
    ASSERT_EQ(FromCsv(35, "1,ID,1,0,21,08"), 0);
    EXPECT_EQ(Load(35, 0).AleNumber, 20);
}

TEST_F(CsvListFileTest, AMembershipOfAnUnusedChannelIsIgnored)
{
    ASSERT_EQ(FromCsv(37, "3,Yes,-,-,-,-,-,-,-,-,-"), 0);
    EXPECT_FALSE(IsNetworkMember(current, 0, 2)) << "channel 3 is unused";
    ASSERT_EQ(FromCsv(37, "1,-,Yes,-,-,-,-,-,-,-,-"), 0);
    EXPECT_FALSE(IsNetworkMember(current, 0, 0));
    EXPECT_TRUE(IsNetworkMember(current, 1, 0));
}

// Each field the reader refuses (keeping the template's value) or changes to fit is
// noted with its column and its text; an empty field and a field read as written are not.
TEST_F(CsvListFileTest, TheRowReaderNotesEachFieldItDidNotTakeAsWritten)
{
    using Note = datChCsv::FieldNote;
    const struct {
        int kind;
        std::string row;
        std::vector<Note> notes;
    } cases[] = {
        {27, "8,Neither,abc,7100.000,USB,00", {{2, "abc", std::nullopt}}},
        {27, "8,Low,\"0,020\",7100.005,USB,00", {{2, "0,020", "30.000"}, {3, "7100.005", "7100.000"}}},
        {27, "8,TxBad,7100.000,14.230.000,USB,00", {{3, "14.230.000", std::nullopt}}},
        {27, "8,Low,\"7,1\",50000,USB,00", {{2, "7,1", "30.000"}, {3, "50000", "29999.990"}}},
        {27, "8,Fine,\"7100,5\",\"14,230\",USB,00", {}},
        {27, "8,Spread,\"7,100\",\"1.800,5\",USB,00", {}},
        {27, "8,123456789012345678901,7000.000,7000.000,USB,00", {{1, "123456789012345678901", "12345678901234567890"}}},
        {27, "8,Caf\xC3\xA9,7000.000,7000.000,USB,00", {}},
        {27, "8,Empty,7000.000,,,", {}},
        {27, "8,Mode,7000.000,7000.000,Nonsense,zz", {{4, "Nonsense", std::nullopt}, {5, "zz", std::nullopt}}},
        {27, "8,Raw,7000.000,7000.000,(238),00", {}},
        {27, "8,Raw,7000.000,7000.000,(256),100", {{4, "(256)", std::nullopt}, {5, "100", std::nullopt}}},
        {28, "4,N,-,-,Maybe,ALE,1 s,0,Off,Off,00", {{4, "Maybe", std::nullopt}, {7, "0", std::nullopt}}},
        {31, "2,P,123456,300,4,00", {{3, "300", std::nullopt}}},
        {33, "3,net@1?x,00", {}},
        {33, "3,NET-1,00", {{1, "NET-1", "NET1"}}},
        {35, "4,ID,1,0,21,08", {{4, "21", std::nullopt}}},
        {37, "3,Yes,Perhaps,-,-,-,-,-,-,-,-", {{1, "Yes", std::nullopt}, {2, "Perhaps", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(FromCsv(c.kind, c.row), 0);
        EXPECT_EQ(rows.LastNotes(), c.notes);
    }
}

// A refused frequency keeps the rest of its row; a refused transmit frequency keeps the
// blank entry's, never the receive frequency of the same row.
TEST_F(CsvListFileTest, ARefusedFrequencyKeepsTheRestOfTheRowAndTakesNoOtherColumn)
{
    ASSERT_EQ(FromCsv(27, "8,Neither,7.100.5,7100.000,LSB,00"), 0);
    datCh eighth = Load(27, 7);
    EXPECT_EQ(eighth.Name, list_tests::Text<20>("Neither"));
    int32_t lsb = 0;
    ASSERT_TRUE(lists.FindValue("GI_Sheet_Sel_SetM_TxRxMode", 4, "LSB", lsb));
    EXPECT_EQ(eighth.Mode, lsb);
    EXPECT_EQ(eighth.RxFreq, 0u);
    EXPECT_EQ(eighth.TxFreq, 7'100'000u);
    ASSERT_EQ(FromCsv(27, "9,TxBad,7100.000,abc,USB,00"), 0);
    EXPECT_EQ(Load(27, 8).RxFreq, 7'100'000u);
    EXPECT_EQ(Load(27, 8).TxFreq, 0u) << "transmit off, as the blank entry has it";
}

// A file far longer than its list: the rows past the list and a bounded number beyond it
// are not read (a damaged row there does no harm), and the lines left out are counted.
TEST_F(CsvListFileTest, AFileFarLongerThanItsListIsReadOnlyUpToABoundAndTheRestCounted)
{
    std::string text = Frame();
    const int rowsRead = 500 + CsvListFile::kRowsBeyondList;
    for (int row = 0; row < rowsRead + 20000; ++row)
        text += "3,Third,7000.000,7000.000,LSB,00\n";
    text += "3,damaged";
    std::istringstream in(text);
    CsvListFile file = File();
    ASSERT_EQ(file.Read(27, in), 0) << file.LastFault().what;
    EXPECT_EQ(file.LastNotes().linesLeftOut, 20001);
    EXPECT_EQ(file.LastNotes().lastLineRead, 4 + rowsRead);
    EXPECT_EQ(Load(27, 2).Name, list_tests::Text<20>("Third"));
}

struct FrameCase {
    const char* what;
    std::string text;
    int code;
};

TEST_F(CsvListFileTest, TheFrameReadersCodesOnWholeFiles)
{
    const std::string header = *datChCsv::GetCsvHeader(27);
    const std::string head = Frame();
    const std::string row = "3,Third,7000.000,7000.000,LSB,00\n";
    const FrameCase cases[] = {
        {"other model word", "#35010001\n#" + kTitle + "\n" + header + "\n-,00,00,00,00\n", 3},
        {"other variant", "#35000002\n#" + kTitle + "\n" + header + "\n-,00,00,00,00\n", 4},
        {"letter in the model word", "#3500000A\n#" + kTitle + "\n" + header + "\n-,00,00,00,00\n", 6},
        {"model word too short", "#3500001\n", 6},
        {"no title line", "#35000001\n", 6},
        {"other title", "#35000001\n#Other\n" + header + "\n-,00,00,00,00\n", 11},
        {"other header", "#35000001\n#" + kTitle + "\nNo,Name\n-,00,00,00,00\n", 6},
        {"bad option line", "#35000001\n#" + kTitle + "\n" + header + "\n-,00,0G,00,00\n", 6},
        {"no option line", "#35000001\n#" + kTitle + "\n" + header + "\n", 6},
        {"odd quotes at the end", head + "3,\"Third,7000.000,7000.000,LSB,00\n", 6},
        {"line over the limit", head + "3," + std::string(1100, 'x') + ",7000.000,7000.000,LSB,00\n", 6},
        {"a quoted row over the limit", head + "3,\"" + std::string(600, 'x') + "\n" + std::string(600, 'x') + "\",1,1,LSB,00\n", 6},
        {"text after a closing quote", head + "3,\"A\"B,7000.000,7000.000,LSB\n", 6},
        {"a row of empty fields", head + ",,,,,\n", 10},
        {"the frame and no row", head, 6},
        {"the frame and blank lines", head + "\n\n", 6},
        {"CRLF with a trailing blank line",
         "#35000001\r\n#" + kTitle + "\r\n" + header + "\r\n-,00,00,00,00\r\n3,Third,7000.000,7000.000,LSB,00\r\n\r\n", 0},
        {"no final line feed", head + "3,Third,7000.000,7000.000,LSB,00", 0},
        {"byte-order mark", "\xEF\xBB\xBF" + head + row, 0},
        {"quoted name over two lines", head + "3,\"Th\nird\",7000.000,7000.000,LSB,00\n", 0},
    };
    const auto before = Snapshot();
    for (const FrameCase& c : cases) {
        current.Assign(templateImage);
        testing_support::FillCrossReferencedLists(model);
        EXPECT_EQ(Import(27, c.text), c.code) << c.what;
        if (c.code == 0) {
            const datCh third = Load(27, 2);
            EXPECT_EQ(third.Name, list_tests::Text<20>("Third")) << c.what;
            EXPECT_EQ(third.RxFreq, 7000000u) << c.what;
            EXPECT_EQ(third.RowFlag, 0) << c.what;
        } else if (c.text.find(head) == std::string::npos) {
            EXPECT_EQ(Snapshot(), before) << c.what << ": nothing stored before the rows";
        }
    }
}

TEST_F(CsvListFileTest, NoOpenSheetAndAListWithoutAHeaderAreRefused)
{
    EXPECT_EQ(Import(27, Export(27), std::nullopt), 11);
    std::string text;
    EXPECT_EQ(File().Write(26, text), 13);
    EXPECT_EQ(File().Write(0, text), 13);
    std::istringstream in(Export(27));
    EXPECT_EQ(File().Read(0, in), 13);
}

// A header variant past the key's own values would be the next key's line: no header,
// so the list has no file (12) rather than a file headed by another key.
TEST_F(CsvListFileTest, AListWithoutAHeaderTextHasNoFile)
{
    const std::string file = Export(27);
    InstalledTextTable table({"#GI_Sys_Csv_Export_Header", "No,Name,RX,TX,Mode,Flag", "#GI_Other", "x", "#End"});
    EXPECT_EQ(datChCsv::GetCsvHeader(27), "No,Name,RX,TX,Mode,Flag");
    EXPECT_FALSE(datChCsv::GetCsvHeader(28));
    std::string text;
    EXPECT_EQ(File().Write(28, text), 12);
    const auto before = Snapshot();
    EXPECT_EQ(Import(28, "#35000001\n#" + kTitle + "\nNo\n-,00\n"), 12);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CsvListFileTest, AMembershipFileOverAHundredMembersIsRefused)
{
    std::string text = Export(37);
    // Channel 2 is used and in no network 3 yet: a 101st member. (Channel 1 would be
    // left as it is: the maker locked it.)
    const std::string row = "2,Yes,-,-,-,-,-,-,-,-,-\n";
    const size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, row.size(), "2,Yes,-,Yes,-,-,-,-,-,-,-\n");
    EXPECT_EQ(Import(37, text), 6);
}

} // namespace
