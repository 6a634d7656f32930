// The communication option dialogs and the port search, as the controller runs them:
// what each asks, what it refuses and how, and which settings an accepted entry changes.
#include "clone/ComPortResolver.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "image/ModelIdentity.h"
#include "tests/app/MainFixture.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"
#include "tests/support/SimRadioPtyLink.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Prompter;
using testing_support::MainFixture;
using testing_support::ScopedPortMap;
using testing_support::SimRadio;

// Records the id of every event the bus delivers, in order, so a test can count how often one was
// sent. The listener added in the constructor is removed in the destructor, so the bus keeps no
// listener past the fixture.
class CommOptionsTest : public MainFixture {
protected:
    CommOptionsTest() { bus.AddListener<&CommOptionsTest::OnEvent>(this); }
    ~CommOptionsTest() override { bus.RemoveListener<&CommOptionsTest::OnEvent>(this); }

    void OnEvent(const cmcEvent& event) { events.push_back(event.Id); }
    // How many of the recorded events have this id.
    int Count(int32_t id) const { return static_cast<int>(std::ranges::count(events, id)); }
    // The message text of key in the loaded tables, as the boxes show it.
    std::string Message(const char* key) { return GetGtexMessage(texts, key); }

    // The one box shown, expected to be the error box with the text of `key`.
    void ExpectOneRefusal(const char* key)
    {
        // Exactly one box must have been shown, with the app title, the message for key and the
        // stop icon.
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].title, AppTitle());
        EXPECT_EQ(prompter.boxes[0].text, Message(key));
        EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Stop);
    }

    std::vector<int32_t> events;
};

// Opens all five entry dialogs with stored values set, then checks each request. Every text key is
// the dialog's prefix plus a fixed suffix, and the initial text, length limit, masking and width
// sample are fixed per dialog.
TEST_F(CommOptionsTest, EachDialogIsBuiltFromItsTexts)
{
    settings->ComPort = 3;
    settings->NetAddress = "10.0.0.7";
    settings->NetPort = 41000;
    // The stored access code is not offered as initial text: the AdjReadPwd row expects an empty
    // field.
    settings->AdjustAccessCode = "svc";
    main.ComPortDialog();
    main.IpAddressDialog();
    main.IpPortDialog();
    main.AdjustReadPasswordDialog();
    main.ClonePasswordDialog([](bool) {});
    // Runs queued work, so the requests counted below include any made after the calls return.
    Settle();
    const struct Expected {
        const char* prefix;
        const char* text;
        int maxLength;
        bool masked;
        const char* widthSample;
    } expected[] = {
        {"GI_AppInd_Opt_ComSel", "3", 4, false, "255WWWW"},
        {"GI_AppInd_Opt_IpAddr", "10.0.0.7", 15, false, "255.255.255.255WWWW"},
        {"GI_AppInd_Opt_IpPort", "41000", 5, false, "65535WWWW"},
        {"GI_AppInd_Opt_AdjReadPwd", "", 8, true, "WWWWWWWWWWWW"},
        {"GI_AppInd_Opt_ClonePwd", "", 10, true, "****************WWWW"},
    };
    // One request per dialog, in the order they were opened.
    ASSERT_EQ(prompter.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const Prompter::EntryRequest& request = prompter.entries[i];
        const std::string prefix = e.prefix;
        SCOPED_TRACE(prefix);
        EXPECT_EQ(request.title, texts.GetLine(prefix + "_Caption", 0));
        EXPECT_EQ(request.notice, GetGtexMessage(texts, prefix + "_Notice"));
        EXPECT_EQ(request.okCaption, texts.GetLine(prefix + "_Buttons", 0));
        EXPECT_EQ(request.cancelCaption, texts.GetLine(prefix + "_Buttons", 1));
        EXPECT_EQ(request.buttonWidthSample, texts.GetLine(prefix + "_SizeOfButtons", 0));
        EXPECT_EQ(request.text, e.text);
        EXPECT_EQ(request.maxLength, e.maxLength);
        EXPECT_EQ(request.masked, e.masked);
        EXPECT_EQ(request.widthSample, e.widthSample);
        EXPECT_TRUE(request.accept);
    }
    // Three newlines mean the COM notice reaches the request with all four of its lines.
    EXPECT_EQ(std::ranges::count(prompter.entries[0].notice, '\n'), 3); // all four lines of the notice
    EXPECT_TRUE(prompter.boxes.empty());
}

