// The Qt dialogs answer what the person does in them. The modal calls wait in their
// own event loop, so each test acts on the dialog from a timer once it shows.
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEntryDialog.h"
#include "platform/qt/QtPrompter.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using platform::Prompter;
using platform::QtPrompter;

// Keeps a picture of each dialog for a person to look at, when R5520_RENDER_DIR names a folder.
void RenderIfAsked(QWidget& dialog, const char* name)
{
    // An unset or empty variable leaves no picture behind.
    const QString folder = qEnvironmentVariable("R5520_RENDER_DIR");
    if (!folder.isEmpty())
        dialog.grab().save(folder + "/" + name + ".png");
}

// A question of the moment: the window asks for no minimise or maximise button.
void ExpectNoMinMaxButtons(const QWidget& dialog)
{
    // Either hint set fails the check, and the dialog's class name is printed with the failure.
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << dialog.metaObject()->className();
}

class QtPrompterTest : public testing::Test {
protected:
    // Deleting the dialogs also closes them, so none carries over into the next test's Shown()
    // search.
    ~QtPrompterTest() override
    {
        // A dialog a failed test left open must not answer the next test's question.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                delete dialog;
    }

    // The first visible top-level dialog of type T, after the pending events ran.
    template <class T>
    static T* Shown()
    {
        // Runs pending events first, so that a dialog shown or closed just before counts as it now
        // is.
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Runs `act` on the dialog of type T once it shows, from the event loop it waits in.
    // Two seconds after the question, every dialog still open is rejected, so a dialog
    // that never shows or a box nobody expected fails the test instead of hanging it.
    template <class T>
    void WhenShown(std::function<void(T&)> act)
    {
        // The poll is reused by successive cases, so its counters start fresh on each call.
        waited_ = 0;
        acted_ = false;
        // Drops the previous case's handler; otherwise it would fire too, with a reference to a
        // case that is already gone.
        poll_.disconnect();
        poll_.callOnTimeout([this, act] {
            // acted_ lets act run once only; after that each tick just counts towards the timeout.
            if (!acted_) {
                if (T* dialog = Shown<T>()) {
                    acted_ = true;
                    act(*dialog);
                    return;
                }
            }
            // 400 ticks of 5 ms is the two seconds. Rejecting every visible dialog ends the modal
            // call so the test can fail instead of hanging.
            if (++waited_ > 400) {
                poll_.stop();
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                        dialog->reject();
            }
        });
        poll_.start(5);
    }

    // Types the name into the file name box and presses the Open or Save button.
    static void Choose(QFileDialog& dialog, const QString& name)
    {
        // "fileNameEdit" is the object name of the name box inside the widget-based QFileDialog.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // accept() is virtual, so QFileDialog's own accept runs and takes the typed name.
        static_cast<QDialog&>(dialog).accept();
    }

    static void Click(QMessageBox& box, QMessageBox::StandardButton button)
    {
        // A real mouse click on the button goes through the same path as a person's click.
        QTest::mouseClick(box.button(button), Qt::LeftButton);
    }

    // Lets deleteLater() of the closed dialogs run.
    static void Settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone does not run deferred deletions posted at the current loop level, so
        // they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Widget file dialogs are asked for so that a QFileDialog appears among the top-level widgets
    // where WhenShown can find it.
    QtPrompter prompter{QtPrompter::FileDialogs::Widgets};
    QTimer poll_;
    int waited_ = 0;
    bool acted_ = false;
};

// --- message boxes ----------------------------------------------------------------

TEST_F(QtPrompterTest, AQuestionShowsWhatWasAskedAndAnswersTheButtonPressed)
{
    // Each row pairs what is asked (icon and buttons) with what Qt must show, and with the answer
    // one press must give.
    const struct Case {
        Prompter::Icon icon;
        Prompter::Buttons buttons;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
        int press; // a standard button, or Qt::Key_Escape, Qt::Key_Return or Qt::Key_Enter
        Prompter::Answer answer;
    } cases[] = {
        {Prompter::Icon::Exclamation, Prompter::Buttons::YesNoCancel, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, Prompter::Answer::No},
        {Prompter::Icon::Question, Prompter::Buttons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, Prompter::Answer::Yes},
        {Prompter::Icon::Stop, Prompter::Buttons::OkCancel, QMessageBox::Critical,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, Prompter::Answer::Cancel},
        {Prompter::Icon::None, Prompter::Buttons::OkCancel, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok, Prompter::Answer::Ok},
        // Escape closes the box: No where there is no Cancel, Cancel where there is.
        {Prompter::Icon::Information, Prompter::Buttons::YesNo, QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No, Qt::Key_Escape, Prompter::Answer::No},
        {Prompter::Icon::Exclamation, Prompter::Buttons::YesNoCancel, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Qt::Key_Escape, Prompter::Answer::Cancel},
        // Enter presses the default button: the first, except in a question whose OK loses data.
        {Prompter::Icon::Exclamation, Prompter::Buttons::OkCancel, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, Qt::Key_Return, Prompter::Answer::Ok},
        {Prompter::Icon::Exclamation, Prompter::Buttons::YesNoCancel, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Qt::Key_Return, Prompter::Answer::Yes},
        {Prompter::Icon::Exclamation, Prompter::Buttons::OkCancelDefaultCancel, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, Qt::Key_Return, Prompter::Answer::Cancel},
        {Prompter::Icon::Exclamation, Prompter::Buttons::OkCancelDefaultCancel, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, Qt::Key_Enter, Prompter::Answer::Cancel},
        {Prompter::Icon::Exclamation, Prompter::Buttons::OkCancelDefaultCancel, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Prompter::Answer::Ok},
    };
    for (const Case& c : cases) {
        // The case's index in the table, taken as a pointer difference.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        WhenShown<QMessageBox>([&c](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "R5520 Clone Programmer");
            ExpectNoMinMaxButtons(box);
            EXPECT_EQ(box.text(), "a.qcf <b>changed</b>\nSave?"); // not taken for markup
            EXPECT_EQ(box.icon(), c.shownIcon);
            EXPECT_EQ(box.standardButtons(), c.shownButtons);
            // The three keys are typed on the box; any other value is taken as a standard button
            // to click.
            if (c.press == Qt::Key_Escape || c.press == Qt::Key_Return || c.press == Qt::Key_Enter)
                QTest::keyClick(&box, static_cast<Qt::Key>(c.press));
            else
                Click(box, static_cast<QMessageBox::StandardButton>(c.press));
        });
        // MessageBox blocks in the box's own event loop, and the poll acts on the box from inside
        // that loop.
        EXPECT_EQ(prompter.MessageBox("R5520 Clone Programmer", "a.qcf <b>changed</b>\nSave?", c.icon, c.buttons),
                  c.answer);
        // Proves the answer came from the act, not from the two-second rejection.
        EXPECT_TRUE(acted_);
        Settle();
        EXPECT_EQ(Shown<QMessageBox>(), nullptr);
    }
}

