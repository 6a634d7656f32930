// CSV list files in the real main window: exported from the File menu, dropped back on
// the window unchanged (the same image) and edited (the change is kept and closing asks
// to save), a file of another list refused with one box; and the rules of a drop.
#include "tests/support/ProgramHarness.h"

#include "app/CloneProgressWindow.h"
#include "app/FileDrop.h"
#include "cells/CsvListFile.h"
#include "cells/datChCsv.h"
#include "foundation/CommaText.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcTask.h"
#include "foundation/indEnviron.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "image/ListLayout.h"
#include "sheets/cuiSheet.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramHarness;
using Answer = platform::Prompter::Answer;

constexpr const char* kChannelSheet = "[St_Channels]GI_Sheet_ChannelList";
constexpr const char* kNetworkSheet = "[St_Channels]GI_Sheet_NetworkList";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CsvDropWindowTest : public testing::Test {
protected:
    CsvDropWindowTest()
    {
        program.Settle();
        Open(kChannelSheet);
    }
    void Open(const char* sheet)
    {
        program.Controller().OpenSheet(sheet);
        program.Settle();
    }
    // Drops files on the main window as a file manager would, then lets the queued
    // command run (and, unless `settle` is false, virtual time pass).
    void Drop(const std::vector<QUrl>& urls, bool settle = true)
    {
        QMimeData data;
        data.setUrls(QList<QUrl>(urls.begin(), urls.end()));
        // The drop reaches the window only after the drag entered it.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&program.Form(), &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        ASSERT_TRUE(QCoreApplication::sendEvent(&program.Form(), &event));
        EXPECT_TRUE(event.isAccepted());
        if (settle)
            program.Settle();
        else
            QCoreApplication::processEvents();
    }
    void DropFile(const std::string& path, bool settle = true)
    {
        Drop({QUrl::fromLocalFile(QString::fromStdString(path))}, settle);
    }
    std::vector<uint8_t> Image()
    {
        const auto bytes = program.Controller().CurrentImage().Bytes();
        return {bytes.begin(), bytes.end()};
    }
    std::string Text(const char* key) { return GTexService::Current().GetLine(key, 0); }

    ProgramHarness program;
};

TEST_F(CsvDropWindowTest, ExportFromTheMenuThenDropTheFileBackUnchangedThenEdited)
{
    ASSERT_NE(program.OpenSheet(), nullptr);
    ASSERT_TRUE(program.OpenSheet()->IsImportable());
    // 1. Export from the menu.
    const std::string path = program.folder.Path("channels.csv").string();
    program.prompter.fileAnswers.push_back(path);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    ASSERT_EQ(program.prompter.files.size(), 1u);
    EXPECT_TRUE(program.prompter.boxes.empty()) << "no box for a good export";
    const std::string exported = ReadAll(path);
    ASSERT_TRUE(exported.starts_with("#35000001\n#" + program.OpenSheet()->GetTitle() + "\n")) << exported;

    // 2. Drop the same file: the same image, and nothing to save.
    const auto before = Image();
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(path);
    ASSERT_EQ(program.prompter.boxes.size(), 1u) << "the confirmation only";
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(program.Form().isWindowModified());

    // 3. Drop an edited file: the change is in the document, and closing asks to save.
    program.folder.Write("edited.csv", exported + "7,Dropped,7000.000,7000.000,USB,00\n");
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(program.folder.Path("edited.csv").string());
    datCh seventh(program.Controller().Model(), &program.Controller().CurrentImage());
    seventh.LoadAt(kListChannel, 6);
    EXPECT_EQ(std::string(seventh.Name.begin(), seventh.Name.begin() + 7), "Dropped");
    EXPECT_TRUE(program.Form().isWindowModified());
    if (const char* shots = std::getenv("R5520_SCREENSHOT_DIR"))
        program.Form().grab().save(QString::fromUtf8(shots) + "/csv_dropped.png");
    program.prompter.boxes.clear();
    program.prompter.answers.push_back(Answer::Cancel);
    program.Form().close();
    program.Settle();
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].buttons, platform::Prompter::Buttons::YesNoCancel);
    EXPECT_TRUE(program.Form().isVisible());
}

