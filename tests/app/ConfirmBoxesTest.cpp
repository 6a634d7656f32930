// The confirmation boxes ask through the prompter with the overlay's texts.
#include "app/ConfirmBoxes.h"
#include "tests/support/ScriptedPrompter.h"

#include "foundation/cmcGTex.h"

#include <gtest/gtest.h>

namespace {

using platform::Prompter;

class ConfirmBoxes : public testing::Test {
protected:
    ConfirmBoxes()
    {
        table.SetTable({"#GI_Sys_AppTitle", "Title", "#GI_Mess_Confirm_CloneWrite", "Write?", "",
                        "Really?", "#GI_Mess_Confirm_CloneWriteClonePass", "Pass?", "#GI_Mess_Confirm_ImportFile",
                        "Import?", "#", "#GI_Mess_Confirm_Init", "Init?", "#GI_Mess_Confirm_Stun", "Stunned.",
                        "#GI_Mess_Maker_Caution", "Maker?", "#End_Of_Ovl"});
    }

    cmcGTex table;
    GTexService::Scoped texts{table};
    testing_support::ScriptedPrompter prompter;
};

} // namespace

TEST_F(ConfirmBoxes, EachBoxShowsItsMessageAndAnswersTheButton)
{
    const struct {
        Prompter::Answer (*box)();
        const char* text;
        Prompter::Buttons buttons;
    } cases[] = {
        {ConfirmCloneWrite, "Write?\n\nReally?", Prompter::Buttons::OkCancel},
        {ConfirmCloneWriteClonePass, "Pass?", Prompter::Buttons::OkCancel},
        {ConfirmImportFile, "Import?", Prompter::Buttons::OkCancel},
        {ConfirmInit, "Init?", Prompter::Buttons::OkCancel},
        {ConfirmStun, "Stunned.", Prompter::Buttons::Ok},
        {MakerCaution, "Maker?", Prompter::Buttons::OkCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.boxes.clear();
        prompter.answers = {Prompter::Answer::Ok};
        EXPECT_EQ(c.box(), Prompter::Answer::Ok);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].title, "Title");
        EXPECT_EQ(prompter.boxes[0].text, c.text);
        EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(prompter.boxes[0].buttons, c.buttons);
    }
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_EQ(ConfirmCloneWrite(), Prompter::Answer::Cancel);
}