TEST_F(QtPrompterTest, AMessageWithOnlyOkDoesNotWaitAndStaysUntilClosed)
{
    // With Ok as the only button, the call returns Ok at once while the box stays on screen.
    EXPECT_EQ(prompter.MessageBox("Title", "Cannot open 'x'.", Prompter::Icon::Stop, Prompter::Buttons::Ok),
              Prompter::Answer::Ok);
    QMessageBox* box = Shown<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Title");
    EXPECT_EQ(box->text(), "Cannot open 'x'.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    RenderIfAsked(*box, "message-ok");
    Click(*box, QMessageBox::Ok);
    Settle();
    EXPECT_EQ(Shown<QMessageBox>(), nullptr);
}

// A window manager draws the title in a bar that also holds the window's icon and its
// buttons, often in a bold font: a short question under a long title must leave it room.
TEST_F(QtPrompterTest, AMessageBoxIsWideEnoughForItsWholeTitle)
{
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    // The box must be at least the bold title's width plus 100 pixels for the title bar's icon and
    // buttons.
    constexpr int kTitleBarButtons = 100; // icon, minimise, maximise and close, at the least
    for (const char* title : {"R5520 Programmiersoftware", "R5520 Clone Programmer - a rather long document name.qcf"}) {
        SCOPED_TRACE(title);
        prompter.MessageBoxAsync(title, "Go on?", Prompter::Icon::Question, Prompter::Buttons::OkCancel,
                                 [](Prompter::Answer) {});
        QMessageBox* box = Shown<QMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + kTitleBarButtons);
        RenderIfAsked(*box, "message-title");
        // Each title gets its own box, closed and deleted before the next one is asked.
        box->reject();
        Settle();
    }
}

