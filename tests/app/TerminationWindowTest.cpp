// A termination signal (a shutdown, a logout, a kill) while a dialog or window waits for a
// person, through the real main window with the program's own Qt dialogs: the dialog
// closes as if the person had closed it, the call that opened it returns, no job starts,
// and only then the window closes, asking nothing; the settings are saved and the
// program ends with status 0. Under the sanitizer build, anything the window's close
// took from under the running dialog's call would stop the test with a report.
#include "app/AboutDialog.h"
#include "app/cuiLanguage.h"
#include "app/cuiPreview.h"
#include "app/indMain.h"
#include "app/iuiWinAd.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtPrintDevice.h"
#include "platform/qt/TerminationSignals.h"
#include "tests/support/ProgramHarness.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramHarness;

constexpr int kWidth = 700;
constexpr int kHeight = 500;

// The visible window that is an instance of class `name` (Qt's own dialogs have no header).
QWidget* ShownWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits(name))
            return window;
    return nullptr;
}

QAbstractButton* ButtonNamed(QWidget& window, const QString& text)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text().remove('&') == text && button->isVisible())
            return button;
    return nullptr;
}

// Presses `button` from the event loop: the press may run a dialog of its own.
void PressLater(QAbstractButton* button)
{
    if (button)
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

struct WaitingWindow {
    const char* name;
    // Opens it as a person would; returns once the call that opened it has.
    std::function<void(ProgramHarness&)> open;
    // The window, once it shows; null before. Called from the poll, which may also press a
    // button on the way to it (a dialog opened from another dialog).
    std::function<QWidget*(ProgramHarness&)> shown;
};

void PrintTo(const WaitingWindow& c, std::ostream* os) { *os << c.name; }

void PrintThroughQtsDialog(ProgramHarness& program, const char* item)
{
    // Qt's own print dialog, as a run without a scripted set-up shows it; a job it started
    // would go to a PDF in the test's folder.
    program.Form().Printer().SetSetupStep({});
    program.Form().Printer().Printer().setOutputFileName(QString::fromStdString(program.folder.Path("job.pdf").string()));
    program.ChooseFromFileMenu(item);
}

void PrintThroughThePreview(ProgramHarness& program)
{
    program.Form().Printer().SetSetupStep(
        platform::QtPrintDevice::PdfFile(QString::fromStdString(program.folder.Path("job.pdf").string())));
    program.ChooseFromFileMenu("CL_Menu_File_Print_Current");
}

QWidget* PrintDialog(ProgramHarness&) { return ShownWindow("QPrintDialog"); }

// Qt's printer properties (the paper, its size and orientation: the page set-up), from
// the print dialog's Properties button.
QWidget* PrinterProperties(ProgramHarness&)
{
    if (QWidget* properties = ShownWindow("QPrintPropertiesDialog"))
        return properties;
    if (QWidget* dialog = ShownWindow("QPrintDialog"); dialog && !dialog->property("pressed").toBool()) {
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
        if (button && button->isEnabled()) {
            dialog->setProperty("pressed", true);
            PressLater(button);
        }
    }
    return nullptr;
}

QWidget* Preview(ProgramHarness&) { return dynamic_cast<cuiPreview*>(QApplication::activeModalWidget()); }

// The preview's Setting dialog (the printer font size), from its Setting button.
QWidget* PreviewSetting(ProgramHarness&)
{
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal)
        return nullptr;
    if (modal->windowTitle() == "Setting")
        return modal;
    if (dynamic_cast<cuiPreview*>(modal) && !modal->property("pressed").toBool()) {
        modal->setProperty("pressed", true);
        PressLater(ButtonNamed(*modal, "Setting"));
    }
    return nullptr;
}

QWidget* EntryDialog(ProgramHarness&) { return ShownWindow("platform::QtEntryDialog"); }
QWidget* FileDialog(ProgramHarness&) { return ShownWindow("QFileDialog"); }
QWidget* Question(ProgramHarness&) { return ShownWindow("QMessageBox"); }

