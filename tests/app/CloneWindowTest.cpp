// A person's session with the radio in the real main window, over a pseudo-terminal and
// over TCP on 127.0.0.1, in virtual time: choose the port from the menu, read the radio
// into the document, type a new comment into a sheet, write it back, then a write that
// fails midway, and a radio that asks for its clone password. Every box is scripted; the
// simulated radio checks what the program sends.
#include "app/CloneProgressWindow.h"
#include "app/RebootWaitDialog.h"
#include "platform/qt/QtEntryDialog.h"
#include "platform/qt/TerminationSignals.h"
#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"
#include "sheets/widgets/iuiTree.h"
#include "tests/support/BlankImage.h"
#include "tests/support/BusLog.h"
#include "foundation/EventIds.h"
#include "sheets/widgets/SheetView.h"
#include "tests/support/ProgramHarness.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::HasSubstr;
using testing_support::RadioProgramHarness;
using testing_support::SimRadio;
using testing_support::SimRadioConfig;
using testing_support::SimRadioFault;
using testing_support::TransportName;
using Transport = SimRadio::Transport;
using Answer = platform::Prompter::Answer;
using Icon = platform::Prompter::Icon;

constexpr uint32_t kLimitMs = 200000; // a whole write over TCP paces its frames: about 65 s
constexpr const char* kCommentSheet = "[St_Channels]GI_Sheet_Set_Comment";
constexpr int kCommentAddress = 0x702;
constexpr const char* kRadioComment = "FROM THE RADIO";
constexpr int kAdminPasswordAddress = 0x0762;

// A real image (a pattern fails the image check) with a comment of its own and no
// administrator password (the write's extra question has its own test).
cmcEeprom RadioMemory()
{
    cmcEeprom image = testing_support::MakeBlankImage(0);
    image.SetByte(kAdminPasswordAddress, 0xFF);
    std::vector<uint8_t> comment(16, 0xFF);
    std::copy_n(kRadioComment, std::strlen(kRadioComment), comment.begin());
    image.WriteBlock(kCommentAddress, comment.data(), 16);
    return image;
}

class CloneWindowTest : public testing::TestWithParam<Transport> {
protected:
    explicit CloneWindowTest(SimRadioConfig config = {},
                             RadioProgramHarness::Dialogs dialogs = RadioProgramHarness::Dialogs::Scripted)
        : program(GetParam(), std::move(config), RadioMemory(), dialogs)
    {
    }

    // The port, or the radio's address and TCP port, through the menu and its dialogs.
    void ChoosePort()
    {
        indEnviron& settings = EnvironService::Current();
        if (GetParam() == Transport::Pty) {
            program.ChooseFromMenu(QStringLiteral("CL_Menu_Port_Com[%1]").arg(RadioProgramHarness::kComPort));
            EXPECT_EQ(settings.ComPort, RadioProgramHarness::kComPort);
            EXPECT_EQ(settings.UseNetwork, 0);
        } else {
            // Typed into the address and TCP port dialogs, the address with leading zeros.
            program.prompter.entryAnswers = {std::string("127.000.0.01"), std::to_string(program.Radio().Port())};
            program.ChooseFromMenu("CL_Menu_Tcpip_Address");
            program.ChooseFromMenu("CL_Menu_Tcpip_Port");
            EXPECT_EQ(settings.NetAddress, "127.0.0.1");
            EXPECT_EQ(settings.NetPort, program.Radio().Port());
            EXPECT_EQ(settings.UseNetwork, 1);
            const QAction* address = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Tcpip_Address");
            ASSERT_NE(address, nullptr);
            EXPECT_TRUE(address->isChecked()) << "the menu shows the network is in use";
            EXPECT_TRUE(program.prompter.boxes.empty());
            program.prompter.entries.clear(); // the commands' own questions are counted from here
        }
    }
    // Chooses a clone command and runs until it came to rest, noting whether the progress
    // window showed and the window was locked meanwhile.
    void Run(const char* command)
    {
        sawProgress = sawLocked = false;
        program.ChooseFromMenu(command);
        ASSERT_TRUE(program.RunUntilCloneRests(kLimitMs, [&] {
            sawProgress = sawProgress || (Progress() && Progress()->isVisible());
            sawLocked = sawLocked || !program.Form().menuBar()->isEnabled();
        }));
        EXPECT_TRUE(program.Form().menuBar()->isEnabled()) << "the lock is released";
        EXPECT_FALSE(program.Controller().IsLocked());
        ASSERT_NE(Progress(), nullptr);
        EXPECT_FALSE(Progress()->isVisible()) << "the progress window is hidden";
    }
    CloneProgressWindow* Progress() { return program.Form().findChild<CloneProgressWindow*>(); }
    std::string Message(const char* key) { return GetGtexMessage(GTexService::Current(), key); }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> shown;
        for (const auto& box : program.prompter.boxes)
            shown.push_back(box.text);
        return shown;
    }
    bool DocumentIsTheRadios()
    {
        return std::ranges::equal(program.Controller().CurrentImage().Bytes(), program.Radio().Memory());
    }
    void ExpectNoViolations()
    {
        EXPECT_TRUE(program.Radio().Violations().empty()) << program.Radio().Log().Describe();
    }
    std::string AppTitle() { return GTexService::Current().GetLine("GI_Sys_AppTitle", 0); }

    RadioProgramHarness program;
    bool sawProgress = false;
    bool sawLocked = false;
};

