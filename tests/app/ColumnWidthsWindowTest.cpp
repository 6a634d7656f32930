// Column widths as a person meets them in the main window: a long ALE message stays whole
// however its sheet comes to be built again, a column dragged or fitted by a double click
// keeps that width, and the widths of one language do not stay in the other.
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "foundation/MeasureMultiLineText.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/GridGeometry.h"
#include "sheets/StoredColumnWidths.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "tests/support/BlankImage.h"
#include "tests/support/ProgramHarness.h"

#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::MemorySettingsStore;
using testing_support::ProgramHarness;
using testing_support::RadioProgramHarness;
using testing_support::SimRadio;

constexpr const char* kMessages = "[St_Channels]GI_Sheet_AleMessage";
constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr int kMessageCol = 2;
constexpr uint32_t kCloneLimitMs = 200000;
constexpr int kAdminPasswordAddress = 0x0762;
constexpr int kCommentAddress = 0x702;

// A real image (a pattern fails the image check) with no administrator password and a
// comment of its own, which shows that it was read.
cmcEeprom RadioMemory()
{
    cmcEeprom image = testing_support::MakeBlankImage(0);
    image.SetByte(kAdminPasswordAddress, 0xFF);
    image.SetByte(kCommentAddress, 'R');
    return image;
}

// What the message column needs for `text`: the text as the screen measures it in the
// cell's font, with the padding a fitted column has.
int Needed(cuiSheet& sheet, const std::string& text)
{
    platform::QtTextMeasurer screen;
    int width = 0;
    int height = 0;
    MeasureMultiLineText(screen, cuiSheet::EffectiveFont(sheet.GetCell(kMessageCol, 1)), text, width, height);
    return width + 8;
}

// The program over settings that outlive it, with a simulated radio on TCP, in a window
// wide enough to show a long message's column.
class ColumnWidthsWindowTest : public testing::Test {
public:
    void Start()
    {
        program.reset();
        program.emplace(kept, SimRadio::Transport::Tcp, testing_support::SimRadioConfig{}, RadioMemory());
        program->Form().resize(1900, 1000);
        program->Settle();
    }
    cuiSheet& Messages()
    {
        if (!program->OpenSheet() || program->OpenSheet()->GetSheetRef() != kMessages)
            program->OpenNode(kMessages);
        if (!program->OpenSheet())
            throw std::logic_error("the message list did not open");
        return *program->OpenSheet();
    }
    int MessageWidth() { return Messages().Grid().ColWidth(kMessageCol); }
    void TypeMessage(const std::string& text)
    {
        SheetView& view = program->TypeIntoCell(kMessages, CL_Ale_Msg_Msg, 0, QString::fromStdString(text));
        QTest::keyClick(&view.Editor(), Qt::Key_Return);
        program->Settle();
    }
    // Drags the right border of the message column's heading by `by` pixels.
    void DragBorder(int by)
    {
        SheetView& view = program->ShownSheet();
        const CellRect header = Messages().Grid().GetCellRect(kMessageCol, 0);
        const QPoint from(header.right - 1, (header.top + header.bottom) / 2);
        QTest::mousePress(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view.Grid().viewport(), from + QPoint(by / 2, 0));
        QTest::mouseMove(view.Grid().viewport(), from + QPoint(by, 0));
        QTest::mouseRelease(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(by, 0));
        program->Settle();
    }
    void DoubleClickBorder()
    {
        SheetView& view = program->ShownSheet();
        const CellRect header = Messages().Grid().GetCellRect(kMessageCol, 0);
        QTest::mouseDClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(header.right - 1, (header.top + header.bottom) / 2));
        program->Settle();
    }
    // The message list opened again: another sheet, then it.
    void Reopen()
    {
        program->OpenNode(kChannelList);
        program->OpenNode(kMessages);
    }

    MemorySettingsStore kept;
    std::optional<RadioProgramHarness> program;
};

// A way the open message list is built again.
struct Rebuild {
    const char* name;
    void (*run)(ColumnWidthsWindowTest&);
};

struct MessageCase {
    const char* name;
    int length;
    int fontPercentage;
};

class MessageWidths : public ColumnWidthsWindowTest {
public:
    static void New(ColumnWidthsWindowTest& t)
    {
        t.program->prompter.answers.push_back(platform::Prompter::Answer::No); // the message is not kept
        t.program->ChooseFromFileMenu("CL_Menu_File_New");
    }
    static void Open(ColumnWidthsWindowTest& t)
    {
        const std::string path = t.program->folder.Path("radio.qcf").string();
        t.program->prompter.fileAnswers.push_back(path);
        t.program->ChooseFromFileMenu("CL_Menu_File_SaveAs");
        t.program->prompter.fileAnswers.push_back(path);
        t.program->ChooseFromFileMenu("CL_Menu_File_Open");
    }
    static void Read(ColumnWidthsWindowTest& t)
    {
        RadioProgramHarness& program = *t.program;
        program.prompter.entryAnswers = {std::string("127.0.0.1"), std::to_string(program.Radio().Port())};
        program.ChooseFromMenu("CL_Menu_Tcpip_Address");
        program.ChooseFromMenu("CL_Menu_Tcpip_Port");
        program.prompter.answers.push_back(platform::Prompter::Answer::No); // the message is not kept
        program.ChooseFromMenu("CL_Menu_Clone_Read");
        ASSERT_TRUE(program.RunUntilCloneRests(kCloneLimitMs));
        EXPECT_EQ(program.Controller().CurrentImage().GetByte(kCommentAddress), 'R') << "the radio's image is shown";
    }
    static void Restart(ColumnWidthsWindowTest& t) { t.Start(); }
};

