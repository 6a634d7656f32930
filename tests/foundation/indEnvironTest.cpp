/*
 * Tests the settings environment, which is built from an instance lock, a user store, an optional
 * installation store and the screen size. It loads stored values from the user store only when the
 * lock reports the first instance. When the stored set is unusable, it falls back to defaults for
 * the whole set. On destruction it saves and syncs the user store before the lock is released. The
 * fixture runs it over in-memory stores seen through StoreView and a FakeLock with a fixed state,
 * so a second Make reads what the previous instance saved.
 */
#include "foundation/indEnviron.h"
#include "foundation/HexText.h"
#include "tests/support/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using testing_support::MemorySettingsStore;
using testing_support::StoreView;
using State = platform::InstanceLock::State;

// Answers a fixed state; reports the moment it is released.
class FakeLock final : public platform::InstanceLock {
public:
    // onRelease runs in the destructor, which marks the moment the environment lets the lock go.
    FakeLock(State state, std::function<void()> onRelease) : state_(state), onRelease_(std::move(onRelease)) {}
    ~FakeLock() override { onRelease_(); }
    State Acquire() override { return state_; }
    // Only a failed lock has error text, which the environment passes out through LockErrorText.
    std::string ErrorText() const override { return state_ == State::Failed ? "cannot open '/run/x.lock'" : ""; }

private:
    State state_;
    std::function<void()> onRelease_;
};

constexpr Size kScreen{1920, 1080};

class indEnvironTest : public testing::Test {
protected:
    // Each call builds a new environment over the same two stores, like a new run of the program.
    // The lock's release callback copies the user store's sync count, so a test can check that the
    // store was synced before the lock went.
    std::unique_ptr<indEnviron> Make(State state = State::First, Size screen = kScreen)
    {
        auto lock = std::make_unique<FakeLock>(state, [this] { syncsAtRelease = user.syncs; });
        return std::make_unique<indEnviron>(std::move(lock), std::make_unique<StoreView>(user),
                                            std::make_unique<StoreView>(machine), screen);
    }

    // A complete stored set in which no value is a default.
    void SeedComplete()
    {
        // Each value differs from its default, so a loaded value can't be mistaken for a default
        // one. The password codes are stored as hex text, which loading decodes.
        user.values = {
            {{"Global", "BBT"}, indEnviron::kSignature},
            {{"Global", "ComPort"}, 3},
            {{"Global", "ComSpeedHigh"}, 0},
            {{"Global", "Current Directory"}, std::string("/home/op/radios")},
            {{"Recent File List", "Recent0"}, std::string("/home/op/radios/a.qcf")},
            {{"Recent File List", "Recent1"}, std::string("/home/op/b.qcf")},
            {{"View Option", "FontSize Percentage"}, 150},
            {{"View Option", "Toolbar Visible"}, 0},
            {{"View Option", "FontSize Printer"}, 9},
            {{"Window Position", "Left"}, 11},
            {{"Window Position", "Top"}, 22},
            {{"Window Position", "Width"}, 640},
            {{"Window Position", "Height"}, 480},
            {{"Window Position", "SplitterV"}, 250},
            {{"Setup", "ModelType"}, 2},
            {{"Setup", "SynchTime"}, 1},
            {{"Setup", "Language"}, 1},
            {{"Password", "MakerReserveMode"}, std::string("6D616B6572")},
            {{"Password", "AdjustMode"}, std::string("31323334")},
        };
        // The remaining recent slots are present but empty, as saving leaves them.
        for (int i = 2; i < cmcRecent::kCapacity; ++i)
            user.values[{"Recent File List", "Recent" + std::to_string(i)}] = std::string();
        // The installation store holds only the revision text, and the loaded Revision is expected
        // as "1.02", not the whole stored text.
        machine.values = {{{"", "Revision"}, std::string("1.02b")}};
    }

    void Store(const std::string& section, const std::string& name, MemorySettingsStore::Value value)
    {
        user.values[{section, name}] = std::move(value);
    }

    MemorySettingsStore user;
    MemorySettingsStore machine;
    // Stays -1 until the lock is released.
    int syncsAtRelease = -1;
};

// An empty user store and no installation store give the built-in maker code, so tests compare
// with it instead of spelling it out.
std::string DefaultMakerModeCode()
{
    MemorySettingsStore empty;
    indEnviron defaults(std::make_unique<FakeLock>(State::First, [] {}), std::make_unique<StoreView>(empty), nullptr,
                        kScreen);
    return defaults.MakerModeCode;
}

