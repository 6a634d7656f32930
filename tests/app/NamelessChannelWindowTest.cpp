// A channel typed with a frequency and no name, taken through everything that carries a
// document away from the window: Save and Open, Write to a simulated radio and Read back,
// and the CSV export. The image marks such a channel not in use and keeps its bytes, so the
// file and the radio bring it back as it was typed, and the export writes it as an unused
// row, which an import takes as an empty one. The help tells a person exactly this.
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "tests/support/BlankImage.h"
#include "tests/support/ProgramHarness.h"

#include "sheets/widgets/SheetView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::RadioProgramHarness;
using testing_support::SimRadio;
using Answer = platform::Prompter::Answer;

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr uint32_t kLimitMs = 200000;
constexpr int kAdminPasswordAddress = 0x0762;
constexpr uint32_t kTypedHz = 21'200'000;
constexpr int kCsvHeadLines = 4; // model, title, column titles, rights

cmcEeprom RadioMemory()
{
    cmcEeprom image = testing_support::MakeBlankImage(0);
    image.SetByte(kAdminPasswordAddress, 0xFF); // no extra question before the write
    return image;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    if (line.ends_with(','))
        fields.emplace_back();
    return fields;
}

class NamelessChannelWindowTest : public testing::Test {
protected:
    NamelessChannelWindowTest() : program(SimRadio::Transport::Pty, {}, RadioMemory()) {}

    datCh Channel(int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, index);
        return record;
    }
    int FirstEmptyChannel()
    {
        for (int index = 0;; ++index)
            if (!Channel(index).HasData)
                return index;
    }
    void ExpectNamelessChannelAt(int index, const char* after)
    {
        const datCh channel = Channel(index);
        EXPECT_TRUE(channel.HasData) << after << ": the row still holds what was typed";
        EXPECT_EQ(channel.RxFreq, kTypedHz) << after;
        EXPECT_EQ(channel.Used, 0) << after << ": and it is still not in use";
    }
    void Type(int32_t label, int index, const QString& text)
    {
        program.TypeIntoCell(kChannelList, label, index, text);
        QTest::keyClick(&program.ShownSheet().Editor(), Qt::Key_Return);
        program.Settle();
    }
    void RunClone(const char* command)
    {
        program.ChooseFromMenu(command);
        ASSERT_TRUE(program.RunUntilCloneRests(kLimitMs));
    }

    RadioProgramHarness program;
};

TEST_F(NamelessChannelWindowTest, SaveAndWriteKeepItUnusedAndTheExportWritesAnUnusedRow)
{
    program.ChooseFromMenu(QStringLiteral("CL_Menu_Port_Com[%1]").arg(RadioProgramHarness::kComPort));
    // A named channel, then a nameless one after it.
    const int named = FirstEmptyChannel();
    Type(CL_ChL_FreqR, named, QStringLiteral("7100"));
    Type(CL_ChL_Name, named, QStringLiteral("NAMED"));
    ASSERT_EQ(Channel(named).Used, 1);
    const int channel = FirstEmptyChannel();
    ASSERT_EQ(channel, named + 1);
    Type(CL_ChL_FreqR, channel, QStringLiteral("21200"));
    ExpectNamelessChannelAt(channel, "typed");

    // Save, then Open: the file holds it.
    const std::string file = program.folder.Path("nameless.qcf").string();
    program.prompter.fileAnswers.push_back(file);
    program.ChooseFromFileMenu("CL_Menu_File_SaveAs");
    program.ChooseFromFileMenu("CL_Menu_File_New");
    ASSERT_FALSE(Channel(channel).HasData) << "a new document starts without it";
    program.prompter.fileAnswers.push_back(file);
    program.ChooseFromFileMenu("CL_Menu_File_Open");
    ExpectNamelessChannelAt(channel, "saved and opened");

    // Write, then Read: the radio holds it.
    program.prompter.answers = {Answer::Ok};
    RunClone("CL_Menu_Clone_Write");
    program.ChooseFromFileMenu("CL_Menu_File_New");
    ASSERT_FALSE(Channel(channel).HasData);
    RunClone("CL_Menu_Clone_Read");
    ExpectNamelessChannelAt(channel, "written and read back");
    EXPECT_TRUE(program.Radio().Violations().empty());

    // The export: its row has the number and nothing else; the named one before it is whole.
    program.OpenNode(kChannelList);
    const std::string csv = program.folder.Path("channels.csv").string();
    program.prompter.fileAnswers.push_back(csv);
    program.ChooseFromFileMenu("CL_Menu_File_Export");
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_GT(lines.size(), static_cast<size_t>(kCsvHeadLines + channel));
    const std::vector<std::string> row = Fields(lines[kCsvHeadLines + channel]);
    ASSERT_GE(row.size(), 4u) << lines[kCsvHeadLines + channel];
    EXPECT_EQ(row[0], std::to_string(channel + 1));
    for (size_t field = 1; field < row.size(); ++field)
        EXPECT_EQ(row[field], "") << "field " << field << " of " << lines[kCsvHeadLines + channel];
    const std::vector<std::string> before = Fields(lines[kCsvHeadLines + named]);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[1], "NAMED") << "a channel in use is exported whole";

    // Imported back, the file leaves the row empty.
    program.prompter.fileAnswers.push_back(csv);
    program.prompter.answers = {Answer::Ok};
    program.ChooseFromFileMenu("CL_Menu_File_Import");
    EXPECT_FALSE(Channel(channel).HasData);
    EXPECT_EQ(Channel(named).Used, 1);
}

} // namespace
