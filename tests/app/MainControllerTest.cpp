// The main controller without a window: the idle task and the delayed re-check in
// virtual time, the sheet kinds, the image check, the window hand-over, sheets and their
// history, the close question and the model change.
#include "app/MainSheetKinds.h"
#include "foundation/EventIds.h"
#include "tests/app/MainFixture.h"
#include "tests/support/BlankImage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Prompter;
using testing_support::MainFixture;

// Adds nothing to MainFixture. gtest builds a fresh fixture for each test, so every test starts
// with its own controller, recording view, scripted prompter and manual clock.
class MainController : public MainFixture {};

// Records when the warning checks ran (each run posts EV_RefreshTreeBanks) and how many
// hex-dump refreshes followed.
struct CheckRecorder {
    // Listens from construction to destruction. Each loop case makes its own recorder, so runs and
    // refreshes from an earlier case never count toward the next.
    explicit CheckRecorder(cmcEvMan& bus, testing_support::ManualScheduler& clock) : bus(bus), clock(clock)
    {
        bus.AddListener<&CheckRecorder::OnEvent>(this);
    }
    ~CheckRecorder() { bus.RemoveListener<&CheckRecorder::OnEvent>(this); }
    void OnEvent(const cmcEvent& event)
    {
        // The time is read from the virtual clock when the bus delivers the post, not when the
        // check was scheduled.
        if (event.Id == EV_RefreshTreeBanks)
            runs.push_back(clock.NowMs());
        else if (event.Id == EV_RefreshHexDump)
            ++hexDumpRefreshes;
    }
    cmcEvMan& bus;
    testing_support::ManualScheduler& clock;
    std::vector<uint32_t> runs;
    int hexDumpRefreshes = 0;
};

TEST_F(MainController, EditsRunTheWarningChecksOnce250msAfterTheLastOne)
{
    BuildWindow();
    // Each case lists edit times in ms after the case's start, and the earliest time a run may
    // arrive, or none when nothing should run.
    const struct {
        std::vector<uint32_t> edits;
        std::optional<uint32_t> runAtOrAfter;
    } cases[] = {
        {{0, 100, 200}, 450},
        {{0}, 250},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edits.size());
        CheckRecorder recorder(bus, scheduler);
        const uint32_t start = scheduler.NowMs();
        for (const uint32_t at : c.edits) {
            // Moves the clock to start + at. Subtracting NowMs makes the step relative, so time
            // already advanced is not counted twice; for edits {0, 100, 200} the steps are 0, 100
            // and 100 ms.
            scheduler.AdvanceBy(start + at - scheduler.NowMs());
            main.ScheduleRecheck();
        }
        // Runs on to a full second after the start, well past any deadline, so every check that
        // will run at all has run.
        scheduler.AdvanceBy(start + 1000 - scheduler.NowMs());
        if (!c.runAtOrAfter) {
            EXPECT_TRUE(recorder.runs.empty());
            EXPECT_EQ(recorder.hexDumpRefreshes, 0);
            continue;
        }
        ASSERT_EQ(recorder.runs.size(), 1u);
        // The idle tick at or after the deadline runs them; its post arrives at the next pump.
        EXPECT_GE(recorder.runs[0], start + *c.runAtOrAfter);
        // A run may come up to one idle period late, since the tick must reach the deadline, plus
        // 10 ms for the post to be pumped.
        EXPECT_LE(recorder.runs[0], start + *c.runAtOrAfter + cuiMain::kIdleMs + 10);
        // Exactly one hex-dump refresh per run, even for three edits, so the edits collapse into
        // one check.
        EXPECT_EQ(recorder.hexDumpRefreshes, 1);
    }
}

// A kind that says which one it is.
class KindSheet : public cuiSheet {
public:
    KindSheet(const SheetContext& context, cmcGTex& table, const std::string& key, MainSheetKind kind)
        : cuiSheet(context, table, key), kind(kind)
    {
    }
    MainSheetKind kind;
};