TEST_P(CloneWindowTest, ReadEditWriteAndAWriteThatFails)
{
    ChoosePort();

    // Read.
    Run("CL_Menu_Clone_Read");
    EXPECT_TRUE(program.prompter.boxes.empty());
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(sawLocked);
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_EQ(program.Form().windowTitle().toStdString(), "Untitled[*] - " + AppTitle());
    EXPECT_TRUE(program.Form().isWindowModified());
    const std::string root = program.Tree().Nodes().First()->Caption();
    EXPECT_THAT(root, testing::EndsWith(GTexService::Current().GetLine("GI_AppInd_ModelTree", 0)));

    // Edit: typed, and left in the editor; the write takes what was typed.
    program.TypeIntoCell(kCommentSheet, CL_SetM_CloneComment, "NEW COMMENT");
    const std::vector<uint8_t> before = program.Radio().Memory();

    // Write.
    program.prompter.answers = {Answer::Ok};
    Run("CL_Menu_Clone_Write");
    ASSERT_EQ(program.prompter.boxes.size(), 2u);
    EXPECT_EQ(program.prompter.boxes[0].text, Message("GI_Mess_Confirm_CloneWrite"));
    EXPECT_EQ(program.prompter.boxes[1].text, Message("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(program.prompter.boxes[1].icon, Icon::Information);
    const std::vector<CloneRange> written = program.Radio().WrittenRanges();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, 0x0700);
    EXPECT_EQ(written[0].last, kCloneBaseEnd);
    cmcEeprom prepared;
    prepared.Assign(program.Controller().CurrentImage());
    program.Controller().PrepareSettings(prepared, 1);
    const auto& memory = program.Radio().Memory();
    for (int a = 0; a < static_cast<int>(memory.size()); ++a)
        ASSERT_EQ(memory[a], a >= 0x0700 && a <= kCloneBaseEnd ? prepared.GetByte(a) : before[a]) << a;
    EXPECT_EQ(std::string(memory.begin() + kCommentAddress, memory.begin() + kCommentAddress + 11), "NEW COMMENT");

    // A write that fails midway: one box, saying the radio may be incomplete.
    program.prompter.boxes.clear();
    program.Radio().AddFault({.on = SimRadioFault::On::DataIn, .nth = 20, .action = SimRadioFault::Do::Dead});
    program.prompter.answers = {Answer::Ok};
    Run("CL_Menu_Clone_Write");
    ASSERT_EQ(program.prompter.boxes.size(), 2u);
    EXPECT_EQ(program.prompter.boxes[0].text, Message("GI_Mess_Confirm_CloneWrite"));
    EXPECT_THAT(program.prompter.boxes[1].text, HasSubstr(Message("GI_Mess_CloneWrite_Incomplete")));
    EXPECT_EQ(program.prompter.boxes[1].icon, Icon::Stop);
    EXPECT_THAT(BoxTexts(), testing::Not(testing::Contains(Message("GI_Mess_CloneWrite_Succeeded"))));
    ExpectNoViolations();
}

// Enter at a question whose OK replaces or resets the radio's settings answers Cancel:
// nothing reaches the radio.
TEST_P(CloneWindowTest, EnterAtAQuestionThatLosesTheRadiosSettingsLeavesTheRadio)
{
    ChoosePort();
    Run("CL_Menu_Clone_Read");
    program.TypeIntoCell(kCommentSheet, CL_SetM_CloneComment, "NEW COMMENT");
    const std::vector<uint8_t> before = program.Radio().Memory();
    program.prompter.unscripted = testing_support::ScriptedPrompter::Unscripted::Enter;
    for (const auto& [command, question] : {std::pair{"CL_Menu_Clone_Write", "GI_Mess_Confirm_CloneWrite"},
                                            std::pair{"CL_Menu_Clone_Init", "GI_Mess_Confirm_Init"}}) {
        SCOPED_TRACE(command);
        program.prompter.boxes.clear();
        Run(command);
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, Message(question));
        EXPECT_EQ(program.prompter.boxes[0].buttons, platform::Prompter::Buttons::OkCancelDefaultCancel);
    }
    EXPECT_EQ(program.Radio().Memory(), before);
    EXPECT_TRUE(program.Radio().WrittenRanges().empty());
    EXPECT_EQ(program.Radio().InitialiseCount(), 0);
    ExpectNoViolations();
}