void ExpectDefaults(const indEnviron& env)
{
    EXPECT_EQ(env.Signature, indEnviron::kSignature);
    EXPECT_EQ(env.FontSizePercentage, 100);
    EXPECT_EQ(env.ToolbarVisible, 1);
    EXPECT_EQ(env.FontSizePrinter, 10);
    EXPECT_EQ(env.ComPort, 1);
    EXPECT_EQ(env.ComSpeedHigh, 1);
    EXPECT_EQ(env.NetAddress, "192.168.0.10");
    EXPECT_EQ(env.NetPort, 41000);
    EXPECT_EQ(env.UseNetwork, 0);
    EXPECT_EQ(env.ClonePassword, "");
    EXPECT_EQ(env.CurrentDirectory, "");
    // Width is min(1728, 800) = 800 and height is min(972, 600) = 600. Left is (1920 - 800) / 2 =
    // 560 and top is (1080 - 600) * 30 % = 144.
    EXPECT_EQ(env.WindowRect.left, 560); // centred 800 x 600 on kScreen
    EXPECT_EQ(env.WindowRect.top, 144);
    EXPECT_EQ(env.WindowRect.width, 800);
    EXPECT_EQ(env.WindowRect.height, 600);
    EXPECT_EQ(env.SplitterV, 200);
    EXPECT_EQ(env.ModelType, 0);
    EXPECT_EQ(env.SynchTime, 0);
    EXPECT_EQ(env.Language, 0);
    EXPECT_EQ(env.AdWindowActive, 0);
    EXPECT_EQ(env.Recent.Count(), 0);
    EXPECT_EQ(env.MakerModeCode, DefaultMakerModeCode());
    EXPECT_EQ(env.AdjustAccessCode, "");
}

} // namespace

TEST_F(indEnvironTest, FirstInstanceLoadsEveryStoredValue)
{
    SeedComplete();
    const auto env = Make();
    ASSERT_TRUE(env->IsFirstInstance());
    EXPECT_FALSE(env->LockFailed());
    EXPECT_EQ(env->Signature, indEnviron::kSignature);
    EXPECT_EQ(env->ComPort, 3);
    EXPECT_EQ(env->ComSpeedHigh, 0);
    EXPECT_EQ(env->CurrentDirectory, "/home/op/radios");
    EXPECT_EQ(env->Recent.Count(), 2);
    EXPECT_EQ(env->Recent.Item(0), "/home/op/radios/a.qcf");
    EXPECT_EQ(env->Recent.Item(1), "/home/op/b.qcf");
    EXPECT_EQ(env->FontSizePercentage, 150);
    EXPECT_EQ(env->ToolbarVisible, 0);
    EXPECT_EQ(env->FontSizePrinter, 9);
    EXPECT_EQ(env->WindowRect.left, 11);
    EXPECT_EQ(env->WindowRect.top, 22);
    EXPECT_EQ(env->WindowRect.width, 640);
    EXPECT_EQ(env->WindowRect.height, 480);
    EXPECT_EQ(env->SplitterV, 250);
    EXPECT_EQ(env->ModelType, 2);
    EXPECT_EQ(env->SynchTime, 1);
    EXPECT_EQ(env->Language, 1);
    EXPECT_EQ(env->MakerModeCode, "maker");
    EXPECT_EQ(env->AdjustAccessCode, "1234");
    EXPECT_EQ(env->Revision, "1.02");
}

// Only the shape of the default is checked, never its letters.
TEST_F(indEnvironTest, DefaultMakerModeCodeIsOneLowerCaseWordOfSevenLetters)
{
    const std::string code = DefaultMakerModeCode();
    EXPECT_EQ(code.size(), 7u);
    EXPECT_TRUE(std::ranges::all_of(code, [](char c) { return c >= 'a' && c <= 'z'; })) << code;
}

struct LoadCase {
    const char* section;
    const char* name;
    int32_t stored;
    int32_t loaded;
    // A pointer to member lets one test check whichever int32_t field the case names.
    int32_t indEnviron::*field;
};

class indEnvironLoadTest : public indEnvironTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(indEnvironLoadTest, NormalisesAStoredValue)
{
    const LoadCase& c = GetParam();
    SeedComplete();
    Store(c.section, c.name, c.stored);
    EXPECT_EQ((*Make()).*c.field, c.loaded);
}