// A frequency written with a decimal comma (quoted, as the comma separates the fields),
// or with a comma before the thousands, is read as a person means it: of two readings the
// one the radio takes. A lone point is the decimal point, and a 0 before a separator
// never leads a thousands group: such a frequency below the limits is brought into them.
// A frequency with two decimal points is refused, as a row with a frequency that matches
// nothing is.
TEST_F(CsvDropWindowTest, AFrequencyWithACommaOrAPointIsImportedAsMeant)
{
    const std::string path = program.folder.Path("channels.csv").string();
    program.prompter.fileAnswers.push_back(path);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    program.folder.Write("comma.csv", ReadAll(path) + "8,Comma,\"7300,5\",\"7300,25\",USB,00\n" +
                                          "9,Both,\"7.300,5\",\"1,800.5\",USB,00\n" +
                                          "10,Group,\"14,230\",7.100,USB,00\n" +
                                          "11,Points,7.100.5,7.100.5,USB,00\n" +
                                          "12,Neither,\"0,020\",\"0,020\",USB,00\n");
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(program.folder.Path("comma.csv").string());

    ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the confirmation, and the box naming the refused texts";
    for (const char* refused : {"\"7.100.5\"", "\"0,020\" was stored as \"30.000\""})
        EXPECT_NE(program.prompter.boxes[1].text.find(refused), std::string::npos) << program.prompter.boxes[1].text;
    datCh channel(program.Controller().Model(), &program.Controller().CurrentImage());
    const struct {
        int index;
        uint32_t rx;
        uint32_t tx;
    } channels[] = {{7, 7'300'500, 7'300'250},
                    {8, 7'300'500, 1'800'500},
                    {9, 14'230'000, 1'600'000},
                    {11, 30'000, 1'600'000}};
    for (const auto& c : channels) {
        channel.LoadAt(kListChannel, c.index);
        EXPECT_EQ(channel.RxFreq, c.rx) << c.index;
        EXPECT_EQ(channel.TxFreq, c.tx) << c.index;
    }
    channel.LoadAt(kListChannel, 7);
    EXPECT_EQ(std::string(channel.Name.begin(), channel.Name.begin() + 5), "Comma");
    EXPECT_FALSE(channel.LoadAt(kListChannel, 10).HasData) << "two decimal points: the frequency is refused";
    EXPECT_EQ(std::string(channel.Name.begin(), channel.Name.begin() + 6), "Points") << "the rest of the row is kept";
}

// After an import that stored stand-ins for characters the radio cannot show, the status
// line says in how many fields, in either language; after one without, it says nothing.
TEST_F(CsvDropWindowTest, StandInsOfAnImportAreCountedOnTheStatusLineInEitherLanguage)
{
    const auto status = [this] { return program.Form().StatusLabel()->text().toStdString(); };
    std::vector<std::string> said;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        Open(kChannelSheet);
        const std::string path = program.folder.Path("channels.csv").string();
        program.prompter.fileAnswers.push_back(path);
        program.ChooseFromFileMenu("CL_Menu_File_Export");
        const std::string exported = ReadAll(path);
        program.folder.Write("accents.csv", exported + "8,Zo\xC3\xAB,7000.000,7000.000,USB,00\n" +
                                                "9,Caf\xC3\xA9 Zo\xC3\xAB,7000.000,7000.000,USB,00\n" +
                                                "10,Plain,7000.000,7000.000,USB,00\n");
        program.prompter.answers.push_back(Answer::Ok);
        DropFile(program.folder.Path("accents.csv").string());
        program.Settle(); // the import ran after the drop returned; what it posted comes now
        datCh channel(program.Controller().Model(), &program.Controller().CurrentImage());
        channel.LoadAt(kListChannel, 8);
        EXPECT_EQ(std::string(channel.Name.begin(), channel.Name.begin() + 8), "Caf? Zo?");
        EXPECT_EQ(status(), SafeFormat(Text("GI_Botttom_CsvCharsReplaced"), {2LL}));
        said.push_back(status());

        program.prompter.answers.push_back(Answer::Ok);
        DropFile(path);
        program.Settle();
        EXPECT_EQ(status(), "") << "a file without stand-ins leaves no word of the last one";
    }
    EXPECT_NE(said[0], said[1]) << "each language in its own words";
}

// An import through the File menu of a file with refused and changed fields, a row for
// a locked channel and a tail far past the list: the list takes the rest, the locked
// channel stays as it was, and one box names each field, the locked entry and the lines
// left unread, in the language shown.
TEST_F(CsvDropWindowTest, TheImportSaysWhatItDidNotTakeInEitherLanguage)
{
    std::vector<std::string> said;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        Open(kChannelSheet);
        cmcEeprom& image = program.Controller().CurrentImage();
        datCh channel(program.Controller().Model(), &image);
        channel.LoadAt(kListChannel, 2);
        channel.RowFlag = 0x08; // locked by the maker
        channel.Store();
        const datChFields lockedBefore = channel.LoadAt(kListChannel, 2);
        const std::string path = program.folder.Path("channels.csv").string();
        program.prompter.fileAnswers.push_back(path);
        program.ChooseFromFileMenu("CL_Menu_File_Export");
        std::string text = ReadAll(path);
        text += "3,Unlocked,7000.000,7000.000,USB,00\n"
                "8,Refused,abc,7100.000,USB,00\n"
                "9,A name far longer than twenty,\"7,1\",abc,USB,00\n";
        const int rowsBefore = 500 + 3;
        for (int row = rowsBefore; row < 500 + CsvListFile::kRowsBeyondList + 50; ++row)
            text += "10,Again,7000.000,7000.000,USB,00\n";
        program.folder.Write("edited.csv", text);
        program.prompter.boxes.clear();
        program.prompter.fileAnswers.push_back(program.folder.Path("edited.csv").string());
        program.prompter.answers.push_back(Answer::Ok);
        program.ChooseFromFileMenu("CL_Menu_File_Import");
        program.Settle();

        ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the confirmation and the notes";
        channel.LoadAt(kListChannel, 7);
        EXPECT_EQ(std::string(channel.Name.begin(), channel.Name.begin() + 7), "Refused");
        channel.LoadAt(kListChannel, 8);
        EXPECT_EQ(channel.RxFreq, 30'000u);
        EXPECT_EQ(channel.TxFreq, 0u) << "the transmit text refused: off, as the blank entry has it";
        datCh locked(program.Controller().Model(), &image);
        locked.LoadAt(kListChannel, 2);
        EXPECT_EQ(static_cast<datChFields&>(locked), lockedBefore) << "the lock and the entry as they were";

        cmcGTex& texts = GTexService::Current();
        const std::vector<std::string> titles = *SplitCommaText(*datChCsv::GetCsvHeader(kListChannel));
        const long long first = 4 + 500 + 2; // line of row 8
        const std::string expected =
            texts.GetText("GI_Mess_ImportNote_Headline") + "\n" +
            SafeFormat(texts.GetText("GI_Mess_ImportNote_Refused"), {first, titles[2], std::string("abc")}) + "\n" +
            SafeFormat(texts.GetText("GI_Mess_ImportNote_Changed"),
                       {first + 1, titles[1], std::string("A name far longer than twenty"), std::string("A name far longer th")}) +
            "\n" +
            SafeFormat(texts.GetText("GI_Mess_ImportNote_Changed"), {first + 1, titles[2], std::string("7,1"), std::string("30.000")}) +
            "\n" + SafeFormat(texts.GetText("GI_Mess_ImportNote_Refused"), {first + 1, titles[3], std::string("abc")}) +
            "\n\n" + SafeFormat(texts.GetText("GI_Mess_ImportNote_Locked"), {1LL}) + "\n\n" +
            SafeFormat(texts.GetText("GI_Mess_ImportNote_LeftOut"), {50LL, 4LL + 500 + CsvListFile::kRowsBeyondList});
        EXPECT_EQ(program.prompter.boxes[1].text, expected);
        EXPECT_EQ(program.prompter.boxes[1].icon, platform::Prompter::Icon::Information);
        said.push_back(program.prompter.boxes[1].text);
        if (const char* shots = std::getenv("R5520_SCREENSHOT_DIR"))
            program.Form().grab().save(QString::fromUtf8(shots) + "/csv_notes_" + QString::number(language) + ".png");
    }
    EXPECT_NE(said[0], said[1]) << "each language in its own words";
}

// The channel list exported from the File menu, `extraRows` rows of channel 10 after it,
// written as `name`; answers its path.
std::string ListFileWithRowsAfter(ProgramHarness& program, int extraRows, const std::string& name)
{
    const std::string exported = program.folder.Path("exported.csv").string();
    program.prompter.fileAnswers.push_back(exported);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    std::string text = ReadAll(exported);
    const std::string row = "10,Again,7000.000,7000.000,USB,00\n";
    text.reserve(text.size() + row.size() * static_cast<size_t>(extraRows));
    for (int count = 0; count < extraRows; ++count)
        text += row;
    return program.folder.Write(name, text).string();
}

// A test's own timer, as any other work of the window: it counts its ticks.
struct TickCount {
    static void OnTick(void* context, cmcTask*) { ++*static_cast<int*>(context); }
    explicit TickCount(int& ticks)
    {
        task->SetCallback(&TickCount::OnTick, &ticks);
        task->Start(1);
    }
    cmcTask::Ptr task = cmcTask::Create();
};

// Megabytes of rows past the list: the import reads up to its bound at once and counts the
// rest a block per tick, each block taking 100 ms of the clock here. The window is locked
// and its close refused meanwhile, other timers run between the blocks, the image stays as
// it was until the end, the progress window shows from the first block after half a second
// on (titled in the language shown) and is gone at the end; then the image and the box are
// those of a file without the tail read in one go.
TEST_F(CsvDropWindowTest, AnImportFarPastItsListCountsBetweenOtherWorkWithProgressAfterHalfASecond)
{
    constexpr int kTailRows = 200'000; // about 6.5 MB: a block of the count is 1 MB
    std::vector<std::string> captions;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        Open(kChannelSheet);
        const std::string path = ListFileWithRowsAfter(program, CsvListFile::kRowsBeyondList + kTailRows, "long.csv");
        const auto before = Image();
        program.prompter.boxes.clear();
        program.prompter.answers.push_back(Answer::Ok);
        DropFile(path, false); // no time passes
        ASSERT_TRUE(program.Controller().IsLocked()) << "the count goes on from the import's task";

        auto* progress = program.Form().findChild<CloneProgressWindow*>();
        ASSERT_NE(progress, nullptr);
        const uint32_t started = program.scheduler.NowMs();
        int otherTicks = 0;
        int blocks = 0;
        bool shown = false;
        {
            TickCount other(otherTicks);
            while (program.Controller().IsLocked() && blocks < 20) {
                const int ticksBefore = otherTicks;
                program.scheduler.AdvanceBy(1);
                ++blocks;
                EXPECT_GT(otherTicks, ticksBefore) << "the test's timer ran beside block " << blocks;
                if (!program.Controller().IsLocked())
                    break;
                const uint32_t lasted = program.scheduler.NowMs() - started;
                EXPECT_EQ(progress->isVisible(), lasted >= 500u) << "after " << lasted << " ms";
                shown = shown || progress->isVisible();
                if (progress->isVisible()) {
                    EXPECT_EQ(progress->windowTitle().toStdString(), Text("GI_Sys_CsvImportProgress"));
                }
                EXPECT_EQ(Image(), before) << "the image changes at the end only";
                if (blocks == 3) {
                    EXPECT_FALSE(program.Form().close()) << "no close while the import holds the lock";
                }
                program.scheduler.SetNow(program.scheduler.NowMs() + 99); // the block took 100 ms
            }
        }
        EXPECT_GE(blocks, 7) << "a block of the count per tick";
        EXPECT_TRUE(shown);
        captions.push_back(progress->windowTitle().toStdString());
        EXPECT_FALSE(program.Controller().IsLocked());
        EXPECT_FALSE(progress->isVisible()) << "the progress window goes at the end";
        program.Settle();

        cmcGTex& texts = GTexService::Current();
        ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the confirmation and the notes";
        EXPECT_EQ(program.prompter.boxes[1].text,
                  texts.GetText("GI_Mess_ImportNote_Headline") + "\n\n" +
                      SafeFormat(texts.GetText("GI_Mess_ImportNote_LeftOut"),
                                 {static_cast<long long>(kTailRows), 4LL + 500 + CsvListFile::kRowsBeyondList}));
        EXPECT_TRUE(program.Form().isWindowModified());

        // The same rows without the tail, read in one go: the same image, and no box.
        const auto afterLong = Image();
        const std::string shortPath = ListFileWithRowsAfter(program, 1, "short.csv");
        program.prompter.boxes.clear();
        program.prompter.answers.push_back(Answer::Ok);
        DropFile(shortPath);
        EXPECT_FALSE(program.Controller().IsLocked());
        EXPECT_EQ(program.prompter.boxes.size(), 1u) << "the confirmation only";
        EXPECT_EQ(Image(), afterLong);
    }
    EXPECT_NE(captions[0], captions[1]) << "each language in its own words";
}

