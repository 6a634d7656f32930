// The controller's clone commands against the simulated radio, over a pseudo-terminal and
// over TCP on 127.0.0.1, in virtual time: every chain from the command to its last box,
// what reaches the radio, what becomes of the document, and that the chain always comes
// to rest.
#include "app/CloneErrorBox.h"
#include "clone/CloneErrorText.h"
#include "foundation/EventIds.h"
#include "image/RadioInfo.h"
#include "tests/app/MainFixture.h"
#include "tests/support/BlankImage.h"
#include "tests/support/CloneHarness.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using testing::HasSubstr;
using Transport = SimRadio::Transport;
using Answer = platform::Prompter::Answer;
using Icon = platform::Prompter::Icon;
using On = SimRadioFault::On;
using Do = SimRadioFault::Do;

constexpr int kComPort = 3;
constexpr uint32_t kLimitMs = 200000; // a whole write over TCP paces its frames: about 65 s
constexpr const char* kRadioComment = "FROM THE RADIO";

// The radio's memory: a real image of `modelType` (a pattern fails the image check) with a
// comment of its own, so a read is seen to replace the document.
cmcEeprom RadioImage(int modelType = 0)
{
    cmcEeprom image = MakeBlankImage(modelType);
    std::vector<uint8_t> comment(16, 0xFF);
    std::copy_n(kRadioComment, std::strlen(kRadioComment), comment.begin());
    image.WriteBlock(0x702, comment.data(), 16);
    return image;
}