TEST_F(QtPrompterTest, AnAsyncQuestionReturnsAtOnceAndAnswersOnceWhenPressed)
{
    std::vector<Prompter::Answer> answers;
    prompter.MessageBoxAsync("Title", "Write to the radio?", Prompter::Icon::Exclamation, Prompter::Buttons::OkCancel,
                             [&](Prompter::Answer answer) { answers.push_back(answer); });
    // Nothing is answered before the press, because MessageBoxAsync does not wait.
    EXPECT_TRUE(answers.empty());
    QMessageBox* box = Shown<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Write to the radio?");
    RenderIfAsked(*box, "message-okcancel");
    Click(*box, QMessageBox::Ok);
    Settle();
    // Exactly one answer, Ok, after a single press.
    EXPECT_EQ(answers, std::vector{Prompter::Answer::Ok});
    EXPECT_EQ(Shown<QMessageBox>(), nullptr);
}

TEST_F(QtPrompterTest, AnAsyncQuestionThatGoesWithItsOwnerAnswersAsClosed)
{
    auto* owner = new QDialog;
    // open() shows the owner modally without blocking, so it becomes the window the box is placed
    // over.
    owner->open(); // the window the person works in
    QCoreApplication::processEvents();
    std::vector<Prompter::Answer> answers;
    prompter.MessageBoxAsync("Title", "Go on?", Prompter::Icon::Question, Prompter::Buttons::YesNo,
                             [&](Prompter::Answer answer) { answers.push_back(answer); });
    QMessageBox* box = Shown<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), owner);
    delete owner;
    // Deleting the owner takes the box with it, but the answer is expected only later, from the
    // event loop.
    EXPECT_TRUE(answers.empty()); // not from inside the owner's destructor
    Settle();
    // A Yes/No box closed without a press answers No.
    EXPECT_EQ(answers, std::vector{Prompter::Answer::No});
}

// --- the entry dialog -------------------------------------------------------------

Prompter::EntryRequest PortRequest()
{
    Prompter::EntryRequest request;
    request.title = "IP port";
    request.notice = "Port of the radio's network adapter\n(1024 to 65535)";
    request.text = "41000";
    // Five digits cover the highest port, 65535.
    request.maxLength = 5;
    // The edit is as wide as this sample in the dialog's font, as checked in the layout test.
    request.widthSample = "65535WWWW";
    request.okCaption = "OK";
    request.cancelCaption = "Cancel";
    request.buttonWidthSample = "WWCancelWW";
    return request;
}

