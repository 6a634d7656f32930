// Qt's own texts through the real main window and its real dialogs: the buttons of a
// question, the file dialog, in the language chosen and back; and Enter at the question
// that would reset the radio, in German, presses Cancel.
#include "tests/support/BlankImage.h"
#include "tests/support/ProgramHarness.h"

#include "foundation/indEnviron.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::ProgramHarness;
using testing_support::RadioProgramHarness;
using testing_support::SimRadio;

void SwitchLanguage(ProgramHarness& program, int language)
{
    program.ShowLanguage(language);
}

// Runs `look` on the first modal dialog of type T to show after `trigger`, then closes it
// as Escape would. A modal dialog runs its own event loop, so a timer looks from inside it;
// after two seconds without one it gives up. Answers whether the dialog showed.
template <class T>
bool WhileShown(const std::function<void()>& trigger, const std::function<void(T&)>& look)
{
    bool shown = false;
    int waited = 0;
    QTimer poll;
    poll.callOnTimeout([&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !shown) {
            shown = true;
            look(*dialog);
            dialog->reject();
        }
        if (shown || ++waited > 400)
            poll.stop();
    });
    poll.start(5);
    trigger();
    return shown;
}

QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts.push_back(button->text());
    texts.sort();
    return texts;
}

TEST(QtTranslations, TheQuestionsButtonsAndTheFileDialogSpeakTheChosenLanguage)
{
    ProgramHarness program(ProgramHarness::Dialogs::Real);
    const struct {
        int language;
        QStringList buttons;
        const char* lookIn;
    } cases[] = {
        {1, {"Abbrechen", "OK"}, "Suchen in:"},
        {0, {"Cancel", "OK"}, "Look in:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lookIn);
        SwitchLanguage(program, c.language);

        QStringList buttons;
        EXPECT_TRUE(WhileShown<QMessageBox>([&] { program.ChooseFromMenu("CL_Model_Aus"); },
                                            [&](QMessageBox& box) { buttons = ButtonTexts(box); }))
            << "the model change asks first";
        EXPECT_EQ(buttons, c.buttons);

        QString lookIn;
        EXPECT_TRUE(WhileShown<QFileDialog>([&] { program.ChooseFromFileMenu("CL_Menu_File_Open"); },
                                            [&](QFileDialog& dialog) {
                                                if (auto* label = dialog.findChild<QLabel*>("lookInLabel"))
                                                    lookIn = label->text();
                                            }));
        EXPECT_EQ(lookIn, c.lookIn);
        program.Settle();
    }
}

// The radio's settings are one Enter away from lost: the box's default is Cancel.
TEST(QtTranslations, EnterAtTheGermanInitialiseQuestionLeavesTheRadioAsItWas)
{
    RadioProgramHarness program(SimRadio::Transport::Pty, {}, testing_support::MakeBlankImage(0),
                                ProgramHarness::Dialogs::Real);
    SwitchLanguage(program, 1);
    program.ChooseFromMenu(QStringLiteral("CL_Menu_Port_Com[%1]").arg(RadioProgramHarness::kComPort));

    QStringList buttons;
    QString pressed;
    program.ChooseFromMenu("CL_Menu_Clone_Init");
    ASSERT_TRUE(program.RunUntilCloneRests(200000, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !pressed.isEmpty())
            return;
        buttons = ButtonTexts(*box);
        pressed = box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("none");
        QTest::keyClick(box, Qt::Key_Return);
    }));
    EXPECT_EQ(buttons, (QStringList{"Abbrechen", "OK"}));
    EXPECT_EQ(pressed, "Abbrechen");
    EXPECT_EQ(program.Radio().InitialiseCount(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