// Counts the bus's events by number.
class EventCounter {
public:
    explicit EventCounter(cmcEvMan& bus) : bus_(bus) { bus_.AddListener<&EventCounter::OnEvent>(this); }
    ~EventCounter() { bus_.RemoveListener<&EventCounter::OnEvent>(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int Count(int32_t id) const { return static_cast<int>(std::ranges::count(ids_, id)); }

private:
    void OnEvent(const cmcEvent& event) { ids_.push_back(event.Id); }
    cmcEvMan& bus_;
    std::vector<int32_t> ids_;
};

// The controller with its recording window, a radio on the test's transport and the
// settings pointing at it.
class CloneCommandsFixture : public MainFixture {
public:
    indMain& Controller() { return main; }

protected:
    void StartOn(Transport transport, SimRadioConfig config = {}, const cmcEeprom& memory = RadioImage())
    {
        radio_.reset();
        ports_.reset();
        config.memorySize = memory.Size();
        radio_ = std::make_unique<SimRadio>(transport, config);
        ASSERT_TRUE(radio_->IsReady());
        std::ranges::copy(memory.Bytes(), radio_->Memory().begin());
        if (transport == Transport::Pty) {
            ports_.emplace(std::map<int, std::string>{{kComPort, radio_->DevicePath()}});
            settings->ComPort = kComPort;
            settings->UseNetwork = 0;
        } else {
            settings->NetAddress = "127.0.0.1";
            settings->NetPort = radio_->Port();
            settings->UseNetwork = 1;
        }
        if (!view.tree)
            BuildWindow();
    }

    SimRadio& Radio() { return *radio_; }

    // Runs until the chain has come to rest and the manager is idle (the scripted
    // answers come in between).
    void RunChain(uint32_t limitMs = kLimitMs)
    {
        const bool rested = RunRadioUntil(
            scheduler, [&] { return !main.IsCloneChainRunning() && !main.CloneMan().IsBusy(); }, limitMs);
        ASSERT_TRUE(rested) << "the chain did not come to rest";
        Settle(); // posted events
        EXPECT_EQ(main.AdjustConnectionState(), AdjustState::None);
        EXPECT_FALSE(main.IsLocked());
        EXPECT_FALSE(view.locked);
    }

    std::string Device() const
    {
        return radio_->GetTransport() == Transport::Pty ? "COM3 (" + radio_->DevicePath() + ")"
                                                        : "127.0.0.1:" + std::to_string(radio_->Port());
    }
    std::string ErrorText(int code, CloneCause cause = CloneCause::None)
    {
        return *FormatCloneError(code, {Device(), radio_->GetTransport() != Transport::Pty}, texts, cause);
    }
    std::string Message(const char* key) { return GetGtexMessage(texts, key); }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> shown;
        for (const auto& box : prompter.boxes)
            shown.push_back(box.text);
        return shown;
    }
    size_t RequestsOf(uint8_t command) const
    {
        return static_cast<size_t>(std::ranges::count_if(
            radio_->Log().Requests(), [&](const SimRadioLog::Request& r) { return r.command == command; }));
    }
    bool DocumentIsTheRadios()
    {
        return std::ranges::equal(main.CurrentImage().Bytes(), radio_->Memory());
    }
    // An open document of our own, saved, so a failed read is seen to keep it whole.
    std::string OpenOwnDocument()
    {
        const std::string path = WriteDocument("own.qcf", TemplateWithComment("OWN DOCUMENT"));
        EXPECT_EQ(main.LoadFile(path, false), 0);
        return path;
    }
    void ExpectNoViolations() const { EXPECT_TRUE(radio_->Violations().empty()) << radio_->Log().Describe(); }

    ScopedPosixDevices devices_;
    std::optional<ScopedPortMap> ports_;
    std::unique_ptr<SimRadio> radio_;
};

class CloneCommandsTest : public CloneCommandsFixture, public testing::WithParamInterface<Transport> {
protected:
    void Start(SimRadioConfig config = {}, const cmcEeprom& memory = RadioImage())
    {
        StartOn(GetParam(), std::move(config), memory);
    }
    bool Serial() const { return GetParam() == Transport::Pty; }
};

// ---- read ----

struct ReadRow {
    std::string name;
    std::function<void(SimRadioConfig&)> configure;
    std::vector<SimRadioFault> faults;
    int code; // -1: the stun notice
    bool patternMemory = false;
    CloneCause cause = CloneCause::None;
};

const ReadRow kReadRows[] = {
    {"map revision 1", [](SimRadioConfig& c) { c.mapRevision = 1; }, {}, CDERR_InfoBlock},
    {"sub code 3", [](SimRadioConfig& c) { c.subCode = 3; }, {}, CDERR_Identify},
    {"short information block", [](SimRadioConfig& c) { c.infoOverride = std::vector<uint8_t>(53, 0x20); }, {},
     CDERR_Identify},
    {"another model", [](SimRadioConfig& c) {
         c.model = 0x3600;
         c.answerForeignIdentify = true;
     }, {}, CDERR_Identify},
    {"stunned", [](SimRadioConfig& c) { c.isStunned = true; }, {}, -1},
    {"a data frame left out", [](SimRadioConfig&) {}, {{.on = On::DataOut, .nth = 40, .action = Do::Skip}},
     CDERR_Missing},
    {"memory of another kind", [](SimRadioConfig&) {}, {}, CDERR_ImageCheck, true},
    {"a stream that never ends", [](SimRadioConfig&) {}, {{.on = On::EndOut, .action = Do::Endless}}, CDERR_OutOfRange,
     false, CloneCause::Overrun},
};

class CloneReadFailureTest : public CloneCommandsFixture,
                             public testing::WithParamInterface<RowRun<ReadRow>> {};

// A read that fails anywhere shows one box and leaves the open document as it was.
TEST_P(CloneReadFailureTest, ShowsOneBoxAndKeepsTheDocument)
{
    const ReadRow& row = *GetParam().row;
    SimRadioConfig config;
    row.configure(config);
    StartOn(GetParam().transport, config);
    if (row.patternMemory)
        Radio().FillPattern();
    for (const SimRadioFault& fault : row.faults)
        Radio().AddFault(fault);
    const std::string path = OpenOwnDocument();
    cmcEeprom before;
    before.Assign(main.CurrentImage());

    main.CloneRead();
    RunChain();

    const std::string expected = row.code < 0 ? Message("GI_Mess_Confirm_Stun") : ErrorText(row.code, row.cause);
    EXPECT_THAT(BoxTexts(), testing::ElementsAre(expected));
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_FALSE(main.Document().RefreshModified());
    if (row.code < 0) {
        EXPECT_EQ(RequestsOf(0xE2), 0u) << "a stunned radio is not read";
    }
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneReadFailureTest, testing::ValuesIn(RowRuns<ReadRow>(kReadRows)),
                         RowRunName<ReadRow>);

TEST_P(CloneCommandsTest, AReadReplacesTheDocumentWithTheRadiosMemoryUntitledAndModified)
{
    Start();
    OpenOwnDocument();
    const int treesBefore = view.treeBuilds;
    main.CloneRead();
    RunChain();
    EXPECT_TRUE(prompter.boxes.empty()) << BoxTexts().front();
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_TRUE(main.Document().IsUntitled());
    EXPECT_TRUE(main.Document().RefreshModified());
    EXPECT_EQ(view.caption, "Untitled[*] - " + AppTitle());
    EXPECT_TRUE(view.modified);
    EXPECT_GT(view.treeBuilds, treesBefore) << "the tree is built again";
    EXPECT_EQ(view.rootSuffix, texts.GetLine("GI_AppInd_ModelTree", 0));
    ExpectNoViolations();
}

// The read replaces the document in one step, as New and Open do: the sheet of the new
// tree is open before the chain comes to rest, and no other sheet follows.
TEST_P(CloneCommandsTest, AReadOpensTheSheetOfTheNewTreeOnceBeforeTheChainRests)
{
    Start();
    Settle();
    ASSERT_NE(view.shown, nullptr);
    const std::string reference = view.shown->GetSheetRef();
    const int shownBefore = view.sheetsShown;
    std::vector<bool> chainRunning;
    view.onShowSheet = [&] { chainRunning.push_back(main.IsCloneChainRunning()); };
    main.CloneRead();
    RunChain();
    Settle(1000);
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_EQ(chainRunning, std::vector<bool>{true});
    EXPECT_EQ(view.sheetsShown, shownBefore + 1);
    ASSERT_NE(view.shown, nullptr);
    EXPECT_EQ(view.shown->GetSheetRef(), reference);
    ExpectNoViolations();
}

// The controller holds the window's lock for as long as the manager runs a request, with
// no window of its own to pass it on.
TEST_P(CloneCommandsTest, TheWindowIsLockedWhileEveryRequestRuns)
{
    Start();
    main.CloneRead();
    ASSERT_TRUE(main.CloneMan().IsBusy());
    bool unlockedWhileBusy = false;
    ASSERT_TRUE(RunRadioUntil(
        scheduler,
        [&] {
            unlockedWhileBusy = unlockedWhileBusy || (main.CloneMan().IsBusy() && !(view.locked && main.IsLocked()));
            return !main.IsCloneChainRunning() && !main.CloneMan().IsBusy();
        },
        kLimitMs));
    EXPECT_FALSE(unlockedWhileBusy);
    RunChain();
    EXPECT_TRUE(DocumentIsTheRadios());
}

// A radio of another model type takes the program with it: the setting, the tree's root.
TEST_P(CloneCommandsTest, AReadOfAnotherModelTypeChangesTheModelType)
{
    Start({}, RadioImage(1));
    main.CloneRead();
    RunChain();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(settings->ModelType, 1);
    EXPECT_EQ(view.rootSuffix, texts.GetLine("GI_AppInd_ModelTree", 1));
    EXPECT_TRUE(DocumentIsTheRadios());
    ExpectNoViolations();
}

// Unsaved edits are offered a save first; Cancel reads nothing.
TEST_P(CloneCommandsTest, AReadAsksAboutUnsavedEditsFirstAndCancelSendsNothing)
{
    Start();
    Edit("MY EDIT");
    prompter.answers = {Answer::Cancel};
    main.CloneRead();
    RunChain();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_THAT(prompter.boxes[0].text, HasSubstr("Untitled"));
    EXPECT_TRUE(Radio().Log().Requests().empty());
    EXPECT_TRUE(main.Document().RefreshModified());
}

// ---- the clone password ----

TEST_P(CloneCommandsTest, AProtectedRadioAsksThePasswordAgainUntilItIsRightAndKeepsIt)
{
    SimRadioConfig config;
    config.isProtected = true;
    config.password = "abc";
    Start(config);
    prompter.entryAnswers = {std::string("wrong"), std::string("abc")};
    main.CloneRead();
    RunChain();
    EXPECT_EQ(prompter.entries.size(), 2u);
    EXPECT_TRUE(prompter.boxes.empty()) << "a refused password shows no box, its dialog comes back";
    EXPECT_TRUE(prompter.entries[0].masked);
    EXPECT_TRUE(DocumentIsTheRadios());

    // The password is kept for the run: the next read asks nothing.
    Radio().Reset();
    prompter.answers = {Answer::No}; // the document read is unsaved
    main.CloneRead();
    RunChain();
    EXPECT_EQ(prompter.entries.size(), 2u);
    EXPECT_EQ(RequestsOf(0xE2), 2u);
    ExpectNoViolations();
}

TEST_P(CloneCommandsTest, CancellingThePasswordEndsTheReadWithNothingMoreSent)
{
    SimRadioConfig config;
    config.isProtected = true;
    config.password = "abc";
    Start(config);
    prompter.entryAnswers = {std::string("wrong"), std::nullopt};
    cmcEeprom before;
    before.Assign(main.CurrentImage());
    main.CloneRead();
    RunChain();
    EXPECT_EQ(prompter.entries.size(), 2u);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(RequestsOf(0xE2), 0u);
    EXPECT_FALSE(main.CurrentImage().NotEquals(before));
    ExpectNoViolations();
}

// ---- write ----

struct WriteRow {
    std::string name;
    std::function<void(CloneCommandsFixture&, SimRadioConfig&)> prepare;
    std::deque<Answer> answers;
    // The texts of the boxes expected, in order, by key; "success" and "19" stand for the
    // success box and the variant error box.
    std::vector<std::string> boxes;
    bool written;
    // The questions do not depend on the line; a whole write over TCP takes a minute of
    // virtual time, so only the plain write runs on both.
    std::optional<Transport> only = Transport::Pty;
};

const WriteRow kWriteRows[] = {
    {"confirmed", {}, {Answer::Ok}, {"GI_Mess_Confirm_CloneWrite", "success"}, true, std::nullopt},
    {"cancelled", {}, {Answer::Cancel}, {"GI_Mess_Confirm_CloneWrite"}, false},
    {"administrator password in the data",
     [](CloneCommandsFixture& t, SimRadioConfig&) { t.Controller().CurrentImage().SetByte(0x0762, 0x31); },
     {Answer::Ok, Answer::Ok},
     {"GI_Mess_Confirm_CloneWriteClonePass", "GI_Mess_Confirm_CloneWrite", "success"}, true},
    {"administrator password question cancelled",
     [](CloneCommandsFixture& t, SimRadioConfig&) { t.Controller().CurrentImage().SetByte(0x0762, 0x31); },
     {Answer::Cancel}, {"GI_Mess_Confirm_CloneWriteClonePass"}, false},
    {"radio of another variant", [](CloneCommandsFixture&, SimRadioConfig& c) { c.subCode = 2; }, {}, {"19"},
     false},
    {"radio of another variant in expert mode",
     [](CloneCommandsFixture& t, SimRadioConfig& c) {
         c.subCode = 2;
         t.Controller().EnterExpertMode();
     },
     {Answer::Ok}, {"GI_Mess_Confirm_CloneWrite", "success"}, true},
    {"maker mode",
     [](CloneCommandsFixture& t, SimRadioConfig&) { t.Controller().SetMakerMode(true); },
     {Answer::Ok, Answer::Ok}, {"GI_Mess_Maker_Caution", "GI_Mess_Confirm_CloneWrite", "success"}, true},
};

class CloneWriteTest : public CloneCommandsFixture, public testing::WithParamInterface<RowRun<WriteRow>> {};

TEST_P(CloneWriteTest, AsksWritesAndReportsAsTheCaseWants)
{
    const WriteRow& row = *GetParam().row;
    SimRadioConfig config;
    BuildWindow();
    if (row.prepare)
        row.prepare(*this, config);
    StartOn(GetParam().transport, config);
    prompter.answers = row.answers;
    cmcEeprom prepared;
    prepared.Assign(main.CurrentImage());
    main.PrepareSettings(prepared, 1);

    main.CloneWrite();
    RunChain();

    std::vector<std::string> expected;
    for (const std::string& key : row.boxes)
        expected.push_back(key == "success" ? Message("GI_Mess_CloneWrite_Succeeded")
                           : key == "19"    ? ErrorText(CDERR_Variant)
                                            : Message(key.c_str()));
    EXPECT_EQ(BoxTexts(), expected);
    if (!prompter.boxes.empty() && row.boxes.back() == "success") {
        EXPECT_EQ(prompter.boxes.back().icon, Icon::Information);
    }
    if (!row.written) {
        EXPECT_EQ(RequestsOf(0xE0), 1u);
        EXPECT_EQ(Radio().Log().Requests().size(), 1u) << "nothing after the first identify";
        ExpectNoViolations();
        return;
    }
    const std::vector<CloneRange> ranges = MakeCloneRanges(main.MakerMode() ? 1 : 0);
    const std::vector<CloneRange> written = Radio().WrittenRanges();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, ranges[0].first);
    EXPECT_EQ(written[0].last, ranges[0].last);
    for (int a = 0; a < static_cast<int>(Radio().Memory().size()); ++a) {
        const bool inRange = a >= ranges[0].first && a <= ranges[0].last;
        ASSERT_EQ(Radio().Memory()[a], inRange ? prepared.GetByte(a) : Radio().MemoryBeforeWrite()[a]) << a;
    }
    EXPECT_EQ(Radio().Memory()[0xCA3B], 0xFF);
    EXPECT_EQ(Radio().Memory()[0xCA3C], 0xFF);
    EXPECT_EQ(RequestsOf(0xE0), 2u) << "identified again after the questions";
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneWriteTest, testing::ValuesIn(RowRuns<WriteRow>(kWriteRows)),
                         RowRunName<WriteRow>);

