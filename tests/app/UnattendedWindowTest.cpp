// An unattended run (R5520_UNATTENDED) through the real main window: nobody is there, so
// no window that waits for a person shows. Each is written to standard error as
// "title: text", with the title the window would have had, and answered as closed; a file
// dialog's line names the folder it would have opened, one that exists.
#include "app/cuiPreview.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtPrintDevice.h"
#include "tests/support/ProgramHarness.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramHarness;

std::string Title() { return GTexService::Current().GetLine("GI_Sys_AppTitle", 0); }

// The folder a file dialog opens when the document's folder is gone: the user's documents
// folder where there is one, else home.
std::string FallbackFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents.toStdString() : QDir::homePath().toStdString();
}

struct UnattendedWindow {
    const char* name;
    int language; // 0 English, 1 German
    // Asks for the window as a person would.
    std::function<void(ProgramHarness&)> open;
    // The line standard error holds for it.
    std::function<std::string(ProgramHarness&)> line;
};

void PrintTo(const UnattendedWindow& c, std::ostream* os) { *os << c.name; }

void PrintSheetTo(ProgramHarness& program, platform::QtPrintDevice::SetupStep setup)
{
    program.Form().Printer().SetSetupStep(std::move(setup));
    program.Form().Printer().Printer().setOutputFileName(
        QString::fromStdString(program.folder.Path("job.pdf").string()));
    program.ChooseFromFileMenu("CL_Menu_File_Print_Current");
}

std::string Folder(ProgramHarness& program) { return program.folder.Path().string(); }

void ForgetTheFolder(ProgramHarness& program)
{
    program.Controller().TakeDirectoryOf((program.folder.Path() / "gone" / "x.qcf").string());
}

std::vector<UnattendedWindow> UnattendedWindows()
{
    return {
        {"About", 0, [](ProgramHarness& p) { p.ChooseFromMenu("CL_Help_About"); },
         [](ProgramHarness&) { return std::string("About R5520 Clone Programmer: R5520 Clone Programmer"); }},
        {"PrintDialog", 0, [](ProgramHarness& p) { PrintSheetTo(p, {}); },
         [](ProgramHarness& p) { return "Print: " + p.folder.Path("job.pdf").string(); }},
        {"Preview", 0,
         [](ProgramHarness& p) {
             PrintSheetTo(p, platform::QtPrintDevice::PdfFile(
                                 QString::fromStdString(p.folder.Path("job.pdf").string())));
         },
         [](ProgramHarness&) { return Title() + ": "; }},
        {"Information", 0,
         [](ProgramHarness& p) { p.Form().ShowInformation("R5520 information", "GI_Sheet_CloneInfo"); },
         [](ProgramHarness&) { return std::string("R5520 information: "); }},
        {"Language", 0, [](ProgramHarness& p) { p.ChooseFromMenu("CL_Menu_Lang"); },
         [](ProgramHarness&) { return Title() + ": "; }},
        {"OpenFile", 0, [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_Open"); },
         [](ProgramHarness& p) { return "Open: " + Folder(p); }},
        {"SaveAs", 0, [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_SaveAs"); },
         [](ProgramHarness& p) { return "Save As: " + Folder(p); }},
        {"OpenFileInAFolderThatIsGone", 0,
         [](ProgramHarness& p) {
             ForgetTheFolder(p);
             p.ChooseFromFileMenu("CL_Menu_File_Open");
         },
         [](ProgramHarness&) { return "Open: " + FallbackFolder(); }},
        {"OpenFileInGerman", 1, [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_Open"); },
         [](ProgramHarness& p) { return "Öffnen: " + Folder(p); }},
        {"SaveAsInGerman", 1, [](ProgramHarness& p) { p.ChooseFromFileMenu("CL_Menu_File_SaveAs"); },
         [](ProgramHarness& p) { return "Speichern unter: " + Folder(p); }},
    };
}

class UnattendedWindowTest : public testing::TestWithParam<UnattendedWindow> {
protected:
    ProgramHarness program{ProgramHarness::Dialogs::Unattended};
};

TEST_P(UnattendedWindowTest, NothingWaitsAndStandardErrorSaysWhatWouldHaveShown)
{
    const UnattendedWindow& c = GetParam();
    if (c.language != 0)
        program.ShowLanguage(c.language);
    testing::internal::CaptureStderr();
    c.open(program);
    program.Settle();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find(c.line(program) + "\n"), std::string::npos) << said;
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window != &program.Form() && window->isVisible())
            << window->metaObject()->className() << " " << window->windowTitle().toStdString() << " shows";
    EXPECT_FALSE(program.Controller().IsLocked());
    EXPECT_FALSE(std::filesystem::exists(program.folder.Path("job.pdf"))) << "a job printed";
}

INSTANTIATE_TEST_SUITE_P(Windows, UnattendedWindowTest, testing::ValuesIn(UnattendedWindows()),
                         [](const testing::TestParamInfo<UnattendedWindow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