// The radio refuses the end of a write: the box says, once, that its memory may be
// incomplete and must be written again, in each language.
TEST_P(CloneWindowTest, AWriteWhoseEndTheRadioRefusesGivesItsAdviceOnce)
{
    struct Language {
        int number;
        const char* incomplete;
    };
    for (const Language& language : {Language{0, "incomplete"}, Language{1, "unvollständig"}}) {
        SCOPED_TRACE(language.incomplete);
        program.ShowLanguage(language.number);
        program.prompter.boxes.clear();
        ChoosePort();
        program.Radio().AddFault(
            {.on = SimRadioFault::On::Request, .code = 0xE5, .action = SimRadioFault::Do::Status, .bytes = {0x01}});
        program.prompter.answers = {Answer::Ok};
        Run("CL_Menu_Clone_Write");
        ASSERT_EQ(program.prompter.boxes.size(), 2u);
        const std::string& box = program.prompter.boxes[1].text;
        EXPECT_EQ(program.prompter.boxes[1].icon, Icon::Stop);
        EXPECT_THAT(box, HasSubstr(Message("GI_Mess_CloneWrite_Incomplete")));
        size_t said = 0;
        for (size_t at = box.find(language.incomplete); at != std::string::npos;
             at = box.find(language.incomplete, at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << box;
    }
}

// A termination signal (logout, shutdown, kill) while the radio is being read: the read
// ends at once with its line closed, the document stays as it was, and the window closes as
// it does when idle (nothing to save here, so without a question).
TEST_P(CloneWindowTest, ATerminationSignalEndsTheRunningReadAndThenTheProgram)
{
    ChoosePort();
    cmcEeprom before;
    before.Assign(program.Controller().CurrentImage());
    platform::TerminationSignals termination([this] { program.Form().Terminate(); });
    const auto readRequested = [&] {
        return std::ranges::any_of(program.Radio().Log().Requests(),
                                   [](const auto& request) { return request.command == 0xE2; });
    };
    program.ChooseFromMenu("CL_Menu_Clone_Read");
    ASSERT_TRUE(program.RunGuiUntil(readRequested, kLimitMs));
    program.RunGuiUntil([] { return false; }, 300); // data on its way
    ASSERT_TRUE(program.Controller().CloneMan().IsBusy());

    std::raise(SIGTERM);
    ASSERT_TRUE(program.RunGuiUntil([&] { return !program.Form().isVisible(); }, 1000)) << "the window stays";

    EXPECT_FALSE(program.Controller().CloneMan().IsBusy());
    EXPECT_FALSE(program.Controller().IsCloneChainRunning());
    EXPECT_FALSE(program.Controller().CurrentImage().NotEquals(before));
    EXPECT_TRUE(program.prompter.boxes.empty()) << BoxTexts().front();
    EXPECT_EQ(program.Controller().Ending().ExitStatus(), 0) << "an abandoned read harms nothing";
    if (GetParam() == Transport::Pty) {
        EXPECT_TRUE(program.Radio().Pty()->HoldLock()) << "the program still holds the serial line";
    } else {
        EXPECT_TRUE(program.RunGuiUntil([&] { return program.Radio().EndOfFileCount() > 0; }, 1000))
            << "the connection stays open";
    }
}

// A termination signal while the data of a write is on its way: nobody is left to read a
// box, so the program ends at once, its line closed, saying on standard error that the
// radio's memory may now be incomplete, and with a status that tells a script it failed.
TEST_P(CloneWindowTest, ATerminationSignalCuttingAWriteOffSaysTheRadioMayBeIncompleteAndFails)
{
    ChoosePort();
    platform::TerminationSignals termination([this] { program.Form().Terminate(); });
    program.prompter.answers = {Answer::Ok};
    program.ChooseFromMenu("CL_Menu_Clone_Write");
    ASSERT_TRUE(program.RunGuiUntil([&] { return !program.Radio().WrittenRanges().empty(); }, kLimitMs));
    ASSERT_TRUE(program.Controller().CloneMan().IsBusy());

    testing::internal::CaptureStderr();
    std::raise(SIGTERM);
    const bool ended = program.RunGuiUntil([&] { return !program.Form().isVisible(); }, 1000);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "the window stays";

    EXPECT_FALSE(program.Controller().CloneMan().IsBusy());
    EXPECT_FALSE(program.Controller().IsCloneChainRunning());
    EXPECT_THAT(said, HasSubstr(Message("GI_Mess_CloneWrite_Incomplete")));
    EXPECT_NE(program.Controller().Ending().ExitStatus(), 0);
    ASSERT_EQ(program.prompter.boxes.size(), 1u) << "nothing asked after the write's own question";
    EXPECT_EQ(program.prompter.boxes[0].text, Message("GI_Mess_Confirm_CloneWrite"));
    const std::vector<CloneRange> written = program.Radio().WrittenRanges();
    ASSERT_FALSE(written.empty());
    EXPECT_LT(written.back().last, kCloneBaseEnd) << "the write was cut off, not finished";
}

class ProtectedRadioWindowTest : public CloneWindowTest {
public:
    static SimRadioConfig Protected()
    {
        SimRadioConfig config;
        config.isProtected = true;
        config.password = "abc";
        return config;
    }

protected:
    ProtectedRadioWindowTest() : CloneWindowTest(Protected()) {}
};

TEST_P(ProtectedRadioWindowTest, TheReadAsksForThePasswordAgainUntilTheRadioTakesIt)
{
    ChoosePort();
    program.prompter.entryAnswers = {std::string("wrong"), std::string("abc")};
    Run("CL_Menu_Clone_Read");
    ASSERT_EQ(program.prompter.entries.size(), 2u);
    EXPECT_TRUE(program.prompter.boxes.empty());
    const std::string refused = Message("GI_AppInd_Opt_ClonePwd_Refused");
    EXPECT_THAT(program.prompter.entries[0].notice, testing::Not(HasSubstr(refused))) << "nothing was refused yet";
    EXPECT_THAT(program.prompter.entries[1].notice, testing::StartsWith(refused + "\n"))
        << "the dialog that comes back says why";
    EXPECT_THAT(program.prompter.entries[1].notice, HasSubstr(Message("GI_AppInd_Opt_ClonePwd_Notice")));
    EXPECT_TRUE(DocumentIsTheRadios());
    ExpectNoViolations();
}

// The same radio answered through the program's own password dialog: the masked edit takes
// the typed password and OK sends it, while the read's chain waits for the answer.
class RealPasswordDialogTest : public CloneWindowTest {
protected:
    RealPasswordDialogTest() : CloneWindowTest(ProtectedRadioWindowTest::Protected(), RadioProgramHarness::Dialogs::Real)
    {
    }
};

// Its notice as the dialog shows it: the first label's text.
std::string NoticeShown(const platform::QtEntryDialog& dialog)
{
    const auto* label = dialog.findChild<QLabel*>();
    return label ? label->text().toStdString() : std::string();
}

TEST_P(RealPasswordDialogTest, ThePasswordTypedIntoTheDialogUnlocksTheRadio)
{
    // In German: the refusal is told in the language chosen.
    program.ShowLanguage(1);
    ChoosePort();
    const std::string refused = Message("GI_AppInd_Opt_ClonePwd_Refused");
    std::vector<std::string> typed;
    std::vector<std::string> notices;
    const std::vector<QString> passwords = {QStringLiteral("wrong"), QStringLiteral("abc")};
    sawProgress = false;
    program.ChooseFromMenu("CL_Menu_Clone_Read");
    ASSERT_TRUE(program.RunUntilCloneRests(kLimitMs, [&] {
        auto* dialog = qobject_cast<platform::QtEntryDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || typed.size() >= passwords.size())
            return;
        EXPECT_EQ(dialog->Edit().echoMode(), QLineEdit::Password);
        notices.push_back(NoticeShown(*dialog));
        if (const char* shots = std::getenv("R5520_SCREENSHOT_DIR"))
            dialog->grab().save(QString::fromUtf8(shots) + QStringLiteral("/password_%1.png").arg(notices.size()));
        dialog->Edit().clear();
        QTest::keyClicks(&dialog->Edit(), passwords[typed.size()]);
        typed.push_back(dialog->Edit().text().toStdString());
        QTest::keyClick(&dialog->Edit(), Qt::Key_Return);
    }));
    EXPECT_EQ(typed, (std::vector<std::string>{"wrong", "abc"})) << "asked again after the refusal";
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_THAT(notices[0], testing::Not(HasSubstr(refused)));
    EXPECT_THAT(notices[1], testing::StartsWith(refused + "\n"));
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectNoViolations();
}

// One read replaces the document one way: the new tree is checked once and fitted (pruned)
// once, never the tree it replaces, and the sheet open before closes once; also when the
// radio's image is of another model type, which changes the model on the way.
TEST(ReadPathWindowTest, OneReadPrunesChecksAndClosesOnce)
{
    for (const int modelType : {0, 1}) {
        SCOPED_TRACE(modelType);
        SimRadioConfig config;
        config.subCode = static_cast<int>(VariantCodeForModelType(modelType));
        cmcEeprom memory = RadioMemory();
        memory.SetByte(kModelTypeAddress, static_cast<uint8_t>(modelType));
        RadioProgramHarness program(Transport::Pty, config, memory);
        program.ChooseFromMenu(QStringLiteral("CL_Menu_Port_Com[%1]").arg(RadioProgramHarness::kComPort));
        program.OpenNode(kCommentSheet);
        const QPointer<QWidget> before = &program.ShownSheet();
        testing_support::BusLog log(EvManService::Current());
        program.ChooseFromMenu("CL_Menu_Clone_Read");
        ASSERT_TRUE(program.RunUntilCloneRests(kLimitMs));
        ASSERT_TRUE(std::ranges::equal(program.Controller().CurrentImage().Bytes(), program.Radio().Memory()));
        EXPECT_EQ(program.Controller().Model().ModelType(), modelType);
        const auto prunes = std::ranges::count_if(log.entries, [](const testing_support::BusLog::Entry& e) {
            return e.id == EV_RefreshBankSheet && e.mode == cmcEvMode::Sent;
        });
        EXPECT_EQ(prunes, 1);
        EXPECT_EQ(log.Count(EV_RefreshTreeBanks), 1) << "the warning check runs once";
        EXPECT_EQ(before, nullptr) << "the sheet open before the read is gone";
        EXPECT_NE(program.OpenSheet(), nullptr) << "and the new tree's sheet is open";
    }
}

INSTANTIATE_TEST_SUITE_P(Both, CloneWindowTest, testing::Values(Transport::Pty, Transport::Tcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Both, ProtectedRadioWindowTest, testing::Values(Transport::Pty, Transport::Tcp),
                         TransportName);
// The line does not matter to the dialog; the serial port is chosen without one.
INSTANTIATE_TEST_SUITE_P(Serial, RealPasswordDialogTest, testing::Values(Transport::Pty), TransportName);

// ---- the reboot wait ----

class RebootWaitDialogTest : public testing::Test {
protected:
    RebootWaitDialog* Open(int seconds)
    {
        owner.resize(600, 400);
        owner.show();
        MainView::RebootWait wait{"Waiting", "Going on in %d seconds.", "Continue now", seconds};
        auto* dialog = new RebootWaitDialog(&owner, wait, [this] { ++done; });
        dialog->open();
        return dialog;
    }
    void Advance(uint32_t ms)
    {
        scheduler.AdvanceBy(ms);
        QCoreApplication::processEvents();
    }

    testing_support::ManualScheduler scheduler;
    QWidget owner;
    int done = 0;
};

// The whole time shows at once; each second counts down; at 0 the wait ends by itself, once.
TEST_F(RebootWaitDialogTest, CountsDownInVirtualTimeAndEndsAtZero)
{
    QPointer<RebootWaitDialog> dialog = Open(3);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->Message()->text(), "Going on in 3 seconds.");
    EXPECT_EQ(dialog->windowTitle(), "Waiting");
    dialog->grab().save(QString::fromStdString(testing::TempDir() + "reboot_wait.png"));
    Advance(999);
    EXPECT_EQ(dialog->Message()->text(), "Going on in 3 seconds.");
    Advance(1);
    EXPECT_EQ(dialog->Message()->text(), "Going on in 2 seconds.");
    EXPECT_EQ(done, 0);
    Advance(2000);
    EXPECT_EQ(done, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "it deletes itself once closed";
    Advance(5000);
    EXPECT_EQ(done, 1);
}

TEST_F(RebootWaitDialogTest, TheButtonEndsTheWaitAtOnceAndOnlyOnce)
{
    QPointer<RebootWaitDialog> dialog = Open(20);
    Advance(1000);
    QTest::mouseClick(dialog->Button(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    Advance(30000);
    EXPECT_EQ(done, 1);
}

} // namespace