// The clock's steps are the same on TCP, where a whole write takes a minute of virtual time.
using CloneSerialTest = CloneCommandsTest;

// With the clock option the radio's clock is set before the data goes, once.
TEST_P(CloneSerialTest, TheClockOptionSetsTheClockBeforeTheWrite)
{
    Start();
    settings->SynchTime = 1;
    prompter.answers = {Answer::Ok};
    main.CloneWrite();
    RunChain();
    EXPECT_EQ(BoxTexts().back(), Message("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_FALSE(Radio().LastClock().empty());
    const auto& requests = Radio().Log().Requests();
    const auto clock = std::ranges::find_if(requests, [](const auto& r) { return r.command == 0xE8 && r.code == 0x82; });
    const auto write = std::ranges::find_if(requests, [](const auto& r) { return r.command == 0xE3; });
    ASSERT_NE(clock, requests.end());
    ASSERT_NE(write, requests.end());
    EXPECT_LT(clock, write);
    EXPECT_EQ(std::ranges::count_if(requests, [](const auto& r) { return r.command == 0xE8; }), 1);
    ExpectNoViolations();
}

TEST_P(CloneCommandsTest, AClockTheRadioDoesNotTakeEndsTheWriteBeforeAnyData)
{
    Start();
    Radio().AddFault({.on = On::Command, .code = 0x82, .action = Do::Silent});
    settings->SynchTime = 1;
    prompter.answers = {Answer::Ok};
    main.CloneWrite();
    RunChain();
    EXPECT_EQ(BoxTexts().back(), ErrorText(CDERR_Timeout));
    // The silent radio's box names the line that was tried: the COM port and its device,
    // or the address and TCP port.
    EXPECT_THAT(BoxTexts().back(), testing::HasSubstr("Connection tried: " + Device()));
    EXPECT_EQ(RequestsOf(0xE3), 0u);
    ExpectNoViolations();
}

// ---- failed writes ----

struct FailedWriteRow {
    std::string name;
    SimRadioFault fault;
    std::optional<Transport> only;
    CloneCause cause = CloneCause::None; // the box names it first
};

const FailedWriteRow kFailedWriteRows[] = {
    {"radio falls silent", {.on = On::DataIn, .nth = 20, .action = Do::Dead}, {}},
    {"block refused", {.on = On::Ack, .nth = 2, .action = Do::Refuse}, {}},
    {"write end refused", {.on = On::Request, .code = 0xE5, .action = Do::Status, .bytes = {0x01}}, Transport::Pty},
    {"line hangs up", {.on = On::DataIn, .nth = 20, .action = Do::HangUp}, Transport::Pty, CloneCause::LineLost},
    {"connection closed", {.on = On::DataIn, .nth = 20, .action = Do::Close}, Transport::Tcp, CloneCause::PeerClosed},
};

class CloneFailedWriteTest : public CloneCommandsFixture,
                             public testing::WithParamInterface<RowRun<FailedWriteRow>> {};

// Once data went out, a failure of any kind says the radio may be incomplete; there is
// never a success box.
TEST_P(CloneFailedWriteTest, SaysTheRadioMayBeIncompleteAndNeverSucceeded)
{
    StartOn(GetParam().transport);
    Radio().AddFault(GetParam().row->fault);
    prompter.answers = {Answer::Ok};
    main.CloneWrite();
    RunChain();
    const std::vector<std::string> shown = BoxTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], Message("GI_Mess_Confirm_CloneWrite"));
    EXPECT_THAT(shown[1], HasSubstr(Message("GI_Mess_CloneWrite_Incomplete")));
    const CloneCause cause = GetParam().row->cause;
    EXPECT_THAT(shown[1], testing::StartsWith(cause == CloneCause::None
                                                  ? std::string()
                                                  : texts.GetLine("GI_Mess_CloneErr_Cause", static_cast<int>(cause) - 1)));
    EXPECT_EQ(prompter.boxes[1].icon, Icon::Stop);
    EXPECT_FALSE(main.IsCloneChainRunning());
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneFailedWriteTest, testing::ValuesIn(RowRuns<FailedWriteRow>(kFailedWriteRows)),
                         RowRunName<FailedWriteRow>);