std::vector<WaitingWindow> WaitingWindows()
{
    return {
        {"PrintDialogOfPrintSheet", [](ProgramHarness& p) { PrintThroughQtsDialog(p, "CL_Menu_File_Print_Current"); },
         PrintDialog},
        {"PrintDialogOfPrintAllSheets", [](ProgramHarness& p) { PrintThroughQtsDialog(p, "CL_Menu_File_Print_All"); },
         PrintDialog},
        {"PrinterProperties", [](ProgramHarness& p) { PrintThroughQtsDialog(p, "CL_Menu_File_Print_Current"); },
         PrinterProperties},
        {"Preview", PrintThroughThePreview, Preview},
        {"PreviewSetting", PrintThroughThePreview, PreviewSetting},
        {"Language", [](ProgramHarness& p) { p.ChooseFromMenu("CL_Menu_Lang"); },
         [](ProgramHarness& p) -> QWidget* { return p.Form().LanguageDialog(); }},
        {"ComPort", [](ProgramHarness& p) { p.Controller().ComPortDialog(); }, EntryDialog},
        {"RadioAddress", [](ProgramHarness& p) { p.ChooseFromMenu("CL_Menu_Tcpip_Address"); }, EntryDialog},
        {"Password",
         [](ProgramHarness& p) {
             EnvironService::Current().AdjustAccessCode = "svc";
             p.Controller().AdjustReadPasswordDialog();
         },
         EntryDialog},
        {"Information",
         [](ProgramHarness& p) { p.Form().ShowInformation("R5520 information", "GI_Sheet_CloneInfo"); },
         [](ProgramHarness&) { return ShownWindow("cuiInformation"); }},
        {"AdWindow",
         [](ProgramHarness& p) { p.Form().ShowAdWindow("R5520 A/D", indMain::kAdWindowSheet); },
         [](ProgramHarness& p) -> QWidget* { return p.Form().AdWindow(); }},
        {"About", [](ProgramHarness& p) { p.ChooseFromMenu("CL_Help_About"); },
         [](ProgramHarness& p) -> QWidget* { return p.Form().About(); }},
        {"OpenFile", [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_Open"); }, FileDialog},
        {"SaveAs", [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_SaveAs"); }, FileDialog},
        {"SaveQuestion",
         [](ProgramHarness& p) {
             p.Controller().Document().MarkModified();
             p.ChooseFromFileMenu("CL_Menu_File_New");
         },
         Question},
    };
}

class TerminationWhileWaitingTest : public testing::TestWithParam<WaitingWindow> {
protected:
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(program->folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::MemorySettingsStore kept;
    std::unique_ptr<ProgramHarness> program =
        std::make_unique<ProgramHarness>(kept, ProgramHarness::Dialogs::Real);
};

TEST_P(TerminationWhileWaitingTest, TheWindowClosesAndTheProgramEndsOnceTheCallHasReturned)
{
    const WaitingWindow& c = GetParam();
    program->Form().resize(kWidth, kHeight);
    program->Settle();
    const std::vector<std::string> before = Entries();
    platform::TerminationSignals termination([this] { program->Form().Terminate(); });

    // Sent from inside the window's own wait, as a signal comes while it is up.
    bool raised = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (raised)
            return;
        QWidget* window = c.shown(*program);
        if (!window || !window->isVisible())
            return;
        raised = true;
        std::raise(SIGTERM);
    });
    poll.start(10);
    c.open(*program);
    for (int wait = 0; wait < 300 && !raised; ++wait)
        QTest::qWait(10); // a window that does not wait inside its call
    poll.stop();
    ASSERT_TRUE(raised) << c.name << " never showed";
    for (int tick = 0; tick < 20 && program->Form().isVisible(); ++tick)
        program->Settle(60);

    EXPECT_FALSE(program->Form().isVisible()) << "the window stays";
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className() << " "
                                          << window->windowTitle().toStdString() << " stays";
    EXPECT_FALSE(program->Controller().IsLocked());
    EXPECT_FALSE(program->Form().Printer().IsActive()) << "a job started";
    EXPECT_EQ(Entries(), before) << "a file was written";
    EXPECT_EQ(program->Controller().Ending().ExitStatus(), 0);
    EXPECT_EQ(EnvironService::Current().WindowRect.width, kWidth);

    program.reset(); // the settings are written as the program's objects go
    EXPECT_EQ(kept.ReadInt("Window Position", "Width"), kWidth);
    EXPECT_EQ(kept.ReadInt("Window Position", "Height"), kHeight);
    EXPECT_EQ(kept.ReadInt("Global", "BBT"), 753951);
}

INSTANTIATE_TEST_SUITE_P(Windows, TerminationWhileWaitingTest, testing::ValuesIn(WaitingWindows()),
                         [](const testing::TestParamInfo<WaitingWindow>& info) { return std::string(info.param.name); });

} // namespace
