// The 500 channels end to end in the real main window: a file with three channels is
// opened and shown in the channel list, a frequency, a name and a mode are entered as a
// person enters them, the document goes through Save As, New and Open, and the list's
// access rights show in its title. A watchdog ends the run should any step hang.
#include "tests/support/SheetCells.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/ListSheets.h"
#include "tests/support/ProgramHarness.h"

#include "cells/EditCellBitsPopup.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "foundation/SafeFormat.h"
#include "foundation/indEnviron.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/datCh.h"
#include "sheets/AccessIcons.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiTree.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/FilledLists.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using testing_support::ProgramHarness;
using namespace std::chrono_literals;

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr const char* kAddressList = "[St_Channels]GI_Sheet_AddressList";
constexpr const char* kNetworkList = "[St_Channels]GI_Sheet_NetworkList";
constexpr const char* kNetworkChannels = "[St_Channels]GI_Sheet_NetworkChannels";
constexpr const char* kBank = "[St_ChBank]GI_Sheet_Mch_Bank,Bank 0";
constexpr int kChannels = 500;

// Ends the process when the scenario has not finished in time: a step that loops for
// ever fails the run instead of holding it up.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fputs("The channel scenario hung: ended by its watchdog.\n", stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// One channel as the fixture file and the checks see it.
struct Channel {
    std::string name;
    uint32_t rx;
    uint32_t tx;
    uint8_t mode;
};

// The fixture's channels: the receive frequency in Hz, TX equal to RX, modes from the
// mode list (1 USB, 0 LSB, 2 CW).
const Channel kFixture[] = {
    {"HOME", 14'200'000, 14'200'000, 1},
    {"NET40", 7'100'000, 7'100'000, 0},
    {"BEACON", 10'140'000, 10'140'000, 2},
};

class ChannelScenarioTest : public testing::Test {
protected:
    // The fixture file: the template with three channels, written and opened again
    // from a new document, so the list shows what a file brings.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            StoreChannel(i, kFixture[i]);
        fixture = SaveAs("three.qcf");
        program.ChooseFromFileMenu("CL_Menu_File_New");
        ASSERT_NE(Record(2).Name, Record(2, kFixture[2]).Name) << "the new document lacks the fixture's channels";
        Open(fixture);
        program.prompter.boxes.clear();
    }

    SheetView& View() { return program.ShownSheet(); }
    cuiSheet& Sheet() { return View().Sheet(); }

    // The sheet of `reference` through its tree node.
    void SelectSheet(const std::string& reference) { program.OpenNode(reference); }
    void SelectChannelList() { SelectSheet(kChannelList); }

    GridCoord CellOf(int32_t label, int32_t index)
    {
        if (const auto at = testing_support::FindCell(Sheet(), label, index))
            return *at;
        throw std::logic_error("the sheet has no cell " + std::to_string(label) + "[" + std::to_string(index) + "]");
    }
    // What the cell of `label` for channel `index` shows.
    std::string Shown(int32_t label, int32_t index) { return ShownAt(CellOf(label, index)); }
    // What the cell at `at` shows.
    std::string ShownAt(GridCoord at)
    {
        cmcCellCapsule capsule;
        Sheet().FillCellCapsule(at.col, at.row, capsule);
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        return capsule.DisplayText;
    }

    // Near the cell's left edge: a wide cell (a message text) reaches past the window.
    void Click(GridCoord at, Qt::MouseButton button = Qt::LeftButton)
    {
        const CellRect rect = Sheet().Grid().GetCellRect(at.col, at.row);
        QTest::mouseClick(View().Grid().viewport(), button, Qt::NoModifier,
                          QPoint(rect.left + 4, testing_support::Centre(rect).y()));
    }
    // Types `text` (UTF-8) into a cell and presses Enter: the first key opens the editor.
    void TypeInto(GridCoord at, const char* text)
    {
        Click(at);
        const QString typed = QString::fromUtf8(text);
        QTest::keyClicks(&View().Grid(), typed.left(1));
        KeysOf(View().Editor(), typed.mid(1));
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
    }
    // A key for each character, a letter outside ASCII as a keyboard sends it: the text it
    // types and the key of its capital.
    static void KeysOf(QWidget& widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(&widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
    }

    // Pops the cell's menu with the right button and chooses the item of cell `item`.
    void ChooseFromCellMenu(GridCoord at, const char* item)
    {
        Click(at, Qt::RightButton);
        program.Settle();
        program.ChooseFromShownMenu(item);
    }

    std::string SaveAs(const std::string& name)
    {
        const std::string path = program.folder.Path(name).string();
        program.prompter.fileAnswers.push_back(path);
        program.ChooseFromFileMenu("CL_Menu_File_SaveAs");
        return path;
    }
    void Open(const std::string& path)
    {
        program.prompter.fileAnswers.push_back(path);
        program.ChooseFromFileMenu("CL_Menu_File_Open");
    }

    datCh Entry(int kind, int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kind, index);
        return record;
    }
    datCh Record(int index) { return Entry(kListChannel, index); }
    // Names are held padded with 0xFF.
    static void SetName(datCh& record, std::string_view name)
    {
        record.Name.fill(0xFF);
        std::ranges::copy(name, record.Name.begin());
    }
    // A record of `channel` as the image would hold it.
    datCh Record(int index, const Channel& channel)
    {
        datCh record = Record(index);
        record.Clear();
        SetName(record, channel.name);
        record.RxFreq = channel.rx;
        record.TxFreq = channel.tx;
        record.Mode = channel.mode;
        return record;
    }
    void StoreChannel(int index, const Channel& channel) { Record(index, channel).StoreAt(kListChannel, index); }
    std::string NameOf(int index)
    {
        const datCh record = Record(index);
        const auto end = std::ranges::find_if(record.Name, [](uint8_t c) { return c == 0xFF || c == 0; });
        return {record.Name.begin(), end};
    }

    Watchdog watchdog{120s};
    ProgramHarness program;
    std::string fixture;
};