// ---- information and initialise ----

TEST_P(CloneCommandsTest, InformationKeepsTheRadiosBlockAndShowsItsSheet)
{
    Start();
    main.CloneInfo();
    RunChain();
    EXPECT_TRUE(prompter.boxes.empty());
    ASSERT_EQ(view.informations.size(), 1u);
    EXPECT_EQ(view.informations[0].caption, AppTitle());
    EXPECT_EQ(view.informations[0].sheetKey, "GI_Sheet_CloneInfo");
    const auto fields = radio_info::Decode(main.RadioInformation());
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->revision, Radio().Config().revision);
    EXPECT_THAT(fields->comment, testing::StartsWith("SIM RADIO"));
    EXPECT_EQ(fields->serial, Radio().Config().serial);
    EXPECT_EQ(main.SerialNumberField(), Radio().Config().serial);
    ExpectNoViolations();
}

TEST_P(CloneCommandsTest, InformationOfAStunnedRadioShowsTheNoticeAndNoSheet)
{
    SimRadioConfig config;
    config.isStunned = true;
    Start(config);
    main.CloneInfo();
    RunChain();
    EXPECT_THAT(BoxTexts(), testing::ElementsAre(Message("GI_Mess_Confirm_Stun")));
    EXPECT_TRUE(view.informations.empty());
    ExpectNoViolations();
}