TEST_F(QtPrompterTest, TheEntryDialogAnswersWhatWasTypedWithinItsLimit)
{
    const struct Case {
        int maxLength;
        bool masked;
        const char* typed;
        int key; // Qt::Key_Return presses OK, Qt::Key_Escape cancels
        std::optional<std::string> answer;
        const char* shown;
    } cases[] = {
        {5, false, "1024", Qt::Key_Return, "1024", "1024"},
        {5, false, "123456789", Qt::Key_Return, "12345", "12345"}, // the edit refuses the rest
        {0, false, "192.168.100.200", Qt::Key_Return, "192.168.100.200", "192.168.100.200"},
        {10, true, "s3cret", Qt::Key_Return, "s3cret", "******"},
        {10, true, "s3cret", Qt::Key_Escape, std::nullopt, "******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Prompter::EntryRequest request = PortRequest();
        request.maxLength = c.maxLength;
        request.masked = c.masked;
        WhenShown<platform::QtEntryDialog>([&c](platform::QtEntryDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "IP port");
            EXPECT_EQ(dialog.Edit().text(), "41000");
            ExpectNoMinMaxButtons(dialog);
            // The starting text is expected to be selected, so the typed characters replace it.
            QTest::keyClicks(&dialog.Edit(), c.typed); // replaces the selected text
            EXPECT_EQ(dialog.Edit().displayText(), c.shown);
            QTest::keyClick(&dialog.Edit(), static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(prompter.Entry(request), c.answer);
        EXPECT_TRUE(acted_);
        Settle();
    }
}

TEST_F(QtPrompterTest, TheEntryDialogShowsTheNoticeAndButtonsAndAnswersNothingOnCancel)
{
    WhenShown<platform::QtEntryDialog>([](platform::QtEntryDialog& dialog) {
        // The notice is taken to be the dialog's only QLabel when no description is asked for.
        const QLabel* notice = dialog.findChild<QLabel*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), "Port of the radio's network adapter\n(1024 to 65535)");
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), "OK");
        EXPECT_TRUE(buttons[0]->isDefault());
        EXPECT_EQ(buttons[1]->text(), "Cancel");
        // Both buttons are the same width, set from buttonWidthSample.
        EXPECT_EQ(buttons[0]->width(), buttons[1]->width());
        // Cancel at the right, OK to its left, under the edit.
        EXPECT_LT(buttons[0]->x(), buttons[1]->x());
        EXPECT_GT(buttons[0]->y(), dialog.Edit().y());
        EXPECT_EQ(dialog.Edit().width(), dialog.fontMetrics().horizontalAdvance("65535WWWW"));
        RenderIfAsked(dialog, "entry");
        QTest::mouseClick(buttons[1], Qt::LeftButton);
    });
    EXPECT_EQ(prompter.Entry(PortRequest()), std::nullopt);
    EXPECT_TRUE(acted_);
}

