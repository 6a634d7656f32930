// The repeater-data file: what a save writes and leaves, the load's refusals (each with one
// box, the document and the remembered file untouched), a load's marks and events, and
// the dialogs.
#include "tests/app/MainFixture.h"
#include "tests/support/FileBoxTexts.h"
#include "tests/support/BusLog.h"
#include "tests/support/TempFolder.h"

#include "foundation/EventIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::BusLog;
using testing_support::ReadFileBytes;

std::string Hex(unsigned value, int width)
{
    char text[9];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return text;
}

class RepeaterFile : public testing_support::MainFixture {
protected:
    RepeaterFile()
    {
        BuildWindow();
        // Bytes of the block that differ from a blank image, so the file's lines show them.
        for (int address = 0; address <= 0xD6; ++address)
            main.CurrentImage().SetByte(address, static_cast<uint8_t>(address * 7 + 1));
        main.Document().MarkSaved();
        before.Assign(main.CurrentImage());
    }

    // The file a save of the current image writes, as the program's own save writes it.
    std::string SavedText()
    {
        const std::string path = folder.Path("made.rpt").string();
        EXPECT_EQ(main.SaveRepeaterFile(path), 0);
        main.SetRepeaterPath({});
        return ReadFileBytes(path);
    }
    std::string MessageOf(const char* key) { return texts.GetText(key); }
    std::string BoxText(const char* key) { return texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + MessageOf(key); }

    cmcEeprom before;
};

// 13 lines of 16 bytes and one of 7, after the model words, the comment and revision 1.
TEST_F(RepeaterFile, SaveWritesTheBlockAndRemembersTheFile)
{
    const std::string path = folder.Path("sites.rpt").string();
    ASSERT_EQ(main.SaveRepeaterFile(path), 0);

    std::string expected = "35000001\n#Comment=Repeater Data\n#MapRev=1\n";
    for (int address = 0; address <= 0xD6; address += 16) {
        const int count = std::min(16, 0xD7 - address);
        expected += Hex(address, 4) + Hex(count, 2);
        for (int i = 0; i < count; ++i)
            expected += Hex(main.CurrentImage().GetByte(address + i), 2);
        expected += '\n';
    }
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_NE(expected.find("\n00D007"), std::string::npos);

    EXPECT_EQ(main.RepeaterPath(), path);
    EXPECT_EQ(main.GetCaptionFileName(), path);
    EXPECT_EQ(main.Document().Directory(), folder.Path().string() + "/");
    EXPECT_EQ(settings->CurrentDirectory, main.Document().Directory());
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_FALSE(main.Document().ModifiedFlag());
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(view.waitCursor, 0);
}

// A save that cannot write reports it once and remembers nothing; the old file stays.
TEST_F(RepeaterFile, FailedSaveRemembersNothing)
{
    const std::string path = (folder.Path("missing") / "sites.rpt").string();
    EXPECT_EQ(main.SaveRepeaterFile(path), 1);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, testing_support::FileBoxText("GI_Mess_FileErr_FileOpen",
                                                                   testing_support::SystemReasonText(std::errc::no_such_file_or_directory)));
    EXPECT_TRUE(main.RepeaterPath().empty());
    EXPECT_EQ(main.GetCaptionFileName(), main.Document().Directory() + "Untitled");
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_EQ(view.waitCursor, 0);
}

