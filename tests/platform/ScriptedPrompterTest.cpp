// The scripted prompter answers as a person would, from its scripts, and keeps the
// port's promise for the Async calls; the stderr prompter answers as a closed dialog.
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using platform::Prompter;
using testing_support::ScriptedPrompter;

class ScriptedPrompterTest : public testing::Test {
protected:
    // A port number check that says why it refuses, as the option dialogs do.
    Prompter::EntryRequest PortRequest()
    {
        Prompter::EntryRequest request;
        request.title = "COM port";
        request.maxLength = 4;
        // The check parses with std::stoi and counts empty text as 0, so an empty entry is refused
        // too. Each refusal opens a Stop box through the same prompter, which adds one record to
        // prompter.boxes; the tests count refusals that way.
        request.accept = [this](const std::string& text) {
            const int port = text.empty() ? 0 : std::stoi(text);
            // Both ends are accepted: "0" and "257" are refused, "1" and "256" pass.
            if (port >= 1 && port <= 256)
                return true;
            prompter.MessageBox("R5520", "1 to 256", Prompter::Icon::Stop, Prompter::Buttons::Ok);
            return false;
        };
        return request;
    }

    // Declared before the prompter, so it is constructed first and destroyed last. In these tests,
    // AdvanceBy on it is what delivers the prompter's Async answers.
    testing_support::ManualScheduler scheduler;
    ScriptedPrompter prompter;
};

TEST_F(ScriptedPrompterTest, AnEntryIsTypedAgainUntilTheCheckAcceptsIt)
{
    // typed is the script that entries take from the front; answer is what Entry must return;
    // refusals is the number of refusal boxes expected; left is how many script entries must
    // remain untaken.
    const struct Case {
        std::deque<Prompter::Text> typed;
        Prompter::Text answer;
        size_t refusals;
        size_t left;
    } cases[] = {
        {{"0", "257", "256", "9"}, "256", 2, 1},
        {{"12345"}, std::nullopt, 1, 0}, // the edit keeps "1234": refused, then nothing more typed
        {{"0", std::nullopt, "5"}, std::nullopt, 1, 1}, // Cancel after a refusal
        {{}, std::nullopt, 0, 0},                       // closed at once
    };
    // Trace of the first case: "0" is refused, "257" is refused and "256" is accepted, so there
    // are two boxes and "9" stays in the script.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // The fixture is built once for the whole loop, so the records from the previous case are
        // cleared here.
        prompter.boxes.clear();
        prompter.entries.clear();
        prompter.entryAnswers = c.typed;
        EXPECT_EQ(prompter.Entry(PortRequest()), c.answer);
        EXPECT_EQ(prompter.boxes.size(), c.refusals);
        EXPECT_EQ(prompter.entryAnswers.size(), c.left);
        // Entry records one request per call, however many retries the check forces. ASSERT stops
        // the case before entries[0] is read from an empty list.
        ASSERT_EQ(prompter.entries.size(), 1u);
        EXPECT_EQ(prompter.entries[0].title, "COM port");
    }
}

TEST_F(ScriptedPrompterTest, AnEntryKeepsOnlyItsMaximumOfCharacters)
{
    Prompter::EntryRequest request;
    request.maxLength = 3;
    // maxLength counts characters, not bytes. Each é is two bytes in UTF-8, so four of them are
    // cut to three, which is six bytes.
    prompter.entryAnswers = {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "ab"}; // four characters, eight bytes
    EXPECT_EQ(prompter.Entry(request), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // Text shorter than the maximum comes back unchanged.
    EXPECT_EQ(prompter.Entry(request), "ab");
}

TEST_F(ScriptedPrompterTest, AsyncAnswersComeAfterTheCallInTheOrderAsked)
{
    std::vector<std::string> journal;
    // Boxes take their answers from answers and entries take theirs from entryAnswers; the two
    // scripts are consumed independently.
    prompter.answers = {Prompter::Answer::Yes};
    prompter.entryAnswers = {"0", "7"};
    prompter.MessageBoxAsync("T", "Go on?", Prompter::Icon::Question, Prompter::Buttons::YesNo,
                             [&](Prompter::Answer answer) {
                                 journal.push_back(answer == Prompter::Answer::Yes ? "yes" : "other");
                                 // A question from a reply waits for a later tick.
                                 prompter.MessageBoxAsync("T", "Sure?", Prompter::Icon::Question,
                                                          Prompter::Buttons::YesNo, [&](Prompter::Answer again) {
                                                              journal.push_back(again == Prompter::Answer::No
                                                                                    ? "closed"
                                                                                    : "other");
                                                          });
                             });
    prompter.EntryAsync(PortRequest(), [&](Prompter::Text text) { journal.push_back(text.value_or("cancel")); });
    EXPECT_TRUE(journal.empty());
    // A box or entry is recorded when it is asked, before any answer is delivered.
    EXPECT_EQ(prompter.boxes.size(), 1u); // the box is up; the refusal comes when the person types
    EXPECT_EQ(prompter.entries.size(), 1u);
    // One tick delivers both pending answers in call order. Yes goes to the first question, whose
    // callback asks a new question. Then the entry's "0" is refused with a box and "7" is
    // accepted.
    scheduler.AdvanceBy(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"yes", "7"}));
    // Three boxes in all: the first question, the refusal and the question asked from the reply.
    EXPECT_EQ(prompter.boxes.size(), 3u); // the refusal of "0" and the second question
    scheduler.AdvanceBy(1);
    // The box script is now empty, so the second question gets No, the answer a closed YesNo box
    // gives.
    EXPECT_EQ(journal, (std::vector<std::string>{"yes", "7", "closed"}));
    scheduler.AdvanceBy(10);
    // Further ticks deliver nothing more.
    EXPECT_EQ(journal.size(), 3u); // each answer once
}