TEST_F(QtPrompterTest, ARefusedEntryKeepsTheDialogOpenForAnotherTry)
{
    std::vector<std::string> checked;
    Prompter::EntryRequest request = PortRequest();
    // The check runs on every OK; returning false keeps the dialog open.
    request.accept = [&](const std::string& text) {
        checked.push_back(text);
        if (std::stoi(text) >= 1024)
            return true;
        // A box with only Ok returns at once, so the check returns false while the box is still
        // shown, ready for the act to find.
        prompter.MessageBox("R5520", "Out of range", Prompter::Icon::Stop, Prompter::Buttons::Ok);
        return false;
    };
    WhenShown<platform::QtEntryDialog>([this](platform::QtEntryDialog& dialog) {
        QTest::keyClicks(&dialog.Edit(), "1023");
        QTest::keyClick(&dialog.Edit(), Qt::Key_Return);
        // The dialog is still open after the refused 1023.
        EXPECT_TRUE(dialog.isVisible());
        QMessageBox* refusal = Shown<QMessageBox>();
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->text(), "Out of range");
        EXPECT_EQ(refusal->parentWidget(), &dialog); // over the dialog, not under it
        RenderIfAsked(*refusal, "entry-refused");
        Click(*refusal, QMessageBox::Ok);
        // Selects all the text so that the next typing replaces "1023" instead of adding to it.
        dialog.Edit().selectAll();
        QTest::keyClicks(&dialog.Edit(), "1024");
        QTest::keyClick(&dialog.Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(prompter.Entry(request), "1024");
    // The check saw both tries in order, which shows the dialog stayed open between them.
    EXPECT_EQ(checked, (std::vector<std::string>{"1023", "1024"}));
}

TEST_F(QtPrompterTest, AnAsyncEntryReturnsAtOnceAndAnswersTheTextOnOk)
{
    std::vector<Prompter::Text> answers;
    Prompter::EntryRequest request = PortRequest();
    request.title = "Clone password";
    request.masked = true;
    request.maxLength = 10;
    // An empty starting text, so only "pass" is typed into the edit.
    request.text.clear();
    prompter.EntryAsync(request, [&](Prompter::Text text) { answers.push_back(text); });
    EXPECT_TRUE(answers.empty());
    auto* dialog = Shown<platform::QtEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(&dialog->Edit(), "pass");
    RenderIfAsked(*dialog, "entry-password");
    QTest::keyClick(&dialog->Edit(), Qt::Key_Return);
    Settle();
    // Return gives OK, and the single answer is the real text behind the mask.
    EXPECT_EQ(answers, std::vector<Prompter::Text>{"pass"});
    EXPECT_EQ(Shown<platform::QtEntryDialog>(), nullptr);
}

TEST_F(QtPrompterTest, TheEntryDialogDescribesTheTypedTextAndOffersRowsToPick)
{
    Prompter::EntryRequest request = PortRequest();
    request.title = "COM port";
    request.text = "1";
    request.maxLength = 4;
    // Recomputed from the edit's text, so the description follows each keystroke.
    request.describe = [](const std::string& text) { return "COM" + text + " (/dev/ttyUSB?)"; };
    request.choicesHeading = "Serial devices present:";
    // A row with an empty value only informs, so clicking it types nothing.
    request.choices = {{"COM3: /dev/ttyUSB2", "3"}, {"/dev/ttyCH341USB0 has no number", ""}};
    std::vector<Prompter::Text> answers;
    prompter.EntryAsync(request, [&](Prompter::Text text) { answers.push_back(text); });
    auto* dialog = Shown<platform::QtEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Description(), nullptr);
    ASSERT_NE(dialog->Choices(), nullptr);
    EXPECT_EQ(dialog->Description()->text(), "COM1 (/dev/ttyUSB?)");
    // "1" is not selected after EntryAsync, so the typing is added to it, giving "12".
    QTest::keyClicks(&dialog->Edit(), "12");
    EXPECT_EQ(dialog->Description()->text(), "COM12 (/dev/ttyUSB?)"); // follows the typing
    QListWidget& rows = *dialog->Choices();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.item(1)->text(), "/dev/ttyCH341USB0 has no number");
    // The rows sit under the edit, the buttons under the rows; every row shows whole.
    EXPECT_GT(rows.y(), dialog->Edit().y());
    EXPECT_GE(rows.width(), rows.sizeHintForColumn(0));
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_GT(button->y(), rows.y() + rows.height() - 1);
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.item(1)).center());
    EXPECT_EQ(dialog->Edit().text(), "12"); // a row that only informs types nothing
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.item(0)).center());
    // Clicking a row with a value puts the value in the edit, replacing "12", and the description
    // follows.
    EXPECT_EQ(dialog->Edit().text(), "3");
    EXPECT_EQ(dialog->Description()->text(), "COM3 (/dev/ttyUSB?)");
    RenderIfAsked(*dialog, "entry-choices");
    QTest::keyClick(&dialog->Edit(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(answers, std::vector<Prompter::Text>{"3"});
}

TEST_F(QtPrompterTest, AnEntryWithoutExtrasShowsNoDescriptionOrRows)
{
    prompter.EntryAsync(PortRequest(), [](Prompter::Text) {});
    auto* dialog = Shown<platform::QtEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Description(), nullptr);
    EXPECT_EQ(dialog->Choices(), nullptr);
    // One QLabel, the notice: no description label is made.
    EXPECT_EQ(dialog->findChildren<QLabel*>().size(), 1);
    dialog->reject();
    Settle();
}

TEST_F(QtPrompterTest, ABoxAskedWhileNoWindowIsActiveGoesOverTheMainWindow)
{
    QMainWindow main; // shown, but the person works in another program
    main.show();
    // With no active window the prompter has to pick an owner itself, and the main window is
    // expected.
    QApplication::setActiveWindow(nullptr);
    prompter.MessageBoxAsync("R5520", "The radio has been written.", Prompter::Icon::Information,
                             Prompter::Buttons::Ok, [](Prompter::Answer) {});
    QMessageBox* box = Shown<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), &main);
    // Deleting the box closes it without answering through a button.
    delete box;
}

// --- file dialogs -----------------------------------------------------------------

class QtFileDialogTest : public QtPrompterTest {
protected:
    QtFileDialogTest()
    {
        // Real files, so the open dialog can choose one that exists.
        folder.Write("start.qcf", "x");
        folder.Write("list.csv", "x");
    }

    Prompter::FileRequest CloneDataRequest() const
    {
        Prompter::FileRequest request;
        request.title = "Open clone data";
        // The trailing slash must not stop the dialog from opening in this folder.
        request.folder = folder.Path().string() + "/"; // as the document's directory keeps it
        request.filter = "Clone data (*.qcf);;All files (*)";
        request.suffix = "qcf";
        return request;
    }