// ComPort 0 becomes 1 and 300 becomes 256. ComSpeedHigh is held between 0 and 1, and a Toolbar
// Visible of 7 reads as 1. FontSize Percentage is held to 25..1000 and FontSize Printer to 8..12.
// Any nonzero SynchTime, even a negative one, reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Values, indEnvironLoadTest,
    testing::Values(LoadCase{"Global", "ComPort", 0, 1, &indEnviron::ComPort},
                    LoadCase{"Global", "ComPort", 300, 256, &indEnviron::ComPort},
                    LoadCase{"Global", "ComSpeedHigh", -1, 0, &indEnviron::ComSpeedHigh},
                    LoadCase{"Global", "ComSpeedHigh", 2, 1, &indEnviron::ComSpeedHigh},
                    LoadCase{"View Option", "FontSize Percentage", 10, 25, &indEnviron::FontSizePercentage},
                    LoadCase{"View Option", "FontSize Percentage", 5000, 1000, &indEnviron::FontSizePercentage},
                    LoadCase{"View Option", "FontSize Printer", 20, 12, &indEnviron::FontSizePrinter},
                    LoadCase{"View Option", "FontSize Printer", 1, 8, &indEnviron::FontSizePrinter},
                    LoadCase{"View Option", "Toolbar Visible", 7, 1, &indEnviron::ToolbarVisible},
                    LoadCase{"Setup", "SynchTime", 3, 1, &indEnviron::SynchTime},
                    LoadCase{"Setup", "SynchTime", -3, 1, &indEnviron::SynchTime},
                    // Kept as read: the text tables and the main window judge these.
                    LoadCase{"Setup", "Language", 7, 7, &indEnviron::Language},
                    LoadCase{"Setup", "Language", -1, -1, &indEnviron::Language},
                    LoadCase{"Setup", "ModelType", 9, 9, &indEnviron::ModelType},
                    LoadCase{"Window Position", "SplitterV", -5, -5, &indEnviron::SplitterV}));

// A named way to spoil the user store; the name also labels the generated test.
struct Spoil {
    const char* what;
    std::function<void(MemorySettingsStore&)> apply;
};

class indEnvironDefaultsTest : public indEnvironTest, public testing::WithParamInterface<Spoil> {};

// Any one spoil discards the whole stored set, not just the bad value. The defaults are then
// written back when the environment goes, with an empty adjust code saved as "00".
TEST_P(indEnvironDefaultsTest, AnUnusableStoreGivesAllDefaultsAndTheDefaultsAreSaved)
{
    SeedComplete();
    GetParam().apply(user);
    auto env = Make();
    ExpectDefaults(*env);
    EXPECT_EQ(env->Revision, "1.02"); // the installation's value, whatever the user's store holds
    env.reset();

    EXPECT_EQ(user.ReadInt("Global", "BBT"), indEnviron::kSignature);
    EXPECT_EQ(user.ReadInt("Global", "ComPort"), 1);
    EXPECT_EQ(user.ReadInt("View Option", "FontSize Percentage"), 100);
    EXPECT_EQ(user.ReadInt("Window Position", "SplitterV"), 200);
    EXPECT_EQ(user.ReadString("Recent File List", "Recent0"), "");
    EXPECT_EQ(user.ReadString("Password", "AdjustMode"), "00");
}

std::vector<Spoil> Spoils()
{
    // A signature other than kSignature spoils the set, as does a cleared store or text where an
    // integer is read.
    std::vector<Spoil> spoils = {
        {"wrong signature", [](MemorySettingsStore& s) { s.values[{"Global", "BBT"}] = 753950; }},
        {"empty store", [](MemorySettingsStore& s) { s.values.clear(); }},
        {"text in an integer", [](MemorySettingsStore& s) { s.values[{"Global", "ComPort"}] = std::string("COM3"); }},
    };
    // Each integer of the store, missing in turn.
    const std::pair<const char*, const char*> integers[] = {
        {"Global", "BBT"},
        {"Global", "ComPort"},
        {"Global", "ComSpeedHigh"},
        {"View Option", "FontSize Percentage"},
        {"View Option", "Toolbar Visible"},
        {"View Option", "FontSize Printer"},
        {"Window Position", "Left"},
        {"Window Position", "Top"},
        {"Window Position", "Width"},
        {"Window Position", "Height"},
        {"Window Position", "SplitterV"},
        {"Setup", "ModelType"},
        {"Setup", "SynchTime"},
        {"Setup", "Language"},
    };
    // Each key in integers becomes its own case, which erases just that key and is named after the
    // key alone.
    for (const auto& [section, name] : integers)
        spoils.push_back({name, [section, name](MemorySettingsStore& s) { s.values.erase({section, name}); }});
    return spoils;
}

