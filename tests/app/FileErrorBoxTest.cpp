// The file error box, with the shipped overlay as the main text table.
#include "app/FileErrorBox.h"

#include "foundation/cmcGTex.h"
#include "image/cmcQcfFile.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using platform::Prompter;

class FileErrorBoxTest : public testing::Test {
protected:
    FileErrorBoxTest() { overlay.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL"); }

    cmcGTex overlay;
    GTexService::Scoped texts{overlay};
    testing_support::ScriptedPrompter prompter;
};

// Each code shows the headline and, after a blank line, the one message that tells
// what went wrong: checked by its meaning, so a message of the wrong code shows.
TEST_F(FileErrorBoxTest, EachCodeShowsTheHeadlineAndItsOwnMessage)
{
    const struct {
        int code;
        const char* meaning;
    } cases[] = {
        {cmcQcfFile::kFileOpen, "could not be opened or created"},
        {cmcQcfFile::kFileAccess, "failed part-way"},
        {cmcQcfFile::kModel, "different radio model"},
        {cmcQcfFile::kExtra, "variant of the radio"},
        {cmcQcfFile::kMapRev, "memory-map revision"},
        {cmcQcfFile::kFormat, "damaged"},
        {cmcQcfFile::kCoverage, "incomplete"},
        {cmcQcfFile::kData, "outside the memory areas"},
        {cmcQcfFile::kNewer, "newer version"},
    };
    const std::string headline = overlay.GetText("GI_Mess_FileErr_Headline") + "\n\n";
    std::set<std::string> messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.boxes.clear();
        ShowFileError(c.code);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        const auto& box = prompter.boxes[0];
        EXPECT_EQ(box.title, overlay.GetText("GI_Sys_AppTitle"));
        EXPECT_EQ(box.icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(box.buttons, Prompter::Buttons::Ok);
        ASSERT_TRUE(box.text.starts_with(headline)) << box.text;
        const std::string message = box.text.substr(headline.size());
        EXPECT_NE(message.find(c.meaning), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line of the overlay";
        messages.insert(message);
    }
    EXPECT_EQ(messages.size(), std::size(cases));
}

TEST_F(FileErrorBoxTest, SuccessAndUnknownCodesShowNothing)
{
    for (int code : {int{cmcQcfFile::kOk}, -1, kLastFileErrorCode + 1})
        ShowFileError(code);
    EXPECT_TRUE(prompter.boxes.empty());
}

// The cause follows the code's message, so a full disk or a refused write says why;
// a CSV list's malformed file is not called a clone-data file.
TEST_F(FileErrorBoxTest, TheDetailFollowsAndACsvListIsCalledOne)
{
    const std::string headline = overlay.GetText("GI_Mess_FileErr_Headline") + "\n\n";
    ShowFileError(cmcQcfFile::kFileAccess, SystemReason("No space left on device"));
    ShowImportError(cmcQcfFile::kFormat, "In the CSV list, line 7: the row has 4 fields; this list has 6 columns.");
    ShowImportError(cmcQcfFile::kModel);
    ShowFileError(cmcQcfFile::kModel, SystemReason(""));
    ASSERT_EQ(prompter.boxes.size(), 4u);
    EXPECT_EQ(prompter.boxes[0].text, headline + overlay.GetText("GI_Mess_FileErr_FileAccess") +
                                          "\n\nThe system's reason: No space left on device");
    EXPECT_EQ(prompter.boxes[1].text, headline + overlay.GetText("GI_Mess_ImportErr_Format") +
                                          "\n\nIn the CSV list, line 7: the row has 4 fields; this list has 6 columns.");
    EXPECT_NE(prompter.boxes[1].text.find("CSV list file"), std::string::npos);
    EXPECT_EQ(prompter.boxes[1].text.find("clone-data"), std::string::npos);
    EXPECT_EQ(prompter.boxes[2].text, headline + overlay.GetText("GI_Mess_FileErr_Model"));
    EXPECT_EQ(prompter.boxes[3].text, prompter.boxes[2].text) << "no reason, no blank paragraph";
}

} // namespace