TEST_F(ChannelScenarioTest, TheFiveHundredChannelsAreShownEditedSavedAndReopened)
{
    // 1. The opened file's channel list, through the tree.
    SelectChannelList();
    ASSERT_EQ(Sheet().GetSheetRef(), kChannelList);

    // 2. Two header rows and a row for each channel; three filled, the rest blank.
    EXPECT_EQ(Sheet().Grid().RowCount(), 2 + kChannels);
    EXPECT_EQ(CellOf(CL_ChL_FreqR, kChannels - 1).row, 1 + kChannels);
    EXPECT_EQ(Shown(CL_ChL_Name, 0), "HOME");
    EXPECT_EQ(Shown(CL_ChL_Name, 1), "NET40");
    EXPECT_EQ(Shown(CL_ChL_Name, 2), "BEACON");
    EXPECT_EQ(Shown(CL_ChL_FreqR, 0), "14 200.000");
    EXPECT_EQ(Shown(CL_ChL_FreqR, 1), "7 100.000");
    EXPECT_EQ(Shown(CL_ChL_FreqT, 0), "<-") << "TX equal to RX";
    EXPECT_NE(Shown(CL_ChL_Mode, 0).find("USB"), std::string::npos) << Shown(CL_ChL_Mode, 0);
    EXPECT_NE(Shown(CL_ChL_Mode, 1).find("LSB"), std::string::npos) << Shown(CL_ChL_Mode, 1);
    EXPECT_NE(Shown(CL_ChL_Mode, 2).find("CW"), std::string::npos) << Shown(CL_ChL_Mode, 2);
    for (int index = 3; index < kChannels; ++index)
        for (const int32_t label : {CL_ChL_Name, CL_ChL_FreqR, CL_ChL_FreqT, CL_ChL_Mode})
            ASSERT_EQ(Shown(label, index), "") << "channel " << index << " label " << label;

    // 3. A frequency typed into the first empty row makes it a channel.
    TypeInto(CellOf(CL_ChL_FreqR, 3), "7050");
    EXPECT_EQ(Record(3).RxFreq, 7'050'000u);
    EXPECT_EQ(Shown(CL_ChL_FreqT, 3), "<-");

    // 4. A character typed into the name of an empty row starts its frequency instead.
    Click(CellOf(CL_ChL_Name, 4));
    QTest::keyClick(&View().Grid(), Qt::Key_7);
    EXPECT_EQ(Sheet().Current(), CellOf(CL_ChL_FreqR, 4));
    ASSERT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(View().Editor().text(), "7");
    QTest::keyClick(&View().Editor(), Qt::Key_Escape);
    program.Settle();
    EXPECT_FALSE(Record(4).HasData) << "Esc enters nothing";

    // 5. The new channel gets a name, and Space steps its mode on.
    TypeInto(CellOf(CL_ChL_Name, 3), "ALPHA");
    EXPECT_EQ(NameOf(3), "ALPHA");
    const uint8_t mode = Record(3).Mode;
    // The mode column may lie right of the window: the cursor walks there with the keys.
    const GridCoord modeCell = CellOf(CL_ChL_Mode, 3);
    Click(CellOf(CL_ChL_Name, 3));
    for (int step = 0; step < 4 && Sheet().Grid().Col() != modeCell.col; ++step)
        QTest::keyClick(&View().Grid(), Qt::Key_Right);
    ASSERT_EQ(Sheet().Grid().Col(), modeCell.col);
    ASSERT_EQ(Sheet().Grid().Row(), modeCell.row);
    QTest::keyClick(&View().Grid(), Qt::Key_Space);
    program.Settle();
    EXPECT_EQ(Record(3).Mode, mode + 1);
    EXPECT_TRUE(program.prompter.boxes.empty());

    // 7. Save As, New and Open bring every value back.
    const std::string path = SaveAs("edited.qcf");
    program.ChooseFromFileMenu("CL_Menu_File_New");
    EXPECT_NE(Record(3).RxFreq, 7'050'000u) << "a new document starts from the template";
    Open(path);
    SelectChannelList();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kFixture[i].name);
        EXPECT_EQ(NameOf(i), kFixture[i].name);
        EXPECT_EQ(Record(i).RxFreq, kFixture[i].rx);
        EXPECT_EQ(Record(i).Mode, kFixture[i].mode);
    }
    EXPECT_EQ(NameOf(3), "ALPHA");
    EXPECT_EQ(Record(3).RxFreq, 7'050'000u);
    EXPECT_EQ(Record(3).Mode, mode + 1);
    EXPECT_EQ(Shown(CL_ChL_Name, 3), "ALPHA");
    EXPECT_EQ(Shown(CL_ChL_FreqR, 3), "7 050.000");
    EXPECT_FALSE(Record(4).HasData);
    EXPECT_TRUE(program.prompter.boxes.empty());
}