const Rebuild kRebuilds[] = {
    {"New", &MessageWidths::New},
    {"Open", &MessageWidths::Open},
    {"a read", &MessageWidths::Read},
    {"the next start", &MessageWidths::Restart},
};

// The longest message, and a shorter one at twice the font size: each is whole when its
// sheet first opens, and stays whole, at the same width, when the sheet is built again.
TEST_F(MessageWidths, ALongMessageStaysWholeWhenItsSheetIsBuiltAgain)
{
    const MessageCase messages[] = {{"90 characters", 90, 100}, {"64 characters at 200 %", 64, 200}};
    for (const MessageCase& message : messages) {
        for (const Rebuild& rebuild : kRebuilds) {
            SCOPED_TRACE(std::string(message.name) + ", " + rebuild.name);
            program.reset();
            kept.values.clear();
            Start();
            EnvironService::Current().FontSizePercentage = message.fontPercentage;
            const std::string text(static_cast<size_t>(message.length), 'W');
            TypeMessage(text);
            const int needed = Needed(Messages(), text);
            const int first = MessageWidth();
            EXPECT_GT(needed, StoredColumnWidths::kMaxWidth);
            EXPECT_GE(first, needed) << "whole the first time";

            rebuild.run(*this);
            EXPECT_EQ(EnvironService::Current().FontSizePercentage, message.fontPercentage);
            EXPECT_EQ(MessageWidth(), first);
            EXPECT_GE(MessageWidth(), needed);
        }
    }
}

// A width the person gives the column, wider than the widest a column may be dragged
// when its texts need less, stays as it is dragged and at the next opening; a double
// click on the border fits the column to the message, and that width stays too.
TEST_F(ColumnWidthsWindowTest, ADraggedOrDoubleClickedWidthOfALongMessageStays)
{
    Start();
    const std::string text(90, 'W');
    TypeMessage(text);
    const int fitted = MessageWidth();
    ASSERT_GT(fitted, 900 + 60);

    DragBorder(900 - fitted);
    EXPECT_EQ(MessageWidth(), 900) << "a drag narrower";
    DragBorder(60);
    EXPECT_EQ(MessageWidth(), 960) << "a drag wider";
    Reopen();
    EXPECT_EQ(MessageWidth(), 960) << "at the next opening";
    DragBorder(fitted + 200 - 960);
    EXPECT_EQ(MessageWidth(), fitted) << "no wider than its texts need";

    DragBorder(700 - fitted);
    DoubleClickBorder();
    const int doubleClicked = MessageWidth();
    EXPECT_EQ(doubleClicked, Needed(Messages(), text));
    EXPECT_GT(doubleClicked, StoredColumnWidths::kMaxWidth);
    Reopen();
    EXPECT_EQ(MessageWidth(), doubleClicked) << "at the next opening";
    Start();
    EXPECT_EQ(MessageWidth(), doubleClicked) << "at the next start";
}

std::vector<int> ColumnWidths(const cuiSheet& sheet)
{
    std::vector<int> widths;
    for (int col = 0; col < sheet.Grid().ColCount(); ++col)
        widths.push_back(sheet.Grid().ColWidth(col));
    return widths;
}

// A German run switched to English shows the channel list as English fits it, not at the
// German widths, and stores it so: the next start in English shows the same.
TEST(LanguageWidthsTest, AGermanRunSwitchedToEnglishTakesTheEnglishWidths)
{
    MemorySettingsStore kept;
    std::vector<int> english;
    std::vector<int> german;
    {
        ProgramHarness program(kept);
        program.OpenNode(kChannelList);
        english = ColumnWidths(*program.OpenSheet());
        program.ShowLanguage(1);
    }
    {
        ProgramHarness program(kept);
        ASSERT_EQ(EnvironService::Current().Language, 1);
        program.OpenNode(kChannelList);
        german = ColumnWidths(*program.OpenSheet());
        ASSERT_NE(german, english) << "the German headings are wider";
        program.ShowLanguage(0);
        ASSERT_NE(program.OpenSheet(), nullptr);
        EXPECT_EQ(ColumnWidths(*program.OpenSheet()), english);
    }
    ProgramHarness program(kept);
    ASSERT_EQ(EnvironService::Current().Language, 0);
    program.OpenNode(kChannelList);
    EXPECT_EQ(ColumnWidths(*program.OpenSheet()), english);
}

} // namespace