// Covers the COM, IP address and IP port dialogs. A refused entry shows one stop box and the
// dialog asks again. The accepted entry is then stored in normalised form, switches between serial
// and network, and raises EV_UiStateChanged once.
TEST_F(CommOptionsTest, ARefusedEntryShowsWhyAndTheNextGoodOneIsStoredOnce)
{
    const struct Case {
        std::function<void()> open;
        std::string refused;
        std::string accepted;
        const char* refusal;
        std::function<std::string()> stored;
        int useNetwork;
    } cases[] = {
        {[&] { main.ComPortDialog(); }, "257", "256", "GI_AppInd_Opt_ComSel_OutofRange",
         [&] { return std::to_string(settings->ComPort); }, 0},
        {[&] { main.IpAddressDialog(); }, "1.2.3.256", "010.001.000.001", "GI_AppInd_Opt_IpAddr_OutofRange",
         [&] { return settings->NetAddress; }, 1},
        {[&] { main.IpPortDialog(); }, "1023", "1024", "GI_AppInd_Opt_IpPort_OutofRange",
         [&] { return std::to_string(settings->NetPort); }, 1},
    };
    const std::string storedAs[] = {"256", "10.1.0.1", "1024"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.refusal);
        prompter.boxes.clear();
        events.clear();
        // UseNetwork starts at the opposite of what the dialog should set, 1 for the COM case and
        // 0 for the IP ones, so the check proves the dialog changed it.
        settings->UseNetwork = 1 - c.useNetwork;
        // Both answers serve one opening: the first is refused and the second accepted.
        prompter.entryAnswers = {c.refused, c.accepted};
        c.open();
        ExpectOneRefusal(c.refusal);
        EXPECT_EQ(c.stored(), storedAs[i]);
        EXPECT_EQ(settings->UseNetwork, c.useNetwork);
        EXPECT_EQ(Count(EV_UiStateChanged), 1); // the menu ticks follow
        // Both queued answers were used.
        EXPECT_TRUE(prompter.entryAnswers.empty());
    }
}

// Cancel in each dialog leaves every setting alone and sends no EV_UiStateChanged, and so does a
// refused entry with no further answer.
TEST_F(CommOptionsTest, CancelChangesNothing)
{
    settings->ComPort = 2;
    settings->NetAddress = "10.0.0.7";
    settings->NetPort = 41000;
    settings->UseNetwork = 1;
    for (auto open : {&cuiMain::ComPortDialog, &cuiMain::IpAddressDialog, &cuiMain::IpPortDialog}) {
        // An empty answer is Cancel.
        prompter.entryAnswers = {std::nullopt};
        (main.*open)();
    }
    prompter.entryAnswers = {"999"}; // refused, then the dialog closed
    main.ComPortDialog();
    // Four requests, one per opening, however many answers each one takes.
    EXPECT_EQ(prompter.entries.size(), 4u);
    EXPECT_EQ(settings->ComPort, 2);
    EXPECT_EQ(settings->NetAddress, "10.0.0.7");
    EXPECT_EQ(settings->NetPort, 41000);
    EXPECT_EQ(settings->UseNetwork, 1);
    EXPECT_EQ(Count(EV_UiStateChanged), 0);
}

// The prompter records a description for each typed text: none for 0, which names no port, and the
// mapped device for 3. The dialog also lists devices under the Devices heading.
TEST_F(CommOptionsTest, ThePortDialogSaysWhichDeviceTheTypedNumberNames)
{
    // Maps COM3 to a device path for the life of this object.
    const ScopedPortMap ports({{3, "/dev/pts/r5520-three"}});
    prompter.entryAnswers = {"0", "3"};
    main.ComPortDialog();
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.descriptions, (std::vector<std::string>{"", "COM3 (/dev/pts/r5520-three)"}));
    EXPECT_EQ(prompter.entries[0].choicesHeading, texts.GetLine("GI_AppInd_Opt_ComSel_Devices", 0));
    EXPECT_FALSE(prompter.entries[0].choices.empty()); // the devices, or the row saying there are none
    EXPECT_EQ(settings->ComPort, 3);
}

// Opening the clone password dialog clears the stored password at once. The callback runs only
// after Settle, with true for an accepted entry and false for Cancel. An accepted password is kept
// as Latin-1 bytes.
TEST_F(CommOptionsTest, TheClonePasswordIsClearedWhenAskedAndKeptInTheRadiosEncoding)
{
    settings->ClonePassword = "old";
    std::vector<bool> answers;
    // The literal is split after the euro sign's bytes so that \xAC does not run on into abc as
    // one hex escape.
    prompter.entryAnswers = {"\xE2\x82\xAC" "abc", "p\xC3\xA4ss"}; // "€abc" refused, "päss" taken
    main.ClonePasswordDialog([&](bool accepted) { answers.push_back(accepted); });
    EXPECT_EQ(settings->ClonePassword, ""); // at once, before the answer
    EXPECT_TRUE(answers.empty());           // never from inside the call
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    // ä is stored as the single byte 0xE4, not as its two UTF-8 bytes.
    EXPECT_EQ(settings->ClonePassword, "p\xE4ss");
    // The one box is for the euro-sign entry, which does not fit Latin-1.
    ExpectOneRefusal("GI_AppInd_Opt_ClonePwd_OutofRange");

    prompter.boxes.clear();
    prompter.entryAnswers = {std::nullopt};
    main.ClonePasswordDialog([&](bool accepted) { answers.push_back(accepted); });
    Settle();
    // Cancel reports false to the callback.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(settings->ClonePassword, ""); // Cancel keeps it cleared
}

