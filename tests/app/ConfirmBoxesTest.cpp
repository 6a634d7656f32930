// The confirmation boxes ask through the prompter with the overlay's texts.
#include "app/ConfirmBoxes.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScriptedPrompter.h"

#include "foundation/cmcGTex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Prompter;

class ConfirmBoxes : public testing::Test {
protected:
    ConfirmBoxes()
    {
        // The overlay is given as a flat list of lines: each "#key" starts an entry and the lines
        // after it are its text. The clone-write entry's two lines with an empty line between them
        // come out as the message "Write?\n\nReally?", which the first test checks.
        table.SetTable({"#GI_Sys_AppTitle", "Title", "#GI_Mess_Confirm_CloneWrite", "Write?", "",
                        "Really?", "#GI_Mess_Confirm_CloneWriteClonePass", "Pass?", "#GI_Mess_Confirm_ImportFile",
                        "Import?", "#", "#GI_Mess_Confirm_Init", "Init?", "#GI_Mess_Confirm_Stun", "Stunned.",
                        "#GI_Mess_Maker_Caution", "Maker?", "#GI_Mess_Adjust_Caution", "Service?", "#End_Of_Ovl"});
    }

    cmcGTex table;
    GTexService::Scoped texts{table};
    testing_support::ManualScheduler scheduler; // the asynchronous answers come from it
    testing_support::ScriptedPrompter prompter;
};

} // namespace

TEST_F(ConfirmBoxes, EachBoxShowsItsMessageAndAnswersTheButton)
{
    // Each case pairs a box function that asks synchronously with the message and the buttons it
    // must show.
    const struct {
        Prompter::Answer (*box)();
        const char* text;
        Prompter::Buttons buttons;
    } cases[] = {
        {ConfirmCloneWrite, "Write?\n\nReally?", Prompter::Buttons::OkCancelDefaultCancel},
        {ConfirmCloneWriteClonePass, "Pass?", Prompter::Buttons::OkCancelDefaultCancel},
        {ConfirmImportFile, "Import?", Prompter::Buttons::OkCancelDefaultCancel},
        {ConfirmInit, "Init?", Prompter::Buttons::OkCancelDefaultCancel},
        {ConfirmStun, "Stunned.", Prompter::Buttons::Ok},
        {MakerCaution, "Maker?", Prompter::Buttons::OkCancelDefaultCancel},
        {ConfirmAdjustRead, "Service?", Prompter::Buttons::OkCancelDefaultCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The records are cleared and one Ok is queued for each case, so every box is checked on
        // its own and must consume exactly that answer.
        prompter.boxes.clear();
        prompter.answers = {Prompter::Answer::Ok};
        EXPECT_EQ(c.box(), Prompter::Answer::Ok);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // Every box takes its title from the overlay's application title and uses the Exclamation
        // icon. ConfirmStun is the only case with a lone Ok button.
        EXPECT_EQ(prompter.boxes[0].title, "Title");
        EXPECT_EQ(prompter.boxes[0].text, c.text);
        EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(prompter.boxes[0].buttons, c.buttons);
    }
    // A Cancel from the prompter is passed back unchanged.
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_EQ(ConfirmCloneWrite(), Prompter::Answer::Cancel);
}

// Asked inside a clone chain, the box answers only after the call returned, once.
TEST_F(ConfirmBoxes, TheAsynchronousBoxesAnswerAfterTheCallReturned)
{
    const struct {
        void (*box)(ConfirmDone);
        const char* text;
    } cases[] = {
        {ConfirmCloneWriteAsync, "Write?\n\nReally?"},
        {ConfirmCloneWriteClonePassAsync, "Pass?"},
        {ConfirmInitAsync, "Init?"},
        {MakerCautionAsync, "Maker?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.boxes.clear();
        prompter.answers = {Prompter::Answer::Cancel};
        std::vector<Prompter::Answer> answers;
        // The callback only records the answer. An empty record right after the call shows that
        // the answer is delivered later, not from inside the call.
        c.box([&](Prompter::Answer answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty());
        // Advancing the manual scheduler runs the deferred work. Exactly one answer must arrive,
        // and it is the scripted Cancel; every asynchronous box offers OK and Cancel with Cancel
        // as default.
        scheduler.AdvanceBy(10);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], Prompter::Answer::Cancel);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, c.text);
        EXPECT_EQ(prompter.boxes[0].buttons, Prompter::Buttons::OkCancelDefaultCancel);
    }
}