// The program told to end during the count: the import stops, the image and the
// modified state stay as they were, no box opens, and the window closes.
TEST_F(CsvDropWindowTest, ATerminationDuringALongImportLeavesTheImageAsItWas)
{
    const std::string path = ListFileWithRowsAfter(program, CsvListFile::kRowsBeyondList + 200'000, "long.csv");
    const auto before = Image();
    program.prompter.boxes.clear();
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(path, false);
    program.scheduler.AdvanceBy(2);
    ASSERT_TRUE(program.Controller().IsLocked()) << "the count is under way";
    program.Form().Terminate();
    for (int tick = 0; tick < 10 && program.Form().isVisible(); ++tick)
        program.Settle(50);
    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_EQ(program.prompter.boxes.size(), 1u) << "the confirmation only";
}

// 4. A file of another list: one box, nothing changed.
TEST_F(CsvDropWindowTest, AFileOfAnotherListIsRefusedWithOneBoxAndChangesNothing)
{
    Open(kNetworkSheet);
    ASSERT_NE(program.OpenSheet(), nullptr);
    const std::string path = program.folder.Path("networks.csv").string();
    program.prompter.fileAnswers.push_back(path);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    Open(kChannelSheet);
    const auto before = Image();
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(path);
    ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the confirmation and one box";
    EXPECT_NE(program.prompter.boxes[1].text.find(GTexService::Current().GetText("GI_Mess_ImportErr_SheetName")),
              std::string::npos);
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(program.Form().isWindowModified());
}

// A row with a field missing: the box says it is the CSV list, and names the line and
// what was wrong there.
TEST_F(CsvDropWindowTest, ABadRowIsNamedByItsLineInTheBox)
{
    const std::string path = program.folder.Path("channels.csv").string();
    program.prompter.fileAnswers.push_back(path);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    std::string text = ReadAll(path);
    const size_t row3 = text.find("\n3,");
    ASSERT_NE(row3, std::string::npos);
    text.insert(row3 + 1, "3,Short,7000.000\n");
    const long long line = std::count(text.begin(), text.begin() + static_cast<long>(row3) + 1, '\n') + 1;
    program.folder.Write("channels.csv", text);
    const auto before = Image();
    program.prompter.boxes.clear();
    program.prompter.answers.push_back(Answer::Ok);
    DropFile(path);
    ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the confirmation and one box";
    cmcGTex& texts = GTexService::Current();
    const std::string where = SafeFormat(texts.GetText("GI_Mess_ImportErr_AtLine"),
                                         {line, SafeFormat(texts.GetText("GI_Mess_ImportErr_Columns"), {3LL, 6LL})});
    EXPECT_EQ(program.prompter.boxes[1].text, texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" +
                                                  texts.GetText("GI_Mess_ImportErr_Format") + "\n\n" + where);
    EXPECT_NE(where.find("CSV"), std::string::npos);
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(program.Form().isWindowModified());
}

// The drops the window refuses, each with the first line of its message and nothing else.
TEST_F(CsvDropWindowTest, RefusedDropsShowTheirBox)
{
    const std::string csv = program.folder.Write("a.csv", "x").string();
    struct Case {
        const char* what;
        std::vector<QUrl> urls;
        const char* key;
    };
    const Case cases[] = {
        {"two files", {QUrl::fromLocalFile(QString::fromStdString(csv)), QUrl::fromLocalFile("/tmp/b.csv")},
         "GI_Mess_FileErr_MultiFileDrop"},
        {"a text file", {QUrl::fromLocalFile("/tmp/notes.txt")}, "GI_Mess_FileErr_FileFormat"},
        {"no local file", {QUrl("https://example.org/list.csv")}, "GI_Mess_FileErr_FileFormat"},
    };
    const auto before = Image();
    for (const Case& c : cases) {
        program.prompter.boxes.clear();
        Drop(c.urls);
        ASSERT_EQ(program.prompter.boxes.size(), 1u) << c.what;
        EXPECT_EQ(program.prompter.boxes[0].text, Text(c.key)) << c.what;
        EXPECT_EQ(program.prompter.boxes[0].icon, platform::Prompter::Icon::Exclamation);
    }
    // A sheet that takes no imports.
    program.Controller().OpenSheet("[St_Channels]GI_Sheet_Set_Comment");
    program.Settle();
    program.prompter.boxes.clear();
    DropFile(csv);
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].text, Text("GI_Mess_FileErr_ImportableSheet"));
    EXPECT_EQ(Image(), before);
}