TEST_P(CloneCommandsTest, InitialiseAsksFirstAndReportsNoSuccess)
{
    Start();
    prompter.answers = {Answer::Cancel};
    main.InitRadio();
    RunChain();
    EXPECT_EQ(Radio().InitialiseCount(), 0);
    prompter.answers = {Answer::Ok};
    main.InitRadio();
    RunChain();
    EXPECT_EQ(Radio().InitialiseCount(), 1);
    EXPECT_THAT(BoxTexts(), testing::ElementsAre(Message("GI_Mess_Confirm_Init"), Message("GI_Mess_Confirm_Init")));
    ExpectNoViolations();
}

// ---- the service read ----

class AdjustReadTest : public CloneCommandsTest {
protected:
    void Start(SimRadioConfig config = {})
    {
        config.checkEchoConsumed = false; // the adjustment line never reads the echo
        CloneCommandsTest::Start(std::move(config));
    }
    // Runs the service read, recording the states the chain passes through; the reboot
    // wait, when shown, is let run out.
    std::vector<AdjustState> RunAdjustRead()
    {
        std::vector<AdjustState> states = {main.AdjustConnectionState()};
        const auto record = [&] {
            if (states.back() != main.AdjustConnectionState())
                states.push_back(main.AdjustConnectionState());
            if (!view.rebootWaits.empty() && view.rebootWaits.back().done)
                std::exchange(view.rebootWaits.back().done, nullptr)();
            return !main.IsCloneChainRunning() && !main.CloneMan().IsBusy();
        };
        main.AdjustRead();
        EXPECT_TRUE(RunRadioUntil(scheduler, record, kLimitMs));
        RunChain();
        return states;
    }
    bool EndOfServiceSent() const
    {
        return std::ranges::any_of(radio_->AdjustItems(),
                                   [](const auto& item) { return item.code == 0x02 && item.value == 0x01; });
    }
};