// Each refused file: one box with the code's text; the image, the modified state and
// the remembered file as they were.
TEST_F(RepeaterFile, LoadRefusesWhatIsNotThisModelsRepeaterData)
{
    const std::string good = SavedText();
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The last line one byte short: address 0x00D6 is not in the file.
    const size_t last = good.rfind("00D007");
    const std::string withoutD6 = good.substr(0, last) + "00D006" + good.substr(last + 6, 12) + "\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a document (revision 2)", replaced("#MapRev=1", "#MapRev=2"), "GI_Mess_FileErr_MapRev"},
        {"no revision line", replaced("#MapRev=1\n", ""), "GI_Mess_FileErr_MapRev"},
        {"another variant", replaced("35000001", "35000002"), "GI_Mess_FileErr_Extra"},
        {"another model", replaced("35000001", "35010001"), "GI_Mess_FileErr_Model"},
        {"a line at 0x0100", good + "010001AA\n", "GI_Mess_FileErr_Data"},
        {"0x00D6 missing", withoutD6, "GI_Mess_FileErr_Coverage"},
        {"not hex", replaced("#MapRev=1\n", "#MapRev=1\nXYZ\n"), "GI_Mess_FileErr_Format"},
    };
    main.SetRepeaterPath("/earlier/sites.rpt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.boxes.clear();
        const std::string path = folder.Write("bad.rpt", c.text).string();
        EXPECT_EQ(main.LoadRepeaterFile(path), 1);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, BoxText(c.message));
        EXPECT_FALSE(main.CurrentImage().NotEquals(before));
        EXPECT_FALSE(main.Document().ModifiedFlag());
        EXPECT_EQ(main.RepeaterPath(), "/earlier/sites.rpt");
    }
    prompter.boxes.clear();
    EXPECT_EQ(main.LoadRepeaterFile(folder.Path("none.rpt").string()), 1);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, testing_support::FileBoxText("GI_Mess_FileErr_FileOpen",
                                                                   testing_support::SystemReasonText(std::errc::no_such_file_or_directory)));
    EXPECT_EQ(view.waitCursor, 0);
}

// This model keeps no repeater set: a load changes no byte, yet marks the document
// modified and asks the sheets to refresh, as a load that changed the set would.
TEST_F(RepeaterFile, LoadMarksModifiedAndRefreshes)
{
    const std::string text = SavedText();
    // Another block in the file: the image must still not take it.
    std::string other = text;
    other.replace(other.find("\n000010") + 7, 2, "00");
    const std::string path = folder.Write("sites.rpt", other).string();
    main.CurrentImage().SetByte(0x10, 0x55);
    main.Document().MarkSaved();
    before.Assign(main.CurrentImage());
    settings->CurrentDirectory.clear();

    BusLog log(bus);
    EXPECT_EQ(main.LoadRepeaterFile(path), 0);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_TRUE(main.Document().ModifiedFlag());
    EXPECT_TRUE(view.modified);
    EXPECT_EQ(log.Count(EV_RefreshAllCells), 1);
    EXPECT_EQ(log.Count(EV_RefreshBankSheet), 1);
    EXPECT_EQ(log.Count(EV_AddGridRows) + log.Count(EV_RemoveGridRows), 0);
    EXPECT_EQ(main.RepeaterPath(), path);
    EXPECT_EQ(settings->CurrentDirectory, folder.Path().string() + "/");
}

// The dialogs: the repeater files' extension and filter, the document's folder, the save
// proposing the remembered file's name; a cancelled dialog answers 1 and does nothing.
TEST_F(RepeaterFile, DialogsOfferRepeaterFilesAndCancelChangesNothing)
{
    EXPECT_EQ(main.OpenRepeaterFileDialog(), 1);
    EXPECT_EQ(main.SaveRepeaterFileDialog(), 1);
    ASSERT_EQ(prompter.files.size(), 2u);
    for (const auto& question : prompter.files) {
        EXPECT_EQ(question.request.suffix, "rpt");
        EXPECT_EQ(question.request.filter, texts.GetLine("GI_Sys_Dialog_FOpenRpt", 1));
        EXPECT_EQ(question.request.folder, main.Document().Directory());
    }
    EXPECT_TRUE(prompter.files[0].request.name.empty());
    EXPECT_EQ(prompter.files[1].request.name, "Untitled");
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(main.RepeaterPath().empty());
    EXPECT_FALSE(main.Document().ModifiedFlag());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    const std::string path = folder.Path("chosen.rpt").string();
    prompter.fileAnswers.push_back(path);
    EXPECT_EQ(main.SaveRepeaterFileDialog(), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    prompter.fileAnswers.push_back(path);
    EXPECT_EQ(main.SaveRepeaterFileDialog(), 0);
    EXPECT_EQ(prompter.files.back().request.name, "chosen.rpt");
    prompter.fileAnswers.push_back(path);
    EXPECT_EQ(main.OpenRepeaterFileDialog(), 0);
    EXPECT_TRUE(main.Document().ModifiedFlag());
}

TEST(RepeaterMapRev, OnlyRevisionOneIsRepeaterData)
{
    for (const int rev : {-1, 0, 2, 3, 255})
        EXPECT_FALSE(indMain::IsRepeaterMapRev(rev)) << rev;
    EXPECT_TRUE(indMain::IsRepeaterMapRev(1));
}

} // namespace