    testing_support::TempFolder folder;
};

TEST_F(QtFileDialogTest, TheOpenDialogIsBuiltAsAskedAndAnswersTheChosenFile)
{
    WhenShown<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open clone data");
        ExpectNoMinMaxButtons(dialog);
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"Clone data (*.qcf)", "All files (*)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "Clone data (*.qcf)");
        // The directory is compared without the trailing slash that the request carried.
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder.Path().string());
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        RenderIfAsked(dialog, "open");
        Choose(dialog, "start.qcf");
    });
    EXPECT_EQ(prompter.OpenFileDialog(CloneDataRequest()), folder.Path("start.qcf").string());
    EXPECT_TRUE(acted_);
}

TEST_F(QtFileDialogTest, TheSaveDialogProposesTheNameAndAddsTheSuffix)
{
    Prompter::FileRequest request = CloneDataRequest();
    request.title = "Save clone data";
    request.name = "start.qcf";
    WhenShown<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "qcf");
        const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "start.qcf");
        RenderIfAsked(dialog, "save");
        // The typed name has no suffix, so the dialog's default suffix "qcf" is added to it.
        Choose(dialog, "second"); // typed without the suffix
    });
    EXPECT_EQ(prompter.SaveFileDialog(request), folder.Path("second.qcf").string());
}

TEST_F(QtFileDialogTest, FileNamesPassAsTheFileSystemsBytes)
{
    // A name with bytes above 0x7F, to show that the path returned holds exactly the bytes on
    // disk.
    const std::string name = "Donn\xC3\xA9" "es \xCE\xB1.qcf"; // not ASCII
    folder.Write(name, "x");
    WhenShown<QFileDialog>([&name](QFileDialog& dialog) {
        // decodeName converts the file system's bytes into the QString that the name box takes.
        Choose(dialog, QFile::decodeName(name.c_str()));
    });
    EXPECT_EQ(prompter.OpenFileDialog(CloneDataRequest()), folder.Path(name).string());
}

TEST_F(QtFileDialogTest, CancelAnswersNothing)
{
    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(prompter.OpenFileDialog(CloneDataRequest()), std::nullopt);
    EXPECT_TRUE(acted_);
}

TEST_F(QtFileDialogTest, WithoutAFolderThatExistsItOpensInTheDocumentsFolderOrHome)
{
    testing_support::TempFolder home;
    const QByteArray realHome = qgetenv("HOME");
    // The fake home lets each case decide whether a Documents folder exists.
    qputenv("HOME", home.Path().c_str()); // the documents folder is home's "Documents"
    const struct Case {
        const char* folder;
        bool documentsExist;
        std::filesystem::path opens;
    } cases[] = {
        {"", true, home.Path("Documents")},
        {"/no/such/folder/", true, home.Path("Documents")},
        {"", false, home.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Each case starts with no Documents folder and creates one only if the case asks for it.
        std::filesystem::remove_all(home.Path("Documents"));
        if (c.documentsExist)
            std::filesystem::create_directory(home.Path("Documents"));
        Prompter::FileRequest request = CloneDataRequest();
        request.folder = c.folder;
        WhenShown<QFileDialog>([&c](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), c.opens.string());
            dialog.reject();
        });
        // The answer is ignored; only the folder the dialog opened in matters here.
        prompter.OpenFileDialog(request);
        EXPECT_TRUE(acted_);
    }
    // Puts the real HOME back for the tests that follow.
    qputenv("HOME", realHome);
}

// --- clipboard --------------------------------------------------------------------

TEST(QtClipboard, ImageTextGoesThereAsLatin1)
{
    platform::QtClipboard clipboard;
    // Single bytes above 0x7F, which are Latin-1 and not UTF-8.
    const std::string text = "Caf\xE9 \xB5V 12\xB0"; // Latin-1 bytes of the image
    clipboard.SetText(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Café µV 12°"));
    // Converting back to Latin-1 gives exactly the original bytes, so nothing was lost on the way.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toLatin1().toStdString(), text);
}

} // namespace