TEST_P(AdjustReadTest, ReadsTheRadioThenEndsTheServiceReadAndShowsTheAdjustmentNodes)
{
    Start();
    prompter.answers = {Answer::Ok};
    const std::vector<AdjustState> states = RunAdjustRead();
    EXPECT_EQ(states, (std::vector<AdjustState>{AdjustState::None, AdjustState::Stage1, AdjustState::Stage2,
                                                AdjustState::None}));
    EXPECT_THAT(BoxTexts(), testing::ElementsAre(Message("GI_Mess_Adjust_Caution")));
    EXPECT_EQ(prompter.boxes[0].icon, Icon::Exclamation);
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_TRUE(main.Document().AdjustDataFlag());
    EXPECT_TRUE(EndOfServiceSent());
    // Over TCP the radio restarts after the first stage: the second waits for it.
    if (Serial()) {
        EXPECT_TRUE(view.rebootWaits.empty());
    } else {
        ASSERT_EQ(view.rebootWaits.size(), 1u);
        EXPECT_EQ(view.rebootWaits[0].wait.seconds, 20);
        EXPECT_EQ(view.rebootWaits[0].wait.messageFormat, texts.GetLine("GI_Mess_AdjRead_RebootWait_Message", 0));
    }
    ExpectNoViolations();
}