// The factory given to MakeMainSheetKinds builds a KindSheet for every kind it is asked for. Any
// other sheet therefore came from CreateSheet's own path, and the loop counts it as Plain.
TEST_F(MainController, TheReferenceChoosesTheSheetKind)
{
    const SheetKinds kinds = MakeMainSheetKinds(
        [](MainSheetKind kind, const SheetContext& context, cmcGTex& table, const std::string& key) {
            return std::make_unique<KindSheet>(context, table, key, kind);
        });
    const SheetContext context{texts, *settings, measurer};
    // A bracketed prefix picks ChBank, Common or Channels. With no prefix, or an unlisted one, the
    // text after "K," decides: R, X, Q, x, q or M give MemoryChannels; A or no comma gives Plain.
    const struct {
        const char* reference;
        MainSheetKind kind;
    } cases[] = {
        {"[St_ChBank]K,Bank 0", MainSheetKind::ChBank},
        {"[St_Common]K,x", MainSheetKind::Common},
        {"[St_Channels]K,", MainSheetKind::Channels},
        {"K,R1", MainSheetKind::MemoryChannels},
        {"K,X", MainSheetKind::MemoryChannels},
        {"K,Q", MainSheetKind::MemoryChannels},
        {"K,x", MainSheetKind::MemoryChannels},
        {"K,q", MainSheetKind::MemoryChannels},
        {"K,M P,0", MainSheetKind::MemoryChannels},
        {"[Other]K,M", MainSheetKind::MemoryChannels},
        {"K,A", MainSheetKind::Plain},
        {"K", MainSheetKind::Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const auto sheet = CreateSheet(c.reference, context, texts, kinds);
        const auto* kind = dynamic_cast<KindSheet*>(sheet.get());
        EXPECT_EQ(kind ? kind->kind : MainSheetKind::Plain, c.kind);
        // Whatever the prefix and tail, the key is the text before the first comma.
        EXPECT_EQ(sheet->Key(), "K");
    }
}

TEST_F(MainController, TheImageCheckRefusesOtherModelsAndRevisions)
{
    // Writes the raw characters of `text` with no terminator.
    const auto poke = [](cmcEeprom& image, int address, std::string_view text) {
        image.WriteBlock(address, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
    };
    const struct {
        const char* name;
        std::function<void(cmcEeprom&)> change;
        ImageCheck withoutMaker;
        ImageCheck withMaker;
    } cases[] = {
        {"good", [](cmcEeprom&) {}, ImageCheck::Passed, ImageCheck::Passed},
        {"model code", [&](cmcEeprom& image) { poke(image, 0x643, "QM4411"); }, ImageCheck::Failed, ImageCheck::Failed},
        {"map revision", [](cmcEeprom& image) { image.SetByte(0x700, 1); }, ImageCheck::Failed, ImageCheck::Failed},
        {"maker", [&](cmcEeprom& image) { poke(image, 0xD38D, "OTHER In"); }, ImageCheck::Passed, ImageCheck::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh blank image, so the changes never pile up.
        cmcEeprom image = testing_support::MakeBlankImage(0);
        c.change(image);
        EXPECT_EQ(main.CheckImageModel(image, false), c.withoutMaker);
        // Only the maker case depends on the second argument: it passes with false and fails with
        // true.
        EXPECT_EQ(main.CheckImageModel(image, true), c.withMaker);
    }
}

TEST_F(MainController, TheHandOverStartsAnUntitledTemplateDocument)
{
    // Both are set to other values before the hand-over. The model type must come back as 0, while
    // the hidden toolbar must reach the view.
    settings->ModelType = 7;
    settings->ToolbarVisible = 0;
    BuildWindow();
    EXPECT_EQ(settings->ModelType, 0);
    EXPECT_EQ(main.Model().ModelType(), 0);
    EXPECT_EQ(main.ModelIdA(), kModelId);
    EXPECT_EQ(main.ModelIdB(), 1u);
    EXPECT_FALSE(view.toolBarVisible);
    EXPECT_EQ(view.caption, "Untitled[*] - " + AppTitle());
    EXPECT_FALSE(view.modified);
    EXPECT_TRUE(main.CurrentImage().Equals(main.Document().Template()));
    EXPECT_EQ(main.CheckImageModel(main.CurrentImage(), true), ImageCheck::Passed);
    EXPECT_EQ(view.treeName, "GI_Tree_Main");
    EXPECT_EQ(view.rootSuffix, texts.GetLine("GI_AppInd_ModelTree", 0));
    // The idle task opened the first node's sheet.
    ASSERT_NE(view.shown, nullptr);
    // The shown sheet's reference equals the Param of the tree's first node, so BuildWindow's
    // Settle let the idle task open it.
    EXPECT_EQ(view.shown->GetSheetRef(), view.tree->First()->Cell().Param);
    EXPECT_EQ(main.Navigation().OpenSheetObject(), view.shown.get());
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(MainController, SelectingTheOpenSheetsNodeKeepsTheSheet)
{
    BuildWindow();
    cuiSheet* first = view.shown.get();
    ASSERT_NE(first, nullptr);
    // The selected node is still the open sheet's node, so the same object stays shown and nothing
    // is retired.
    main.OnTreeChange();
    EXPECT_EQ(view.shown.get(), first);
    EXPECT_TRUE(view.retired.empty());
}

TEST_F(MainController, EachSheetIsRetiredBeforeTheNextIsShown)
{
    BuildWindow();
    const std::string a = view.tree->First()->Cell().Param;
    ASSERT_TRUE(view.SelectTreeNode("[St_Channels]GI_Sheet_NetworkList"));
    main.OnTreeChange();
    const std::string b = view.shown->GetSheetRef();
    EXPECT_EQ(b, "[St_Channels]GI_Sheet_NetworkList");
    // Sheet a was retired when b was shown, and b is retired now, so two are retired. No show ever
    // arrived while another sheet was still shown.
    main.OpenSheet(a);
    EXPECT_EQ(view.showsOverAShownSheet, 0);
    ASSERT_EQ(view.retired.size(), 2u);
    EXPECT_EQ(main.Navigation().OpenSheetObject(), view.shown.get());
    // One entry per sheet, the newest first, each with its whole reference.
    ASSERT_EQ(main.Navigation().History().Entries().size(), 2u);
    EXPECT_EQ(main.Navigation().History().Entries()[0].reference, b);
    EXPECT_EQ(main.Navigation().History().Entries()[1].reference, a);
    EXPECT_TRUE(main.Navigation().History().Find("GI_Sheet_NetworkList").has_value());
    // Find does not match a name that is only the start of a stored one.
    EXPECT_FALSE(main.Navigation().History().Find("GI_Sheet_Network").has_value());
    // Closing retires the last one, and the idle task opens nothing more.
    main.OnClose();
    EXPECT_EQ(view.shown, nullptr);
    EXPECT_EQ(main.Navigation().OpenSheetObject(), nullptr);
    const size_t retired = view.retired.size();
    // Lets the idle task run after the close; it must open no further sheet.
    Settle();
    EXPECT_EQ(view.retired.size(), retired);
    EXPECT_EQ(view.shown, nullptr);
}

TEST_F(MainController, TheCloseQuestion)
{
    using Answer = Prompter::Answer;
    const struct {
        const char* name;
        bool locked;
        bool modified;
        std::optional<Answer> answer;
        bool closes;
        size_t boxes; // the question, and the error box of a failed save
    } cases[] = {
        {"locked", true, true, std::nullopt, false, 0},
        {"unmodified", false, false, std::nullopt, true, 0},
        {"modified, Cancel", false, true, Answer::Cancel, false, 1},
        {"modified, No", false, true, Answer::No, true, 1},
        {"modified, Yes, the save fails", false, true, Answer::Yes, false, 2},
    };
    // "plain" is a file, so a save to plain/doc.qcf needs a folder where a file stands, and it
    // fails.
    folder.Write("plain", "a file, not a folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedPrompter script;
        testing_support::RecordingMainView window(texts);
        // Each case builds its own controller and window, not the fixture's main, so the lock, the
        // edit and the scripted answers start fresh.
        indMain controller({*settings, texts, bus, measurer, R5520_DATA_DIR, folder.Path().string()});
        controller.BuildMainWindow(window);
        // Titled in a folder that cannot exist, so a save fails.
        controller.Document().SetFileName(folder.Path("plain").string() + "/doc.qcf");
        if (c.modified)
            SetComment(controller.CurrentImage(), "CHANGED");
        controller.SetInteractionLock(c.locked);
        if (c.answer)
            script.answers.push_back(*c.answer);
        // A locked controller neither asks nor closes. An unmodified one closes without asking.
        // Yes leads to the failed save's error box and stays open. Window placement is stored only
        // when closing.
        EXPECT_EQ(controller.OnCloseQuery(), c.closes);
        EXPECT_EQ(script.boxes.size(), c.boxes);
        EXPECT_EQ(window.placementsStored, c.closes ? 1 : 0);
        // In no case, Yes included, does the document reach the disk.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("plain") / "doc.qcf"));
        // Ends each controller before the next case builds another on the same bus.
        controller.OnClose();
    }
}

TEST_F(MainController, TheModelChange)
{
    using Answer = Prompter::Answer;
    const struct {
        const char* name;
        int type;
        std::vector<Answer> answers; // the change question, then the save question
        bool modified;
        bool changes;
        size_t boxes;
    } cases[] = {
        {"same type", 0, {}, false, false, 0},
        {"Cancel", 1, {Answer::Cancel}, false, false, 1},
        {"OK, unmodified", 1, {Answer::Ok}, false, true, 1},
        {"OK, modified, the save question cancelled", 1, {Answer::Ok, Answer::Cancel}, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedPrompter script;
        testing_support::RecordingMainView window(texts);
        settings->ModelType = 0;
        indMain controller({*settings, texts, bus, measurer, R5520_DATA_DIR, folder.Path().string()});
        controller.BuildMainWindow(window);
        // Loading from a file names the document, so IsUntitled afterwards tells whether the
        // change replaced it.
        const std::string path = WriteDocument("typed.qcf", controller.Document().Template());
        ASSERT_EQ(controller.LoadFile(path, false), 0);
        if (c.modified)
            SetComment(controller.CurrentImage(), "EDIT");
        cmcEeprom before;
        before.Assign(controller.CurrentImage());
        // Clears the boxes from loading, so only those from ChangeModel are counted.
        script.boxes.clear();
        for (const Answer answer : c.answers)
            script.answers.push_back(answer);
        controller.ChangeModel(c.type);
        EXPECT_EQ(script.boxes.size(), c.boxes);
        // Accepted or not, the change leaves the current image's bytes as they were.
        EXPECT_TRUE(controller.CurrentImage().Equals(before)); // the document's bytes stay
        const int expected = c.changes ? c.type : 0;
        EXPECT_EQ(settings->ModelType, expected);
        EXPECT_EQ(controller.Model().ModelType(), expected);
        EXPECT_EQ(ModelTypeFromImage(controller.Document().Template()), expected);
        // The new type reaches the settings, the model, the template's bytes, the variant code and
        // the tree's root suffix. A refused change leaves all of them at type 0.
        EXPECT_EQ(controller.ModelIdB(), VariantCodeForModelType(expected));
        EXPECT_EQ(controller.Document().IsUntitled(), c.changes);
        EXPECT_EQ(window.rootSuffix, texts.GetLine("GI_AppInd_ModelTree", expected));
        if (c.changes) {
            // After a change the new untitled document starts unmodified.
            EXPECT_FALSE(controller.Document().RefreshModified());
        }
        controller.OnClose();
    }
}

TEST_F(MainController, TheImportErrorBoxShowsKnownCodesOnly)
{
    // Codes 1, 6, 9, 10 and 13 have texts here; 0, 14 and -1 show no box.
    const struct {
        int code;
        const char* key; // nullptr: no box
    } cases[] = {
        {0, nullptr},
        {1, "GI_Mess_FileErr_FileOpen"},
        {6, "GI_Mess_ImportErr_Format"},
        {9, "GI_Mess_FileErr_Newer"},
        {10, "GI_Mess_ImportErr_ChNo"},
        {13, "GI_Mess_ImportErr_ChType"},
        {14, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.boxes.clear();
        // The method is static, yet its box lands in the fixture's prompter, which is why the
        // boxes are cleared before each call.
        indMain::ShowImportError(c.code);
        if (!c.key) {
            EXPECT_TRUE(prompter.boxes.empty());
            continue;
        }
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // The box text is the headline, a blank line, then the code's message, under the program
        // title.
        EXPECT_EQ(prompter.boxes[0].text, texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + texts.GetText(c.key));
        EXPECT_EQ(prompter.boxes[0].title, AppTitle());
    }
    // The name and index are joined with '#': "Bank" and 3 give "Bank#3".
    EXPECT_EQ(indMain::MakeIndexedName("Bank", 3), "Bank#3");
}

TEST_F(MainController, BusEventsReachTheWindow)
{
    BuildWindow();
    int menuRefreshes = 0;
    int toolBarRefreshes = 0;
    struct Counter {
        int& menus;
        int& tools;
        void OnEvent(const cmcEvent& event)
        {
            // Each comparison adds 1 on a match and 0 otherwise.
            menus += event.Id == EV_RefreshMenus;
            tools += event.Id == EV_RefreshToolBar;
        }
    } counter{menuRefreshes, toolBarRefreshes};
    bus.AddListener<&Counter::OnEvent>(&counter);
    bus.Send(EV_UiStateChanged);
    // The text of a status message goes to the window's status.
    bus.SendWithText(EV_StatusMessage, 0xFFFF, 0x80, "refused");
    // Removed before the compare-base part, so the counts cover only the two sends above.
    bus.RemoveListener<&Counter::OnEvent>(&counter);
    EXPECT_EQ(menuRefreshes, 1);
    EXPECT_EQ(toolBarRefreshes, 1);
    EXPECT_EQ(view.status, "refused");
    SetComment(main.CurrentImage(), "BASE");
    // The event takes the current image, with its new comment, as the comparison base.
    bus.Send(EV_TakeCompareBase);
    EXPECT_TRUE(main.Document().Compare().Equals(main.CurrentImage()));
}

} // namespace