// A wrong code shows the error box, and Cancel after it leaves adjusting not permitted. The right
// code permits it and sends one EV_RefreshAllCells, and a later call returns true without a new
// request.
TEST_F(CommOptionsTest, TheAccessCodePermitsAdjustingAndRefreshesTheCells)
{
    settings->AdjustAccessCode = "abcd";
    // The wrong code is refused, then the dialog is cancelled.
    prompter.entryAnswers = {"abc", std::nullopt};
    EXPECT_FALSE(main.AdjustReadPasswordDialog());
    ExpectOneRefusal("GI_AppInd_Opt_AdjReadPwd_Error");
    EXPECT_FALSE(main.AdjustPermitted());

    prompter.entryAnswers = {"abcd"};
    EXPECT_TRUE(main.AdjustReadPasswordDialog());
    EXPECT_TRUE(main.AdjustPermitted());
    Settle();
    EXPECT_EQ(Count(EV_RefreshAllCells), 1);

    // Once permitted, nothing more is asked.
    EXPECT_TRUE(main.AdjustReadPasswordDialog());
    // Still two requests, so the third call asked nothing.
    EXPECT_EQ(prompter.entries.size(), 2u);
}

// With no code stored, the dialog returns true at once and shows neither an entry nor a box.
TEST_F(CommOptionsTest, WithoutAStoredAccessCodeAdjustingIsPermittedWithoutADialog)
{
    settings->AdjustAccessCode.clear();
    EXPECT_TRUE(main.AdjustReadPasswordDialog());
    EXPECT_TRUE(main.AdjustPermitted());
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_TRUE(prompter.boxes.empty());
}

// ---- the port search ----

// A serial device that will not open, as one this user lacks the rights to.
class DeniedDevice final : public platform::SerialDevice {
public:
    static constexpr const char* kReason = "permission denied; the group \"dialout\" grants access";
    bool Open(const std::string&) override { return false; }
    bool Configure(const platform::LineSettings&) override { return false; }
    bool SetControlLines(bool, bool) override { return false; }
    void Flush() override {}
    void Close() override {}
    bool IsOpen() const override { return false; }
    int Read(uint8_t*, int) override { return kFailed; }
    int Write(const uint8_t*, int) override { return kFailed; }
    int InQueueCount() const override { return 0; }
    int OutQueueCount() const override { return 0; }
    std::string ErrorText() const override { return kReason; }
};

// Hands out a DeniedDevice for every serial device and no socket. installed_ keeps this factory
// installed in DeviceService for as long as the object lives.
class DeniedDevices final : public platform::DeviceFactory {
public:
    std::unique_ptr<platform::SerialDevice> NewSerialDevice() override { return std::make_unique<DeniedDevice>(); }
    std::unique_ptr<platform::StreamSocket> NewStreamSocket() override { return nullptr; }

private:
    platform::DeviceService::Scoped installed_{*this};
};

class PortSearchTest : public CommOptionsTest {
protected:
    // A radio that never answers an identify: a port where nothing listens.
    static void Silence(SimRadio& radio)
    {
        using Fault = testing_support::SimRadioFault;
        // persistent keeps the fault active for every such request, not only the first.
        radio.AddFault({.on = Fault::On::Request, .code = 0xE0, .action = Fault::Do::Silent, .persistent = true});
    }
    // Runs the scheduler until neither the clone manager nor the clone chain is busy, and returns
    // false if the limit passes first.
    bool RunUntilIdle()
    {
        return testing_support::RunRadioUntil(
            scheduler, [&] { return !main.CloneMan().IsBusy() && !main.IsCloneChainRunning(); }, 60000);
    }
};