INSTANTIATE_TEST_SUITE_P(Stores, indEnvironDefaultsTest, testing::ValuesIn(Spoils()),
                         [](const testing::TestParamInfo<Spoil>& info) {
                             std::string name = info.param.what;
                             // Test names may hold only letters, digits and underscores, so "wrong
                             // signature" becomes "wrong_signature".
                             std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST_F(indEnvironTest, SavedValuesLoadBackInTheNextRun)
{
    SeedComplete();
    auto env = Make();
    env->ComPort = 17;
    env->CurrentDirectory = "/mnt/usb";
    env->Recent.AddFront("/mnt/usb/new.qcf");
    // A negative left survives the save and load unchanged.
    env->WindowRect = {-30, 40, 1000, 700};
    env->Language = 2;
    env->MakerModeCode = "other";
    env->AdjustAccessCode = "pw";
    env.reset();
    // A value of 1 shows the store was synced once, before the lock was released.
    EXPECT_EQ(syncsAtRelease, 1); // saved and made durable before the lock went

    env = Make();
    EXPECT_EQ(env->ComPort, 17);
    EXPECT_EQ(env->CurrentDirectory, "/mnt/usb");
    // The new path plus the two seeded ones.
    EXPECT_EQ(env->Recent.Count(), 3);
    EXPECT_EQ(env->Recent.Item(0), "/mnt/usb/new.qcf");
    EXPECT_EQ(env->WindowRect.left, -30);
    EXPECT_EQ(env->WindowRect.height, 700);
    EXPECT_EQ(env->Language, 2);
    EXPECT_EQ(env->MakerModeCode, "other");
    EXPECT_EQ(env->AdjustAccessCode, "pw");
    // The adjust code is stored as hex text, not as typed.
    EXPECT_EQ(user.ReadString("Password", "AdjustMode"), "7077");
    // Slots past the three kept paths are written empty.
    EXPECT_EQ(user.ReadString("Recent File List", "Recent3"), "");
    EXPECT_EQ(user.ReadString("Recent File List", "Recent9"), "");
}

TEST_F(indEnvironTest, RunTimeValuesAreNeverStored)
{
    SeedComplete();
    auto env = Make();
    env->NetAddress = "10.1.2.3";
    env->UseNetwork = 1;
    env->ClonePassword = "secret";
    env->Revision = "9.99";
    env.reset();
    // Scans every stored text for the run-time values, none of which may appear anywhere in the
    // user store.
    EXPECT_FALSE(std::ranges::any_of(user.values, [](const auto& kv) {
        const auto* text = std::get_if<std::string>(&kv.second);
        return text && (*text == "10.1.2.3" || *text == "secret" || *text == "9.99");
    }));
    // The installation store still holds only the seeded revision and is never synced.
    EXPECT_EQ(machine.values.size(), 1u); // the installation store is never written
    EXPECT_EQ(machine.syncs, 0);
}

// Run 1 changes the run-time values, and run 2 over the same store must still see their defaults.
TEST_F(indEnvironTest, RunTimeValuesStartAtTheirDefaultsInEveryRun)
{
    SeedComplete();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        auto env = Make();
        ASSERT_EQ(env->ComPort, 3); // the stored set was complete, so no stored default applies
        EXPECT_EQ(env->NetAddress, "192.168.0.10");
        EXPECT_EQ(env->NetPort, 41000);
        EXPECT_EQ(env->UseNetwork, 0);
        EXPECT_EQ(env->ClonePassword, "");
        EXPECT_EQ(env->AdWindowActive, 0);
        env->NetAddress = "10.1.2.3";
        env->NetPort = 5000;
        env->UseNetwork = 1;
    }
}

// Loading appends the slots in order, like Append. "/x.qcf" goes in, the empty slot is skipped,
// then "/y.qcf" follows. The second "/x.qcf" moves the first one to the end after "/y.qcf".
// "/X.qcf" differs in case, so it is added, giving y, x, X.
TEST_F(indEnvironTest, StoredRecentFilesCollapseDuplicatesAndSkipEmptyValues)
{
    SeedComplete();
    Store("Recent File List", "Recent0", std::string("/x.qcf"));
    Store("Recent File List", "Recent1", std::string(""));
    Store("Recent File List", "Recent2", std::string("/y.qcf"));
    Store("Recent File List", "Recent3", std::string("/x.qcf"));
    Store("Recent File List", "Recent4", std::string("/X.qcf"));
    const auto env = Make();
    ASSERT_EQ(env->Recent.Count(), 3);
    EXPECT_EQ(env->Recent.Item(0), "/y.qcf");
    EXPECT_EQ(env->Recent.Item(1), "/x.qcf");
    EXPECT_EQ(env->Recent.Item(2), "/X.qcf");
}

// A missing text reads as empty and, unlike a missing integer, does not discard the stored set.
TEST_F(indEnvironTest, MissingTextValuesReadAsEmpty)
{
    SeedComplete();
    user.values.erase({"Global", "Current Directory"});
    user.values.erase({"Recent File List", "Recent1"});
    const auto env = Make();
    EXPECT_EQ(env->ComPort, 3);
    EXPECT_EQ(env->CurrentDirectory, "");
    EXPECT_EQ(env->Recent.Count(), 1);
}

// A password code case; name is the key under the Password section.
struct CodeCase {
    const char* name;
    const char* stored; // nullptr: no value
    const char* loaded; // nullptr: the default
    const char* savedBack; // nullptr: the default's hex text
};

class indEnvironCodeTest : public indEnvironTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(indEnvironCodeTest, LoadsAndSavesAPasswordCode)
{
    const CodeCase& c = GetParam();
    SeedComplete();
    if (c.stored)
        Store("Password", c.name, std::string(c.stored));
    else
        user.values.erase({"Password", c.name});
    auto env = Make();
    const bool maker = std::string(c.name) == "MakerReserveMode";
    // Only the maker code has a non-empty default; the adjust code's default is empty.
    const std::string fallback = maker ? DefaultMakerModeCode() : "";
    EXPECT_EQ(maker ? env->MakerModeCode : env->AdjustAccessCode, c.loaded ? c.loaded : fallback);
    EXPECT_EQ(env->ComPort, 3); // a bad code spoils nothing else
    env.reset();
    // What is saved back is the hex text of the loaded code, or of the default where the stored
    // text was unusable.
    EXPECT_EQ(user.ReadString("Password", c.name), c.savedBack ? c.savedBack : StrToHexText(fallback));
}

// Text that is empty, missing, not hex or of odd length loads as the default: empty for
// AdjustMode, the built-in code for MakerReserveMode. A stored "00" loads as an empty code for
// both kinds, and an empty code is saved as "00".
INSTANTIATE_TEST_SUITE_P(
    Codes, indEnvironCodeTest,
    testing::Values(CodeCase{"AdjustMode", "00", "", "00"}, CodeCase{"AdjustMode", "", "", "00"},
                    CodeCase{"AdjustMode", nullptr, "", "00"}, CodeCase{"AdjustMode", "414243", "ABC", "414243"},
                    CodeCase{"AdjustMode", "4G", "", "00"}, CodeCase{"AdjustMode", "414", "", "00"},
                    CodeCase{"AdjustMode", "0", "", "00"}, CodeCase{"MakerReserveMode", "6D6", nullptr, nullptr},
                    CodeCase{"MakerReserveMode", "00", "", "00"}, CodeCase{"MakerReserveMode", "", nullptr, nullptr},
                    CodeCase{"MakerReserveMode", nullptr, nullptr, nullptr},
                    CodeCase{"MakerReserveMode", "zz", nullptr, nullptr},
                    CodeCase{"MakerReserveMode", "6D616B6572", "maker", "6D616B6572"}));

// A second instance loads nothing, so Signature stays 0 and ComPort keeps no stored value. Its Reg
// writes, deletes and Save leave the store untouched and unsynced.
TEST_F(indEnvironTest, ASecondInstanceNeitherLoadsNorSaves)
{
    SeedComplete();
    const auto before = user.values;
    auto env = Make(State::Second);
    EXPECT_FALSE(env->IsFirstInstance());
    EXPECT_FALSE(env->LockFailed());
    EXPECT_EQ(env->Signature, 0);
    EXPECT_NE(env->ComPort, 3);
    EXPECT_EQ(env->GetEditFormPos("GI_Sheet_Rpt"), nullptr);
    env->RegWriteInt("Display/Ch/colwidth", "0", 99);
    env->RegDeleteKey("", "Global");
    env->Save();
    env.reset();
    EXPECT_EQ(user.values, before);
    EXPECT_EQ(user.syncs, 0);
}

// A failed lock counts neither as the first instance nor as a plain second one. The store is left
// as it was, and the lock's error text is passed out unchanged.
TEST_F(indEnvironTest, ALockThatCannotBeTakenIsReportedNotTakenForASecondInstance)
{
    SeedComplete();
    const auto before = user.values;
    auto env = Make(State::Failed);
    EXPECT_TRUE(env->LockFailed());
    EXPECT_FALSE(env->IsFirstInstance());
    EXPECT_EQ(env->LockErrorText(), "cannot open '/run/x.lock'");
    env.reset();
    EXPECT_EQ(user.values, before);
}

TEST_F(indEnvironTest, AFailedSaveIsReportedAndKeepsRunning)
{
    // A failing sync must not throw; the failure only goes to standard error, after the one
    // attempt.
    user.failSync = true;
    testing::internal::CaptureStderr();
    Make().reset();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(user.syncs, 1);
}

// With no installation store the revision is empty, and the user store still loads.
TEST_F(indEnvironTest, WithoutAnInstallationStoreTheRevisionIsEmpty)
{
    SeedComplete();
    indEnviron env(std::make_unique<FakeLock>(State::First, [] {}), std::make_unique<StoreView>(user), nullptr,
                   kScreen);
    EXPECT_EQ(env.Revision, "");
    EXPECT_EQ(env.ComPort, 3);
}

// For 889 x 666, width is min(800.1, 800) = 800 and height is min(599.4, 600) = 599. Left is (889
// - 800) / 2 = 44 and top is (666 - 599) * 30 % = 20.
struct WindowCase {
    Size screen;
    indEnviron::Bounds window;
};

class indEnvironWindowTest : public indEnvironTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(indEnvironWindowTest, DefaultWindowFollowsTheScreen)
{
    const WindowCase& c = GetParam();
    const auto env = Make(State::First, c.screen);
    EXPECT_EQ(env->WindowRect.left, c.window.left);
    EXPECT_EQ(env->WindowRect.top, c.window.top);
    EXPECT_EQ(env->WindowRect.width, c.window.width);
    EXPECT_EQ(env->WindowRect.height, c.window.height);
}

// Width: 90 % of the screen, at most 800; height: 90 %, at most 600; centred across,
// 30 % of the free height down; every fraction truncated.
INSTANTIATE_TEST_SUITE_P(Screens, indEnvironWindowTest,
                         testing::Values(WindowCase{{1920, 1080}, {560, 144, 800, 600}},
                                         WindowCase{{800, 600}, {40, 18, 720, 540}},
                                         WindowCase{{640, 480}, {32, 14, 576, 432}},
                                         WindowCase{{1001, 667}, {100, 20, 800, 600}},
                                         WindowCase{{889, 666}, {44, 20, 800, 599}}));

TEST_F(indEnvironTest, ToolWindowPlacementIsReadOnDemand)
{
    SeedComplete();
    // Each record is read from five keys named after the window plus a suffix.
    for (const auto& [suffix, value] : {std::pair{"Left", 5}, {"Top", 6}, {"Width", 300}, {"Height", 200}, {"WindowState", 2}})
        Store("EditForm Position", std::string("GI_Sheet_Rpt_") + suffix, value);
    const auto env = Make();
    EditFormPos* pos = env->GetEditFormPos("GI_Sheet_Rpt");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->Name, "GI_Sheet_Rpt");
    EXPECT_EQ(pos->Left, 5);
    EXPECT_EQ(pos->Top, 6);
    EXPECT_EQ(pos->Width, 300);
    EXPECT_EQ(pos->Height, 200);
    EXPECT_EQ(pos->WindowState, 2);
    // Col and TopRow start at -1 and OpenFlag at 0; the store holds none of these.
    EXPECT_EQ(pos->SheetPosition.Col, -1);
    EXPECT_EQ(pos->SheetPosition.TopRow, -1);
    EXPECT_EQ(pos->OpenFlag, 0);

    user.values.clear(); // now read from the record, not the store
    // The first Get made a record, and later Gets return that same record even with the store
    // empty.
    EXPECT_EQ(env->GetEditFormPos("GI_Sheet_Rpt"), pos);
}