// The wait is for the radio's network side, which restarts after the first stage.
using AdjustReadNetworkTest = AdjustReadTest;

// The stage 2 goes only after the wait: nothing of it while the wait shows.
TEST_P(AdjustReadNetworkTest, TheSecondStageWaitsForTheRebootWait)
{
    Start();
    prompter.answers = {Answer::Ok};
    main.AdjustRead();
    ASSERT_TRUE(RunRadioUntil(scheduler, [&] { return !view.rebootWaits.empty(); }, kLimitMs));
    (void)RunRadioUntil(scheduler, [] { return false; }, 500);
    EXPECT_FALSE(EndOfServiceSent());
    EXPECT_EQ(main.AdjustConnectionState(), AdjustState::Stage1);
    view.rebootWaits[0].done();
    RunChain();
    EXPECT_TRUE(EndOfServiceSent());
    ExpectNoViolations();
}

// A service read that stops early leaves no state behind: the next plain read is only a read.
TEST_P(AdjustReadTest, ACancelledPasswordLeavesNoStateForTheNextRead)
{
    SimRadioConfig config;
    config.isProtected = true;
    config.password = "abc";
    Start(config);
    prompter.answers = {Answer::Ok};
    prompter.entryAnswers = {std::nullopt};
    RunAdjustRead();
    EXPECT_EQ(RequestsOf(0xE2), 0u);
    prompter.entryAnswers = {std::string("abc")};
    main.CloneRead();
    RunChain();
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_FALSE(EndOfServiceSent());
    EXPECT_FALSE(main.Document().AdjustDataFlag());
    ExpectNoViolations();
}

TEST_P(AdjustReadTest, UnsavedEditsAreAskedAboutBeforeAnything)
{
    Start();
    Edit("MY EDIT");
    prompter.answers = {Answer::Cancel};
    RunAdjustRead();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_THAT(prompter.boxes[0].text, HasSubstr("Untitled"));
    EXPECT_TRUE(Radio().Log().Requests().empty());
    EXPECT_TRUE(main.Document().RefreshModified());
}