// 8. The bank sheet's end row offers a new channel; this radio's one bank is always full,
// so a key that would start one there brings the overflow box and the image stays as it was.
TEST_F(ChannelScenarioTest, TheBankSheetsEndRowRefusesANewChannel)
{
    SelectSheet(kBank);
    ASSERT_EQ(Sheet().GetSheetRef(), kBank);
    cmcGTex& texts = GTexService::Current();
    EXPECT_EQ(Shown(CL_Mch_No, kChannels), texts.GetLine("GI_NewChTitle", 0));
    EXPECT_EQ(Shown(CL_Mch_No, kChannels), "New");
    EXPECT_EQ(Shown(CL_Mch_No, 0), "1-  1");
    EXPECT_EQ(Shown(CL_ChL_Name, 2), "BEACON");

    const GridCoord receive = CellOf(CL_Mch_FreqR, kChannels);
    ASSERT_EQ(receive.row, CellOf(CL_Mch_No, kChannels).row);
    const int rows = Sheet().Grid().RowCount();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        program.prompter.boxes.clear();
        const auto bytes = program.Controller().CurrentImage().Bytes();
        const std::vector<uint8_t> before(bytes.begin(), bytes.end());
        // The end row lies below the window: the cursor goes there as the keys would take it.
        Sheet().SetCurrentCell(receive.col, receive.row);
        QTest::keyClick(&View().Grid(), key);
        program.Settle();
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppMess_ChErr_Overflow"));
        EXPECT_EQ(program.prompter.boxes[0].title, texts.GetLine("GI_Sys_AppTitle", 0));
        EXPECT_EQ(program.prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
        EXPECT_FALSE(View().Editor().isVisible()) << "no editor opens for a channel that cannot be";
        EXPECT_TRUE(std::ranges::equal(program.Controller().CurrentImage().Bytes(), before));
        EXPECT_EQ(Sheet().Grid().RowCount(), rows) << "no row was added";
    }
}

// 9. The administrator hides and locks the whole list through the cell's pop-up menu:
// the title repaints with the two icons.
TEST_F(ChannelScenarioTest, TheListsRightsShowAsIconsAfterTheTitle)
{
    SelectChannelList();
    QLabel* title = View().TitleLabel();
    ASSERT_NE(title, nullptr);
    const GridCoord name = CellOf(CL_ChL_Name, 0);
    ChooseFromCellMenu(name, "CL_PMenu_Rights_ListAll");

    // The flag-bit window answers through the opener's capsule, as it does when closed
    // with OK: administrator hidden (0x20) and administrator locked (0x02).
    cmcCellCapsule answer;
    Sheet().FillCellCapsule(name.col, name.row, answer);
    answer.PopupCommand = CL_PMenu_Rights_ListAll;
    answer.EditMode = CellEditMode::Answer;
    answer.TypedText = std::to_string(BitsToPattern(0x22, 1, 8));
    testing_support::PaintCounter counter(*title);
    indActiveCell::Proc(answer, CellNotify::Report);
    program.Settle();
    EXPECT_EQ(program.Controller().Model().GetOwnTableFlag(CT_ChannelList), 0x22);
    EXPECT_GE(counter.paints, 1) << "the title repaints";

    // The paint plan of the title: both icons, side by side after the text.
    testing_support::RecordingPainter painter;
    const int textWidth = title->fontMetrics().horizontalAdvance(title->text());
    Sheet().DrawOverTitle(painter, textWidth, title->height());
    const auto icons = painter.OpsOf(testing_support::PaintOp::Stretch);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].id, static_cast<int>(AccessPicture::imgIcon_Tree_Warn_AdminHidden));
    EXPECT_EQ(icons[0].rect.left, textWidth + 16);
    EXPECT_EQ(icons[1].id, static_cast<int>(AccessPicture::imgIcon_Tree_Warn_AdminLock));
    EXPECT_EQ(icons[1].rect.left, textWidth + 16 + 17);
    if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
        program.Form().grab().save(QString::fromUtf8(folder) + "/channel-list-rights.png");
}

// 6. Two rows marked with Shift+Down, copied, and pasted at row 10.
TEST_F(ChannelScenarioTest, RowsCopiedAndPastedRepeatTheirChannels)
{
    SelectChannelList();
    Click(CellOf(CL_ChL_Name, 0));
    QTest::keyClick(&View().Grid(), Qt::Key_Down, Qt::ShiftModifier);
    program.Settle();
    ASSERT_TRUE(Sheet().Cursor().MarksPresent());
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 1), "CL_PMenu_Copy");
    Click(CellOf(CL_ChL_Name, 9));
    program.Settle();
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 9), "CL_PMenu_Paste");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kFixture[i].name);
        EXPECT_EQ(NameOf(9 + i), kFixture[i].name);
        EXPECT_EQ(Record(9 + i).RxFreq, kFixture[i].rx);
        EXPECT_EQ(Record(9 + i).TxFreq, kFixture[i].tx);
        EXPECT_EQ(Record(9 + i).Mode, kFixture[i].mode);
        EXPECT_EQ(Shown(CL_ChL_Name, 9 + i), kFixture[i].name);
    }
    EXPECT_FALSE(Record(11).HasData) << "two rows pasted, no more";
    EXPECT_EQ(NameOf(0), kFixture[0].name) << "the copied rows stay";
}