TEST_F(indEnvironTest, ToolWindowWithAnIncompleteStoredPlacementHasNone)
{
    SeedComplete();
    // WindowState is missing, so no record is made, and an unknown name gets none either.
    for (const char* suffix : {"Left", "Top", "Width", "Height"})
        Store("EditForm Position", std::string("GI_Sheet_Ad_") + suffix, 10);
    const auto env = Make();
    EXPECT_EQ(env->GetEditFormPos("GI_Sheet_Ad"), nullptr);
    EXPECT_EQ(env->GetEditFormPos("GI_Sheet_Unknown"), nullptr);
}

TEST_F(indEnvironTest, ToolWindowPlacementIsSavedAtTheEnd)
{
    SeedComplete();
    auto env = Make();
    // After the name come left, top, width, height, sheet column, row, left column, top row,
    // window state and open flag. A second call for the same name replaces its record.
    env->SetEditFormPos("GI_Sheet_Ad", 1, 2, 3, 4, 5, 6, 7, 8, 0, 1);
    env->SetEditFormPos("GI_Sheet_Rpt", 10, 20, 30, 40, 0, 0, 0, 0, 2, 1);
    env->SetEditFormPos("GI_Sheet_Ad", 11, 12, 13, 14, 15, 16, 17, 18, 2, 0);
    const EditFormPos* ad = env->GetEditFormPos("GI_Sheet_Ad");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->Left, 11);
    EXPECT_EQ(ad->SheetPosition.Col, 15);
    EXPECT_EQ(ad->SheetPosition.Row, 16);
    EXPECT_EQ(ad->SheetPosition.LeftCol, 17);
    EXPECT_EQ(ad->SheetPosition.TopRow, 18);
    EXPECT_EQ(ad->OpenFlag, 0);
    EXPECT_TRUE(user.values.count({"EditForm Position", "GI_Sheet_Ad_Left"}) == 0); // not before the end
    env.reset();

    // Only the five placement values are saved per window; the sheet position and open flag stay
    // out of the store.
    const std::map<std::string, int32_t> expected = {
        {"GI_Sheet_Ad_Left", 11},   {"GI_Sheet_Ad_Top", 12},          {"GI_Sheet_Ad_Width", 13},
        {"GI_Sheet_Ad_Height", 14}, {"GI_Sheet_Ad_WindowState", 2},   {"GI_Sheet_Rpt_Left", 10},
        {"GI_Sheet_Rpt_Top", 20},   {"GI_Sheet_Rpt_Width", 30},       {"GI_Sheet_Rpt_Height", 40},
        {"GI_Sheet_Rpt_WindowState", 2},
    };
    std::map<std::string, int32_t> stored;
    // std::get throws if a placement was saved as text rather than as an int32_t.
    for (const auto& [key, value] : user.values)
        if (key.first == "EditForm Position")
            stored[key.second] = std::get<int32_t>(value);
    EXPECT_EQ(stored, expected);
}