TEST_F(CsvDropWindowTest, TheExtensionIsComparedWithoutRegardToCase)
{
    cmcGTex& texts = GTexService::Current();
    const struct {
        std::string path;
        std::optional<int> kind;
        FileDrop::Action action;
    } cases[] = {
        {"/d/LIST.CSV", 27, FileDrop::Action::ImportCsv},
        {"/d/list.Csv", 29, FileDrop::Action::ImportCsv},
        {"/d/doc.QCF", 27, FileDrop::Action::OpenDocument},
        {"/d/doc.qcf", std::nullopt, FileDrop::Action::OpenDocument},
        {"/d/list.csv", std::nullopt, FileDrop::Action::Error},
        {"/d/csv", 27, FileDrop::Action::Error},
        {"/d.csv/file", 27, FileDrop::Action::Error},
    };
    for (const auto& c : cases) {
        const FileDrop drop = FileDrop::Decide({c.path}, c.kind, texts);
        EXPECT_EQ(drop.action, c.action) << c.path;
        if (drop.action == FileDrop::Action::ImportCsv) {
            EXPECT_EQ(drop.kind, *c.kind);
        }
        if (drop.action != FileDrop::Action::Error) {
            EXPECT_EQ(drop.path, c.path);
        }
    }
}

} // namespace