TEST_F(ScriptedPrompterTest, FileDialogsAnswerTheirScriptAndRecordTheRequest)
{
    // Open and save dialogs share one script, taken in call order.
    prompter.fileAnswers = {"/home/u/a.qcf", std::nullopt};
    Prompter::FileRequest request;
    request.folder = "/home/u/";
    request.suffix = "qcf";
    EXPECT_EQ(prompter.OpenFileDialog(request), "/home/u/a.qcf");
    request.name = "a.qcf";
    EXPECT_EQ(prompter.SaveFileDialog(request), std::nullopt);
    EXPECT_EQ(prompter.SaveFileDialog(request), std::nullopt); // the script has run out: Cancel
    // Every call is recorded, including the one made after the script ran out.
    ASSERT_EQ(prompter.files.size(), 3u);
    EXPECT_EQ(prompter.files[0].dialog, ScriptedPrompter::FileDialog::Open);
    EXPECT_EQ(prompter.files[0].request.folder, "/home/u/");
    EXPECT_EQ(prompter.files[1].dialog, ScriptedPrompter::FileDialog::Save);
    EXPECT_EQ(prompter.files[1].request.name, "a.qcf");
}

// Past its script, a box is closed, or Enter presses its default button: the first one,
// except in a question whose OK loses data.
TEST_F(ScriptedPrompterTest, PastTheScriptABoxIsClosedOrAnsweredWithEnter)
{
    const struct {
        Prompter::Buttons buttons;
        Prompter::Answer closed;
        Prompter::Answer enter;
    } cases[] = {
        {Prompter::Buttons::Ok, Prompter::Answer::Ok, Prompter::Answer::Ok},
        {Prompter::Buttons::OkCancel, Prompter::Answer::Cancel, Prompter::Answer::Ok},
        {Prompter::Buttons::YesNo, Prompter::Answer::No, Prompter::Answer::Yes},
        {Prompter::Buttons::YesNoCancel, Prompter::Answer::Cancel, Prompter::Answer::Yes},
        {Prompter::Buttons::OkCancelDefaultCancel, Prompter::Answer::Cancel, Prompter::Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        // The mode is set before each call, so each pair of calls tests both unscripted behaviours
        // on the same buttons.
        prompter.unscripted = ScriptedPrompter::Unscripted::Close;
        EXPECT_EQ(prompter.MessageBox("T", "t", Prompter::Icon::None, c.buttons), c.closed);
        prompter.unscripted = ScriptedPrompter::Unscripted::Enter;
        EXPECT_EQ(prompter.MessageBox("T", "t", Prompter::Icon::None, c.buttons), c.enter);
        // A scripted answer is returned as given, even Ok for a YesNo box. It is consumed, so the
        // next case starts with an empty script.
        prompter.answers = {Prompter::Answer::Ok};
        EXPECT_EQ(prompter.MessageBox("T", "t", Prompter::Icon::None, c.buttons), Prompter::Answer::Ok)
            << "the script comes first";
    }
}

// StderrPrompter hands back a shared Prompter. Its synchronous calls all return the closed answer
// or nullopt. Its Async answer still waits for a tick of the local scheduler.
TEST(StderrPrompter, AnswersEveryQuestionAsClosedAndAsyncOnesLater)
{
    testing_support::ManualScheduler scheduler;
    Prompter& prompter = platform::StderrPrompter();
    EXPECT_EQ(prompter.MessageBox("T", "t", Prompter::Icon::None, Prompter::Buttons::YesNo), Prompter::Answer::No);
    EXPECT_EQ(prompter.Entry({}), std::nullopt);
    EXPECT_EQ(prompter.OpenFileDialog({}), std::nullopt);
    EXPECT_EQ(prompter.SaveFileDialog({}), std::nullopt);
    std::vector<Prompter::Answer> answers;
    prompter.MessageBoxAsync("T", "t", Prompter::Icon::None, Prompter::Buttons::OkCancel,
                             [&](Prompter::Answer answer) { answers.push_back(answer); });
    EXPECT_TRUE(answers.empty());
    scheduler.AdvanceBy(1);
    // Closing an OkCancel box gives Cancel.
    EXPECT_EQ(answers, std::vector{Prompter::Answer::Cancel});
}

} // namespace