TEST_F(indEnvironTest, RegHelpersWorkOnNestedSections)
{
    SeedComplete();
    const auto env = Make();
    // Section paths nest with '/', and a missing key or section reads as -1.
    env->RegWriteInt("Display/Channels/colwidth", "0", 55);
    env->RegWriteInt("Display/Channels/colwidth", "1", 66);
    env->RegWriteInt("Display/Banks/colwidth", "0", 77);
    EXPECT_EQ(env->RegReadInt("Display/Channels/colwidth", "1"), 66);
    EXPECT_EQ(env->RegReadInt("Display/Channels/colwidth", "2"), -1);
    EXPECT_EQ(env->RegReadInt("Display/Nothing/colwidth", "0"), -1);

    // Deletes the subtree named by the second argument under the first, leaving its sibling Banks
    // in place; an empty first argument starts at the top.
    env->RegDeleteKey("Display", "Channels/colwidth");
    EXPECT_EQ(env->RegReadInt("Display/Channels/colwidth", "0"), -1);
    EXPECT_EQ(env->RegReadInt("Display/Banks/colwidth", "0"), 77);
    env->RegDeleteKey("", "Display/Banks");
    EXPECT_EQ(env->RegReadInt("Display/Banks/colwidth", "0"), -1);
    // The helpers see the same loaded store, so the seeded ComPort reads as 3.
    EXPECT_EQ(env->RegReadInt("Global", "ComPort"), 3);
}