// 10. An address that calls through channel 2 (NET40), and channel 2's membership of the
// first network, follow the channel as rows are copied, pasted, moved and deleted from
// the pop-up menu: a row deleted above it renumbers them, deleting the channel itself
// removes them. The address sheet names the channel the address reaches.
TEST_F(ChannelScenarioTest, ReferencesFollowTheirChannelThroughTheRowCommands)
{
    constexpr int kNetwork = 0;
    constexpr int kAddress = 0;
    datCh network = Entry(kListNetwork, kNetwork);
    SetName(network, "NET A");
    network.StoreAt(kListNetwork, kNetwork);
    datCh address = Entry(kListAddress, kAddress);
    SetName(address, "BASE");
    address.NetRef = kNetwork; // the channel reference applies to an address with a network
    address.ChRef = 1;
    address.StoreAt(kListAddress, kAddress);
    SetNetworkMember(program.Controller().CurrentImage(), kNetwork, 1, true);

    using Answer = platform::Prompter::Answer;
    const std::string deleteQuestion = GetGtexMessage(GTexService::Current(), "GI_AppMess_Conv_Delete");
    // A command from the pop-up menu of channel rows first..last, and what holds after
    // it: the names of rows 0..10, the one channel the address refers to and the network
    // holds, and how the address sheet shows it.
    const struct {
        const char* command;
        int first, last;
        std::deque<Answer> answers;
        std::vector<std::string> questions;
        std::array<const char*, 11> names;
        int channel; // kNoReference: none, and the network has no member
        const char* shown;
    } steps[] = {
        {"CL_PMenu_Copy", 0, 1, {}, {},
         {"HOME", "NET40", "BEACON", "", "", "", "", "", "", "", ""}, 1, "2. NET40"},
        {"CL_PMenu_Paste", 9, 9, {}, {},
         {"HOME", "NET40", "BEACON", "", "", "", "", "", "", "HOME", "NET40"}, 1, "2. NET40"},
        {"CL_PMenu_CarryDown", 1, 1, {}, {},
         {"HOME", "BEACON", "NET40", "", "", "", "", "", "", "HOME", "NET40"}, 2, "3. NET40"},
        {"CL_PMenu_Delete", 1, 1, {Answer::Ok}, {deleteQuestion},
         {"HOME", "NET40", "", "", "", "", "", "", "HOME", "NET40", ""}, 1, "2. NET40"},
        {"CL_PMenu_Delete", 1, 1, {Answer::Ok}, {deleteQuestion},
         {"HOME", "", "", "", "", "", "", "HOME", "NET40", "", ""}, kNoReference, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        SelectChannelList();
        Click(CellOf(CL_ChL_Name, step.first));
        for (int row = step.first; row < step.last; ++row)
            QTest::keyClick(&View().Grid(), Qt::Key_Down, Qt::ShiftModifier);
        program.Settle();
        program.prompter.boxes.clear();
        program.prompter.answers = step.answers;
        ChooseFromCellMenu(CellOf(CL_ChL_Name, step.last), step.command);

        std::vector<std::string> questions;
        for (const auto& box : program.prompter.boxes)
            questions.push_back(box.text);
        EXPECT_EQ(questions, step.questions);
        for (int row = 0; row < static_cast<int>(step.names.size()); ++row)
            EXPECT_EQ(NameOf(row), step.names[static_cast<size_t>(row)]) << "row " << row;
        EXPECT_EQ(Entry(kListAddress, kAddress).ChRef, step.channel);
        std::vector<int> members;
        for (int channel = 0; channel < kChannels; ++channel)
            if (IsNetworkMember(program.Controller().CurrentImage(), kNetwork, channel))
                members.push_back(channel);
        EXPECT_EQ(members, step.channel == kNoReference ? std::vector<int>{} : std::vector<int>{step.channel});
        SelectSheet(kAddressList);
        EXPECT_EQ(Shown(CL_AddrL_Channel, kAddress), step.shown);
    }
}

// 11. A decimal comma typed into a frequency cell is the decimal point, in either
// language; a text with two decimal points is refused without a word. The frequency
// headings name their unit.
TEST_F(ChannelScenarioTest, ADecimalCommaIsTheDecimalPointInEitherLanguage)
{
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        SelectChannelList();
        TypeInto(CellOf(CL_ChL_FreqR, 3 + language), "7100,5");
        EXPECT_EQ(Record(3 + language).RxFreq, 7'100'500u);
        EXPECT_EQ(Record(3 + language).TxFreq, 7'100'500u) << "a new channel transmits where it receives";
        EXPECT_EQ(Shown(CL_ChL_FreqR, 3 + language), "7 100.500");
        TypeInto(CellOf(CL_ChL_FreqT, 3 + language), "7300,5");
        EXPECT_EQ(Record(3 + language).TxFreq, 7'300'500u);
        EXPECT_EQ(Shown(CL_ChL_FreqT, 3 + language), "7 300.500");
        TypeInto(CellOf(CL_ChL_FreqR, 3 + language), "7.100.5");
        EXPECT_EQ(Record(3 + language).RxFreq, 7'100'500u) << "two decimal points: refused";
        EXPECT_TRUE(program.prompter.boxes.empty());

        for (const int32_t label : {CL_ChL_FreqR, CL_ChL_FreqT}) {
            const GridCoord first = CellOf(label, 0);
            std::vector<std::string> headings;
            for (int row = 0; row < first.row; ++row) {
                cmcCellCapsule heading;
                Sheet().FillCellCapsule(first.col, row, heading);
                indActiveCell::Proc(heading, CellNotify::Quiet);
                headings.push_back(heading.DisplayText);
            }
            EXPECT_EQ(std::ranges::count_if(headings, [](const std::string& text) { return text.ends_with(" (kHz)"); }),
                      1)
                << "the column's heading names its unit";
        }
    }
}