// COM2 holds a radio that stays silent and COM5 a working one. The search passes COM2 by, stores
// COM5 and serial mode and shows one information box, and the next read goes through COM5.
TEST_F(PortSearchTest, FindsTheRadioOnTheSecondPortAndUsesIt)
{
    const testing_support::ScopedPosixDevices devices;
    SimRadio silent(SimRadio::Transport::Pty);
    SimRadio radio(SimRadio::Transport::Pty);
    ASSERT_TRUE(silent.IsReady() && radio.IsReady());
    Silence(silent);
    // A real image, so that the read after the search passes the image check.
    const cmcEeprom memory = testing_support::MakeBlankImage(0);
    auto& radioMemory = radio.Memory();
    // Only as many bytes as the simulated memory holds are copied.
    std::copy_n(memory.Bytes().begin(), radioMemory.size(), radioMemory.begin());
    constexpr int kComment = 0x702;
    constexpr std::string_view kRadioComment = "FOUND ON COM5";
    // The radio's memory gets a comment of its own, so the later read shows that the image came
    // from this radio.
    std::ranges::copy(kRadioComment, radioMemory.begin() + kComment);
    const ScopedPortMap ports({{2, silent.DevicePath()}, {5, radio.DevicePath()}});
    // The test starts from COM1 over the network, so the search must change both settings.
    settings->ComPort = 1;
    settings->UseNetwork = 1;

    main.SearchComPort();
    // The search runs in the background, and the call returns with the manager busy.
    ASSERT_TRUE(main.CloneMan().IsBusy());
    ASSERT_TRUE(RunUntilIdle());
    Settle();

    EXPECT_EQ(settings->ComPort, 5);
    EXPECT_EQ(settings->UseNetwork, 0);
    ASSERT_EQ(prompter.boxes.size(), 1u); // nothing about COM2
    EXPECT_EQ(prompter.boxes[0].title, AppTitle());
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.boxes[0].text, SafeFormat(Message("GI_Mess_PortSearch_Succeeded"), {5, radio.DevicePath()}));
    EXPECT_NE(prompter.boxes[0].text.find("COM5"), std::string::npos);
    EXPECT_GE(Count(EV_UiStateChanged), 1);

    // The port found is the one the next read goes through.
    prompter.boxes.clear();
    main.Document().MarkSaved(); // no save question
    main.CloneRead();
    ASSERT_TRUE(main.IsCloneChainRunning());
    ASSERT_TRUE(RunUntilIdle());
    Settle();
    EXPECT_TRUE(prompter.boxes.empty());
    // The comment bytes in the current image are the radio's.
    EXPECT_TRUE(std::ranges::equal(main.CurrentImage().Bytes().subspan(kComment, kRadioComment.size()), kRadioComment));
    EXPECT_TRUE(main.Document().ModifiedFlag());
    // Neither simulated radio recorded a violation; on failure its log is printed.
    EXPECT_TRUE(radio.Violations().empty()) << radio.Log().Describe();
    EXPECT_TRUE(silent.Violations().empty()) << silent.Log().Describe();
}

// The map's only port has no device behind it. The search does not start, one stop box says so,
// and the stored port stays.
TEST_F(PortSearchTest, AnEmptyScanSaysSoAndStartsNoSearch)
{
    const testing_support::ScopedPosixDevices devices;
    const ScopedPortMap ports({{4, testing_support::SimRadioPtyLink::MissingPath()}});
    settings->ComPort = 1;
    main.SearchComPort();
    EXPECT_FALSE(main.CloneMan().IsBusy());
    Settle();
    ASSERT_EQ(prompter.boxes.size(), 1u); // not the manager's code-18 box as well
    EXPECT_EQ(prompter.boxes[0].text, Message("GI_Mess_PortErr_Search"));
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Stop);
    EXPECT_EQ(settings->ComPort, 1);
}

// The port exists but refuses opening. The single box begins with the search error and names the
// port, its path and the reason DeniedDevice gives.
TEST_F(PortSearchTest, APortThatRefusesAccessIsNamedWithTheGroupThatGrantsIt)
{
    testing_support::SimRadioPtyLink present; // a device that exists; the injected one refuses it
    const DeniedDevices devices;
    const ScopedPortMap ports({{3, present.DevicePath()}});
    main.SearchComPort();
    EXPECT_FALSE(main.CloneMan().IsBusy());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    const std::string& text = prompter.boxes[0].text;
    EXPECT_TRUE(text.starts_with(Message("GI_Mess_PortErr_Search"))) << text;
    EXPECT_NE(text.find("COM3 (" + present.DevicePath() + "): " + DeniedDevice::kReason), std::string::npos) << text;
}

// The only mapped port is silent. The search runs to its end and reports through the clone error
// box headed for CDERR_PortSearch, leaving the stored port as it was.
TEST_F(PortSearchTest, ASearchThatFindsNoRadioShowsTheCloneErrorBox)
{
    const testing_support::ScopedPosixDevices devices;
    SimRadio silent(SimRadio::Transport::Pty);
    ASSERT_TRUE(silent.IsReady());
    Silence(silent);
    const ScopedPortMap ports({{2, silent.DevicePath()}});
    settings->ComPort = 1;
    main.SearchComPort();
    ASSERT_TRUE(RunUntilIdle());
    Settle();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_NE(prompter.boxes[0].text.find(texts.GetLine("GI_Mess_CloneErr_Head", CDERR_PortSearch)), std::string::npos)
        << prompter.boxes[0].text;
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Stop);
    EXPECT_EQ(settings->ComPort, 1);
}

} // namespace