// Adjustment values once read stay through a plain read: only New, a file or another
// model forgets them.
TEST_P(AdjustReadTest, APlainReadKeepsTheAdjustmentDataAndNewForgetsThem)
{
    Start();
    prompter.answers = {Answer::Ok};
    RunAdjustRead();
    ASSERT_TRUE(main.Document().AdjustDataFlag());
    prompter.answers = {Answer::No}; // the read left the document modified
    main.CloneRead();
    RunChain();
    EXPECT_TRUE(DocumentIsTheRadios());
    EXPECT_TRUE(main.Document().AdjustDataFlag());
    prompter.answers = {Answer::No};
    main.FileNew();
    EXPECT_FALSE(main.Document().AdjustDataFlag());
    ExpectNoViolations();
}

// The radio leaves its service state in the second stage: the status readings taken before
// no longer hold and show as not read.
TEST_P(AdjustReadTest, TheSecondStageForgetsTheStatusReadings)
{
    Start();
    main.StartStatusRead();
    RunChain();
    ASSERT_TRUE(main.AdValue(0).has_value());
    prompter.answers = {Answer::Ok};
    RunAdjustRead();
    ASSERT_TRUE(EndOfServiceSent());
    for (int item = 0; item < indMain::kAdItems; ++item)
        EXPECT_FALSE(main.AdValue(item).has_value()) << item;
    ExpectNoViolations();
}

// ---- the A/D status read ----

TEST_P(AdjustReadTest, TheStatusReadAsksSeventeenItemsAndKeepsTheirValues)
{
    Start();
    EventCounter events(bus);
    for (int item = 0; item < indMain::kAdItems; ++item)
        EXPECT_FALSE(main.AdValue(item).has_value());
    main.StartStatusRead();
    RunChain();
    std::vector<std::pair<int, int>> asked;
    for (const auto& item : Radio().AdjustItems())
        if (item.code == indMain::kStatusItemCode)
            asked.push_back({item.code, item.value});
    ASSERT_EQ(asked.size(), 17u);
    for (int item = 0; item < indMain::kAdItems; ++item) {
        EXPECT_EQ(asked[item].second, item);
        EXPECT_EQ(main.AdValue(item), Radio().Config().AdValue(static_cast<uint8_t>(item))) << item;
    }
    EXPECT_FALSE(main.AdValue(indMain::kAdItems).has_value());
    EXPECT_EQ(events.Count(EV_RefreshAdjustWindow), 0) << "no A/D window is open";
    EXPECT_EQ(events.Count(EV_RefreshAllCells), 1);

    settings->AdWindowActive = 1;
    main.StartStatusRead();
    RunChain();
    EXPECT_EQ(events.Count(EV_RefreshAdjustWindow), 1);
    EXPECT_TRUE(prompter.boxes.empty());
    ExpectNoViolations();
}

// An item the radio leaves unanswered shows as not read, the ones before it keep their values.
TEST_P(AdjustReadTest, AStatusReadThatFailsMidwayKeepsWhatWasAnswered)
{
    Start();
    Radio().AddFault({.on = On::Command, .code = 0x03, .nth = 5, .action = Do::Dead});
    main.StartStatusRead();
    RunChain();
    EXPECT_THAT(BoxTexts(), testing::ElementsAre(ErrorText(CDERR_Timeout)));
    EXPECT_TRUE(main.AdValue(3).has_value());
    EXPECT_FALSE(main.AdValue(4).has_value());
    EXPECT_FALSE(main.AdValue(16).has_value());
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Both, CloneCommandsTest, testing::Values(Transport::Pty, Transport::Tcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Both, AdjustReadTest, testing::Values(Transport::Pty, Transport::Tcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Serial, CloneSerialTest, testing::Values(Transport::Pty), TransportName);
INSTANTIATE_TEST_SUITE_P(Network, AdjustReadNetworkTest, testing::Values(Transport::Tcp), TransportName);

} // namespace
} // namespace testing_support