// 12. A comma before the thousands is read as meant, in either language: of the two
// readings of "14,230" (14.23 kHz or 14 230 kHz) the one the radio takes; so is a point
// before the thousands with a decimal comma after them. A lone point is the decimal
// point, as the program writes it: "3.650" is 3.65 kHz.
TEST_F(ChannelScenarioTest, AThousandsSeparatorIsNoDecimalPointInEitherLanguage)
{
    const struct {
        int32_t label;
        const char* typed;
        uint32_t rx;
        uint32_t tx;
        const char* shown;
    } steps[] = {
        {CL_ChL_FreqR, "14,230", 14'230'000, 14'230'000, "14 230.000"},
        {CL_ChL_FreqR, "1.800,5", 1'800'500, 1'800'500, "1 800.500"},
        {CL_ChL_FreqR, "1,800.5", 1'800'500, 1'800'500, "1 800.500"},
        {CL_ChL_FreqT, "3,650", 1'800'500, 3'650'000, "3 650.000"},
        {CL_ChL_FreqT, "3.650", 1'800'500, 1'600'000, "1 600.000"}, // brought to the lowest TX
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        SelectChannelList();
        const int channel = 3 + language;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.typed);
            TypeInto(CellOf(step.label, channel), step.typed);
            EXPECT_EQ(Record(channel).RxFreq, step.rx);
            EXPECT_EQ(Record(channel).TxFreq, step.tx);
            EXPECT_EQ(Shown(step.label, channel), step.shown);
        }
        EXPECT_TRUE(program.prompter.boxes.empty());
    }
}

// 13. A name that loses characters the radio cannot show says which on the status line,
// in either language; the name holds one stand-in for each.
TEST_F(ChannelScenarioTest, ALostCharacterIsToldInEitherLanguage)
{
    std::vector<std::string> said;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        SelectChannelList();
        TypeInto(CellOf(CL_ChL_Name, language), "Caf\xC3\xA9 Zo\xC3\xAB \xC3\xA9");
        EXPECT_EQ(NameOf(language), "Caf? Zo? ?");
        const std::string status = program.Form().StatusLabel()->text().toStdString();
        EXPECT_EQ(status, SafeFormat(GTexService::Current().GetText("GI_Botttom_CharsReplaced"),
                                     {std::string("\xC3\xA9 \xC3\xAB")}));
        said.push_back(status);

        TypeInto(CellOf(CL_ChL_Name, language), "Cafe");
        EXPECT_EQ(NameOf(language), "Cafe");
        EXPECT_EQ(program.Form().StatusLabel()->text().toStdString(), "") << "a whole name says nothing";
    }
    EXPECT_NE(said[0], said[1]) << "each language in its own words";
}

