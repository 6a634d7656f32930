// The option dialogs' requests, as the controller builds them, in the program's entry
// dialog on the screen (offscreen): the layout, the masked echo, the refusal loop.
#include "platform/qt/QtEntryDialog.h"
#include "tests/app/MainFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using platform::Prompter;
using platform::QtEntryDialog;

// Each test builds the real Qt entry dialog from the request the controller itself produced, so
// layout and validation are checked against what the controller asks for rather than a
// hand-written request.
class CommOptionQtDialogTest : public testing_support::MainFixture {
protected:
    // The clone password's request, as the controller asks it (the script cancels it).
    Prompter::EntryRequest ClonePasswordRequest()
    {
        // The callback ignores the outcome. Settle runs the controller's queued work, so the
        // request reaches the scripted prompter, which must record exactly one entry.
        main.ClonePasswordDialog([](bool) {});
        Settle();
        EXPECT_EQ(prompter.entries.size(), 1u);
        return prompter.entries.back();
    }
    static QPushButton& Button(QtEntryDialog& dialog, int index)
    {
        // The buttons are found in creation order. The text checks in the first test pin index 0
        // as OK and index 1 as Cancel.
        return *dialog.findChildren<QPushButton*>().at(index);
    }
};

TEST_F(CommOptionQtDialogTest, TheButtonsSitUnderTheEditCancelAtTheRightOkToItsLeft)
{
    QtEntryDialog dialog(ClonePasswordRequest(), nullptr);
    dialog.show();
    QPushButton& ok = Button(dialog, 0);
    QPushButton& cancel = Button(dialog, 1);
    EXPECT_EQ(ok.text().toStdString(), texts.GetLine("GI_AppInd_Opt_ClonePwd_Buttons", 0));
    EXPECT_EQ(cancel.text().toStdString(), texts.GetLine("GI_AppInd_Opt_ClonePwd_Buttons", 1));
    // The gap is half a button height, and a button is two font lines high, so the gap is one font
    // line. For example, a 13 px font gives 26 px buttons and a 13 px gap at the right edge and
    // between the buttons.
    const int gap = cancel.height() / 2;
    EXPECT_EQ(cancel.height(), 2 * dialog.fontMetrics().height());
    EXPECT_EQ(cancel.x() + cancel.width(), dialog.width() - gap); // the right margin
    EXPECT_EQ(ok.x() + ok.width() + gap, cancel.x());
    EXPECT_EQ(ok.y(), cancel.y());
    EXPECT_GT(ok.y(), dialog.Edit().y() + dialog.Edit().height());
    // The edit is as wide as this twenty-character sample in the dialog's font, so its width
    // follows the font rather than a fixed pixel count.
    EXPECT_EQ(dialog.Edit().width(), dialog.fontMetrics().horizontalAdvance("****************WWWW"));
    EXPECT_TRUE(ok.isDefault());
}

TEST_F(CommOptionQtDialogTest, ThePasswordEchoesMaskedAndARefusedEntryKeepsTheDialogOpen)
{
    QtEntryDialog dialog(ClonePasswordRequest(), nullptr);
    dialog.show();
    // The text is inserted directly because key clicks cannot carry it. The edit shows one mask
    // character per character, so two characters show as two asterisks.
    dialog.Edit().insert(QString::fromUtf8("\xE2\x82\xAC" "1")); // QTest types only ASCII
    EXPECT_EQ(dialog.Edit().displayText(), "**");
    // Return triggers the default OK button. This first entry is refused, so the Stop box appears
    // and the dialog stays shown and unaccepted.
    QTest::keyClick(&dialog.Edit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppInd_Opt_ClonePwd_OutofRange"));
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Stop);

    // Selecting all first makes the insert replace the refused text instead of appending to it.
    dialog.Edit().selectAll();
    dialog.Edit().insert(QString::fromUtf8("p\xC3\xA4ss"));
    QTest::keyClick(&dialog.Edit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Text() returns the accepted entry as the same UTF-8 bytes that were inserted, and no second
    // box was shown.
    EXPECT_EQ(dialog.Text(), "p\xC3\xA4ss");
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(CommOptionQtDialogTest, EscapeCancels)
{
    QtEntryDialog dialog(ClonePasswordRequest(), nullptr);
    dialog.show();
    QTest::keyClicks(&dialog.Edit(), "abc");
    // Escape rejects the dialog even with text typed, and it shows no box.
    QTest::keyClick(&dialog.Edit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.boxes.empty());
}

} // namespace