// 14. The frequency cells as a person meets them, in either language. An untouched
// editor committed with Enter or by a click elsewhere leaves an odd channel (10 kHz
// receive, 20 kHz transmit: below the limits) as it was, byte for byte. A frequency
// typed or pasted below the limits is brought to them, one with a letter is refused, an
// under-10 Hz transmit frequency switches transmit off, and '=' on the transmit cell
// gives the receive frequency within the transmit limits: the status line says each in
// the language shown, and is empty after an edit with nothing to say.
TEST_F(ChannelScenarioTest, FrequencyEditsSayWhatWasRefusedOrBroughtIntoTheLimits)
{
    const auto status = [this] { return program.Form().StatusLabel()->text().toStdString(); };
    const auto text = [](const char* key, std::string frequency = {}) {
        return SafeFormat(GTexService::Current().GetText(key), {std::move(frequency)});
    };
    const auto image = [this] {
        const auto bytes = program.Controller().CurrentImage().Bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    std::vector<std::string> said;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        const int odd = 5 + 4 * language;
        const int other = odd + 1;
        StoreChannel(odd, {"ODD", 10'000, 20'000, 1});
        StoreChannel(other, {"OTHER", 7'100'000, 7'100'000, 1});
        program.ShowLanguage(language);
        SelectChannelList();
        ASSERT_EQ(Shown(CL_ChL_FreqR, odd), " 10.000");

        // Enter on the untouched editor, then a click away from it: nothing changes, in the
        // channel list and in the bank sheet.
        for (const auto& [sheet, rx, tx] : {std::tuple{kChannelList, CL_ChL_FreqR, CL_ChL_FreqT},
                                            std::tuple{kBank, CL_ChL_FreqR, CL_ChL_FreqT}}) {
            SCOPED_TRACE(sheet);
            SelectSheet(sheet);
            for (const int32_t label : {rx, tx}) {
                const std::vector<uint8_t> before = image();
                Click(CellOf(label, odd));
                QTest::keyClick(&View().Grid(), Qt::Key_Return);
                ASSERT_TRUE(View().Editor().isVisible());
                EXPECT_EQ(View().Editor().text().toStdString(), label == rx ? "10.000" : "20.000");
                QTest::keyClick(&View().Editor(), Qt::Key_Return);
                program.Settle();
                EXPECT_EQ(image(), before) << "Enter on the untouched editor";
                EXPECT_EQ(status(), "");

                QTest::keyClick(&View().Grid(), Qt::Key_Return);
                ASSERT_TRUE(View().Editor().isVisible());
                Click(CellOf(rx, 0));
                program.Settle();
                EXPECT_FALSE(View().Editor().isVisible());
                EXPECT_EQ(image(), before) << "a click away from the untouched editor";
                EXPECT_EQ(status(), "");
            }
        }
        SelectChannelList();
        EXPECT_EQ(Record(odd).RxFreq, 10'000u);
        EXPECT_EQ(Record(odd).TxFreq, 20'000u);

        // '=' on the transmit cell: 10 kHz is below the transmit limit.
        Click(CellOf(CL_ChL_FreqT, odd));
        QTest::keyClick(&View().Grid(), '=');
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
        EXPECT_EQ(Record(odd).TxFreq, 1'600'000u);
        EXPECT_EQ(status(), text("GI_Botttom_FreqLowestTx", "1 600.000"));
        said.push_back(status());

        const struct {
            int32_t label;
            const char* typed;
            uint32_t rx;
            uint32_t tx;
            std::string said;
        } steps[] = {
            {CL_ChL_FreqR, "0,020", 30'000, 1'600'000, text("GI_Botttom_FreqLowestRx", "30.000")},
            {CL_ChL_FreqR, "14,23", 30'000, 1'600'000, text("GI_Botttom_FreqLowestRx", "30.000")},
            {CL_ChL_FreqR, "10.000", 30'000, 1'600'000, text("GI_Botttom_FreqLowestRx", "30.000")},
            {CL_ChL_FreqR, "7 MHz", 30'000, 1'600'000, text("GI_Botttom_FreqNotANumber", "7 MHz")},
            {CL_ChL_FreqT, "500", 30'000, 1'600'000, text("GI_Botttom_FreqLowestTx", "1 600.000")},
            {CL_ChL_FreqT, "7200", 30'000, 7'200'000, ""},
            {CL_ChL_FreqT, "0,001", 30'000, 0, text("GI_Botttom_FreqTransmitOff")},
            {CL_ChL_FreqT, "1000.000", 30'000, 1'600'000, text("GI_Botttom_FreqLowestTx", "1 600.000")},
            {CL_ChL_FreqR, "7100", 7'100'000, 1'600'000, ""},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.typed);
            TypeInto(CellOf(step.label, other), step.typed);
            EXPECT_EQ(Record(other).RxFreq, step.rx);
            EXPECT_EQ(Record(other).TxFreq, step.tx);
            EXPECT_EQ(status(), step.said);
        }

        // Pasted into the editor as typed.
        QGuiApplication::clipboard()->setText("0.02");
        Click(CellOf(CL_ChL_FreqR, odd));
        QTest::keyClick(&View().Grid(), Qt::Key_Return);
        QTest::keyClick(&View().Editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
        EXPECT_EQ(Record(odd).RxFreq, 30'000u);
        EXPECT_EQ(status(), text("GI_Botttom_FreqLowestRx", "30.000"));

        // The bank sheet's frequency cells say the same.
        SelectSheet(kBank);
        TypeInto(CellOf(CL_ChL_FreqT, other), "500");
        EXPECT_EQ(Record(other).TxFreq, 1'600'000u);
        EXPECT_EQ(status(), text("GI_Botttom_FreqLowestTx", "1 600.000"));
        EXPECT_TRUE(program.prompter.boxes.empty());
    }
    EXPECT_NE(said[0], said[1]) << "each language in its own words";
}

using testing_support::kListSheets;
using testing_support::ListSheet;

// 12. Insert on rows 1 and 2 of the three channels opens two blank rows there: the
// channels below move down with the address that calls through NET40 and its network
// membership, nothing is asked (the last rows are empty), and the rows stay marked.
// Delete on the same rows gives every channel and reference back.
TEST_F(ChannelScenarioTest, InsertOpensBlankRowsThatDeleteTakesAwayAgain)
{
    constexpr int kNetwork = 0;
    datCh network = Entry(kListNetwork, kNetwork);
    SetName(network, "NET A");
    network.StoreAt(kListNetwork, kNetwork);
    datCh address = Entry(kListAddress, 0);
    SetName(address, "BASE");
    address.NetRef = kNetwork;
    address.ChRef = 1;
    address.StoreAt(kListAddress, 0);
    SetNetworkMember(program.Controller().CurrentImage(), kNetwork, 1, true);
    const auto bytes = program.Controller().CurrentImage().Bytes();
    const std::vector<uint8_t> before(bytes.begin(), bytes.end());

    SelectChannelList();
    Click(CellOf(CL_ChL_Name, 1));
    QTest::keyClick(&View().Grid(), Qt::Key_Down, Qt::ShiftModifier);
    program.Settle();
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 2), "CL_PMenu_Insert");

    EXPECT_TRUE(program.prompter.boxes.empty());
    for (const auto& [row, name] : {std::pair{0, "HOME"}, std::pair{1, ""}, std::pair{2, ""}, std::pair{3, "NET40"},
                                    std::pair{4, "BEACON"}, std::pair{5, ""}}) {
        EXPECT_EQ(NameOf(row), name) << "row " << row;
        EXPECT_EQ(Shown(CL_ChL_Name, row), name) << "row " << row;
    }
    EXPECT_FALSE(Record(1).HasData);
    EXPECT_EQ(Record(3).RxFreq, kFixture[1].rx);
    EXPECT_EQ(Entry(kListAddress, 0).ChRef, 3);
    EXPECT_TRUE(IsNetworkMember(program.Controller().CurrentImage(), kNetwork, 3));
    EXPECT_FALSE(IsNetworkMember(program.Controller().CurrentImage(), kNetwork, 1));
    EXPECT_EQ(program.Form().StatusLabel()->text().toStdString(),
              GTexService::Current().GetLine("GI_AppMess_S_Insert", 0));
    ASSERT_TRUE(Sheet().Cursor().MarksPresent()) << "the inserted rows stay marked";

    ChooseFromCellMenu(CellOf(CL_ChL_Name, 2), "CL_PMenu_Delete");
    EXPECT_TRUE(program.prompter.boxes.empty()) << "the blank rows hold nothing";
    EXPECT_TRUE(std::ranges::equal(program.Controller().CurrentImage().Bytes(), before));
    EXPECT_EQ(Shown(CL_ChL_Name, 1), "NET40");
}

// 13. When the last rows hold channels the overflow question comes first: Cancel keeps
// the list, OK pushes them out. A list with every row in use has no room: Insert says
// so and changes nothing.
TEST_F(ChannelScenarioTest, InsertAsksBeforeItPushesChannelsOutAndRefusesInAFullList)
{
    using Answer = platform::Prompter::Answer;
    cmcGTex& texts = GTexService::Current();
    StoreChannel(kChannels - 1, {"LAST", 3'500'000, 3'500'000, 0});
    SelectChannelList();
    const auto image = [this] {
        const auto bytes = program.Controller().CurrentImage().Bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const std::vector<uint8_t> before = image();

    program.prompter.answers = {Answer::Cancel};
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 0), "CL_PMenu_Insert");
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppMess_Conv_Overflow"));
    EXPECT_EQ(image(), before) << "cancelled";

    program.prompter.boxes.clear();
    program.prompter.answers = {Answer::Ok};
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 0), "CL_PMenu_Insert");
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(NameOf(1), "HOME");
    EXPECT_EQ(NameOf(kChannels - 1), "") << "the last channel was pushed out";

    for (int row = 0; row < kChannels; ++row)
        StoreChannel(row, kFixture[row % 3]);
    const std::vector<uint8_t> full = image();
    program.prompter.boxes.clear();
    program.prompter.answers = {Answer::Ok};
    ChooseFromCellMenu(CellOf(CL_ChL_Name, 0), "CL_PMenu_Insert");
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppMess_ChErr_Overflow"));
    EXPECT_EQ(program.prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
    EXPECT_EQ(image(), full);
}

// 14. Every list sheet opens a blank row at its first row: the entry there moves down
// whole and nothing is asked, as the lists' last rows are empty. Delete on the blank
// row gives every entry and every reference of every list back.
TEST_F(ChannelScenarioTest, EveryListSheetInsertsABlankRowThatDeleteTakesAwayAgain)
{
    cmcEeprom& current = program.Controller().CurrentImage();
    ModelData& model = program.Controller().Model();
    testing_support::FillLists(current, 4);
    for (const ListSheet& list : kListSheets) {
        const int last = FindListLayout(list.kind)->entries - 1;
        ChListClearRows(model, current, list.kind, last - 1, last);
    }
    testing_support::StoreEveryEntry(model, current);
    model.AddressIds().RebuildChannelNameCache(current);
    const auto bytes = [&current](int from, int size) {
        const auto span = current.Bytes().subspan(static_cast<size_t>(from), static_cast<size_t>(size));
        return std::vector<uint8_t>(span.begin(), span.end());
    };
    for (const ListSheet& list : kListSheets) {
        SCOPED_TRACE(list.reference);
        const datCh first = Entry(list.kind, 0);
        ASSERT_TRUE(first.HasData);
        const std::vector<uint8_t> before = bytes(0, static_cast<int>(current.Bytes().size()));

        SelectSheet(list.reference);
        program.prompter.boxes.clear();
        ChooseFromCellMenu(CellOf(list.label, 0), "CL_PMenu_Insert");
        EXPECT_TRUE(program.prompter.boxes.empty());
        EXPECT_FALSE(Entry(list.kind, 0).HasData) << "a blank row at the top";
        datCh moved = Entry(list.kind, 1);
        moved.index = first.index;
        EXPECT_TRUE(static_cast<const datChFields&>(moved) == first) << "the first entry moved down whole";

        ChooseFromCellMenu(CellOf(list.label, 0), "CL_PMenu_Delete");
        EXPECT_TRUE(program.prompter.boxes.empty()) << "the blank row holds nothing";
        EXPECT_EQ(bytes(0, static_cast<int>(current.Bytes().size())), before);
    }
}

// 15. Insert and Delete may move a factory-locked entry but never take it away: a locked
// list, a locked entry that an insert would push off the end, and a locked row among the
// deleted ones that is not the cursor's refuse them in every list, with the same box as
// Copy, Paste and Clear and before any question. Nothing moves.
TEST_F(ChannelScenarioTest, FactoryLockedEntriesRefuseInsertAndDeleteInEveryList)
{
    using Answer = platform::Prompter::Answer;
    constexpr uint8_t kFactoryLocked = 0x08;
    constexpr int kLastRow = -1;
    cmcEeprom& current = program.Controller().CurrentImage();
    ModelData& model = program.Controller().Model();
    testing_support::FillLists(current, 4);
    testing_support::StoreEveryEntry(model, current);
    struct Case {
        const char* what;
        const char* item;
        bool listLocked;
        int lockedRow; // kLastRow for the list's last row, or none below 0 otherwise
        int from;      // the rows selected from the bottom up, the cursor ending on `to`
        int to;
    };
    const Case cases[] = {
        {"Insert in a locked list", "CL_PMenu_Insert", true, -2, 1, 1},
        {"Insert pushing the locked last entry out", "CL_PMenu_Insert", false, kLastRow, 1, 1},
        {"Delete of rows 3 to 5 with row 4 locked", "CL_PMenu_Delete", false, 4, 5, 3},
    };
    const auto image = [&current] { return std::vector<uint8_t>(current.Bytes().begin(), current.Bytes().end()); };
    for (const ListSheet& list : kListSheets) {
        SCOPED_TRACE(list.reference);
        const int last = FindListLayout(list.kind)->entries - 1;
        // The list is full to its end: today's insert asks only whether to push it out.
        Entry(list.kind, 0).StoreAt(list.kind, last);
        SelectSheet(list.reference);
        cmcCellCapsule cell;
        const GridCoord first = CellOf(list.label, 0);
        Sheet().FillCellCapsule(first.col, first.row, cell);
        ASSERT_NE(cell.Cell, nullptr);
        const int32_t category = cell.Cell->Category;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const int lockedRow = c.lockedRow == kLastRow ? last : c.lockedRow;
            model.SetOwnTableFlag(category, c.listLocked ? kFactoryLocked : 0);
            if (lockedRow >= 0)
                model.SetOwnRowFlag(category, lockedRow, kFactoryLocked);
            const std::vector<uint8_t> before = image();
            Click(CellOf(list.label, c.from));
            for (int row = c.from; row > c.to; --row)
                QTest::keyClick(&View().Grid(), Qt::Key_Up, Qt::ShiftModifier);
            program.Settle();
            program.prompter.boxes.clear();
            program.prompter.answers = {Answer::Ok, Answer::Ok};

            ChooseFromCellMenu(CellOf(list.label, c.to), c.item);

            ASSERT_EQ(program.prompter.boxes.size(), 1u);
            EXPECT_EQ(program.prompter.boxes[0].text,
                      GetGtexMessage(GTexService::Current(), "GI_AppMess_ChErr_FactoryLocked"));
            EXPECT_EQ(program.prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
            EXPECT_TRUE(image() == before) << "nothing moved";
            model.SetOwnTableFlag(category, 0);
            if (lockedRow >= 0)
                model.SetOwnRowFlag(category, lockedRow, 0);
        }
    }
}

// 16. Each network's column of the membership sheet is headed with the network's number
// before its name, as a reference to it reads, so that a column whose network has no name
// still says whose it is: one not in use shows its number and dashes. A tick set under
// "4. NET C" makes the channel a member of that network.
TEST_F(ChannelScenarioTest, EachMembershipColumnSaysWhoseItIs)
{
    SelectSheet(kNetworkList);
    TypeInto(CellOf(CL_NetL_Name, 3), "NET C");
    SelectSheet(kNetworkChannels);
    std::vector<std::string> headings;
    for (int col = 0; col < Sheet().Grid().ColCount(); ++col)
        if (Sheet().GetCell(col, 0).Label == CL_Ref_Net_Name)
            headings.push_back(ShownAt({col, 0}));
    const std::string unused = "----------------";
    EXPECT_EQ(headings, (std::vector<std::string>{"1. " + unused, "2. " + unused, "3. " + unused, "4. NET C",
                                                  "5. " + unused, "6. " + unused, "7. " + unused, "8. " + unused,
                                                  "9. " + unused, "10. " + unused}));

    // The first tick of HOME's row, three columns right (scrolled into view), and Space.
    const GridCoord tick{CellOf(CL_Ref_Net_Name, 3).col, CellOf(CL_Ref_Name, 0).row};
    Click({CellOf(CL_Ref_Net_Name, 0).col, tick.row});
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(&View().Grid(), Qt::Key_Right);
    ASSERT_EQ(Sheet().Grid().Col(), tick.col);
    QTest::keyClick(&View().Grid(), Qt::Key_Space);
    program.Settle();
    EXPECT_EQ(ShownAt(tick), "Yes");
    for (int network = 0; network < kNetworkCount; ++network)
        EXPECT_EQ(IsNetworkMember(program.Controller().CurrentImage(), network, 0), network == 3) << network;
}

} // namespace
