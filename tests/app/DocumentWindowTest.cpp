// A person's document session in the real main window, through the File menu, the keys
// and the sheets: write a file, open it, edit without Enter, save with Ctrl+S, start a
// new document, reopen from the recent list, discard changes, fail a Save As, and close
// with unsaved changes. Every box and file dialog is scripted.
#include "tests/support/FileBoxTexts.h"
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "cells/cmcCellCapsule.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/cmcEeprom.h"
#include "platform/qt/TerminationSignals.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramHarness;
using testing_support::ReadFileBytes;
using Answer = platform::Prompter::Answer;

constexpr const char* kCommentSheet = "[St_Channels]GI_Sheet_Set_Comment";
constexpr int kCommentAddress = 0x702;
constexpr int kCommentLength = 16;

class DocumentWindowTest : public testing::Test {
protected:
    void ChooseFromFileMenu(const QString& name) { program.ChooseFromFileMenu(name); }
    // The File menu's item for recent file `index`, as the menu shows it now.
    QString RecentItemText(int index)
    {
        QMenu* file = program.Form().menuBar()->actions().value(0)->menu();
        emit file->aboutToShow();
        const QAction* item = file->findChild<QAction*>(RecentItemName(index), Qt::FindDirectChildrenOnly);
        return item && item->isVisible() ? item->text() : QString();
    }
    static QString RecentItemName(int index)
    {
        return index == 0 ? QStringLiteral("CL_Menu_File_Recent") : QStringLiteral("CL_Menu_File_Recent[%1]").arg(index);
    }

    // Writes the document to `name` in the documents folder through Save As.
    std::string SaveAs(const std::string& name)
    {
        const std::string path = program.folder.Path(name).string();
        program.prompter.fileAnswers.push_back(path);
        ChooseFromFileMenu("CL_Menu_File_SaveAs");
        return path;
    }
    void Open(const std::string& path)
    {
        program.prompter.fileAnswers.push_back(path);
        ChooseFromFileMenu("CL_Menu_File_Open");
    }

    // Clicks the comments node in the tree, then the clone comment cell.
    SheetView& ClickCommentCell()
    {
        program.OpenNode(kCommentSheet);
        SheetView& view = program.ShownSheet();
        if (view.Sheet().GetSheetRef() != kCommentSheet)
            throw std::logic_error("the comments sheet did not open");
        const GridCoord at = CommentCell(view.Sheet());
        QTest::mouseClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          testing_support::Centre(view.Sheet().Grid().GetCellRect(at.col, at.row)));
        return view;
    }
    static GridCoord CommentCell(cuiSheet& sheet)
    {
        const GridGeometry& grid = sheet.Grid();
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < grid.ColCount(); ++col)
                if (sheet.GetCell(col, row).Label == CL_SetM_CloneComment)
                    return {col, row};
        throw std::logic_error("the sheet has no clone comment cell");
    }
    // Types over the clone comment: the first key opens the in-place editor.
    SheetView& TypeComment(const QString& text, bool pressEnter)
    {
        SheetView& view = ClickCommentCell();
        QTest::keyClick(&view.Grid(), text.at(0).toLatin1());
        EXPECT_TRUE(view.Editor().isVisible()) << "the first key opens the in-place editor";
        QTest::keyClicks(&view.Editor(), text.mid(1));
        if (pressEnter) {
            QTest::keyClick(&view.Editor(), Qt::Key_Return);
            program.Settle();
        }
        return view;
    }
    // What the clone comment cell of the open sheet shows.
    std::string ShownComment()
    {
        auto* view = qobject_cast<SheetView*>(program.Form().SheetWidget());
        if (!view)
            return {};
        const GridCoord at = CommentCell(view->Sheet());
        cmcCellCapsule capsule;
        view->Sheet().FillCellCapsule(at.col, at.row, capsule);
        capsule.Command = kCommandShow;
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        return capsule.DisplayText;
    }
    std::string CommentInImage()
    {
        std::string text;
        for (int i = 0; i < kCommentLength; ++i)
            if (const uint8_t byte = program.Controller().CurrentImage().GetByte(kCommentAddress + i);
                byte >= 0x20 && byte < 0x7F)
                text += static_cast<char>(byte);
        return text;
    }
    static std::string CommentInFile(const std::string& path)
    {
        std::istringstream lines(ReadFileBytes(path));
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("#Comment="))
                return line.substr(9);
        return "(none)";
    }
    std::string Caption() { return program.Form().windowTitle().toStdString(); }
    // The names in the documents folder, sorted.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(program.folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string TitleAfter(const std::string& name)
    {
        return name + "[*] - " + GTexService::Current().GetLine("GI_Sys_AppTitle", 0);
    }

    ProgramHarness program;
};

// The session's file: the template document with the comment "FIRST", written through
// Save As, then opened again from a fresh document.
class OpenedDocumentTest : public DocumentWindowTest {
protected:
    void SetUp() override
    {
        TypeComment("FIRST", true);
        path = SaveAs("start.qcf");
        ChooseFromFileMenu("CL_Menu_File_New");
        ASSERT_EQ(CommentInFile(path), "FIRST");
        ASSERT_EQ(Caption(), TitleAfter("Untitled"));
        ASSERT_TRUE(program.prompter.boxes.empty()) << "nothing to save, nothing asked";
        program.prompter.boxes.clear();
        program.prompter.files.clear();
        Open(path);
    }

    std::string path;
};

TEST_F(DocumentWindowTest, ANewWindowShowsAnUntitledUnmodifiedDocument)
{
    EXPECT_EQ(Caption(), TitleAfter("Untitled"));
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_EQ(RecentItemText(0), "Recent file 1");
}

// New in the real window: the sheet of the rebuilt tree's selection is shown when the
// command returns, and neither the tree's change delay nor the idle poll shows another.
TEST_F(DocumentWindowTest, NewShowsTheSheetOfTheNewTreeOnceAndAtOnce)
{
    program.Settle();
    program.Controller().FileNew();
    const QPointer<QWidget> shown = program.Form().SheetWidget();
    ASSERT_FALSE(shown.isNull()) << "a sheet shows when New returns";
    EXPECT_EQ(program.OpenSheet()->GetSheetRef(), program.Tree().GetSelectedCell()->Param);
    program.Settle(1000);
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(program.Form().SheetWidget(), shown.data()) << "no second sheet";
}

TEST_F(OpenedDocumentTest, OpeningShowsTheFileInTheCaptionAndFirstInTheRecentList)
{
    ASSERT_EQ(program.prompter.files.size(), 1u);
    EXPECT_EQ(program.prompter.files[0].dialog, testing_support::ScriptedPrompter::FileDialog::Open);
    EXPECT_EQ(program.Controller().Document().FileName(), path);
    EXPECT_EQ(Caption(), TitleAfter("start.qcf"));
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_TRUE(program.prompter.boxes.empty());
    EXPECT_EQ(CommentInImage(), "FIRST");
    EXPECT_EQ(program.Controller().CurrentImage().GetByte(kCommentAddress), 'F');
    EXPECT_EQ(RecentItemText(0), "&1 start.qcf");
    EXPECT_EQ(EnvironService::Current().Recent.Item(0), path);
}

TEST_F(OpenedDocumentTest, AnEditMarksTheCaptionAndNewGivesAnUntitledDocument)
{
    TypeComment("EDITED", true);
    EXPECT_TRUE(program.Form().isWindowModified());
    EXPECT_EQ(Caption(), TitleAfter("start.qcf"));

    program.prompter.answers = {Answer::No};
    ChooseFromFileMenu("CL_Menu_File_New");
    EXPECT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(Caption(), TitleAfter("Untitled"));
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_TRUE(program.Controller().Document().FileName().empty());
    EXPECT_EQ(CommentInFile(path), "FIRST");
}

// The typed text is still in the editor when Ctrl+S comes: it is committed first, so
// the file holds it and the document is clean afterwards.
TEST_F(OpenedDocumentTest, CtrlSSavesAnEditNotYetEntered)
{
    SheetView& view = TypeComment("SECOND", false);
    ASSERT_TRUE(view.Editor().isVisible());
    QTest::keyClick(&view.Editor(), Qt::Key_S, Qt::ControlModifier);
    program.Settle();

    EXPECT_EQ(CommentInFile(path), "SECOND");
    EXPECT_EQ(CommentInImage(), "SECOND");
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_EQ(Caption(), TitleAfter("start.qcf"));
    EXPECT_TRUE(program.prompter.boxes.empty());
    EXPECT_EQ(program.prompter.files.size(), 1u) << "a titled document saves without a dialog";
}

TEST_F(OpenedDocumentTest, TheRecentItemReopensTheFileAfterNew)
{
    SheetView& view = TypeComment("SECOND", false);
    QTest::keyClick(&view.Editor(), Qt::Key_S, Qt::ControlModifier);
    program.Settle();
    ChooseFromFileMenu("CL_Menu_File_New");
    ASSERT_EQ(Caption(), TitleAfter("Untitled"));
    ASSERT_NE(CommentInImage(), "SECOND");

    // The reopen goes by the full path, wherever the process's working folder is.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    ChooseFromFileMenu(RecentItemName(0));
    std::filesystem::current_path(workingFolder);
    EXPECT_TRUE(program.prompter.boxes.empty());
    EXPECT_EQ(program.Controller().Document().FileName(), path);
    EXPECT_EQ(Caption(), TitleAfter("start.qcf"));
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_EQ(CommentInImage(), "SECOND");
    ClickCommentCell();
    EXPECT_EQ(ShownComment(), "SECOND");
}

// No to the save question on opening the file again: the document is the file's, and
// the file is as it was.
TEST_F(OpenedDocumentTest, NoToTheSaveQuestionDiscardsTheEdit)
{
    const std::string before = ReadFileBytes(path);
    TypeComment("THIRD", false);
    program.prompter.answers = {Answer::No};
    Open(path);

    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_NE(program.prompter.boxes[0].text.find("start.qcf"), std::string::npos) << program.prompter.boxes[0].text;
    EXPECT_EQ(program.prompter.boxes[0].buttons, platform::Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(CommentInImage(), "FIRST");
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_EQ(program.Controller().Document().FileName(), path);
    ClickCommentCell();
    EXPECT_EQ(ShownComment(), "FIRST");
}

// Save As into a place that cannot take the file: one box, and nothing changes: not the
// document, its name, its modified state, nor the file it came from.
TEST_F(OpenedDocumentTest, AFailedSaveAsChangesNothing)
{
    std::filesystem::create_directory(program.folder.Path("folder.qcf"));
    const std::string fileBefore = ReadFileBytes(path);
    TypeComment("FOURTH", true);
    ASSERT_TRUE(program.Form().isWindowModified());
    cmcEeprom imageBefore;
    imageBefore.Assign(program.Controller().CurrentImage());
    const std::string captionBefore = Caption();

    const indEnviron& settings = EnvironService::Current();
    const std::string folderBefore = settings.CurrentDirectory;
    const int recentBefore = settings.Recent.Count();
    const std::vector<std::string> entriesBefore = FolderEntries();

    // A folder that does not exist, a parent that is a file, a target that is a folder.
    const std::pair<const char*, std::errc> targets[] = {{"missing/x.qcf", std::errc::no_such_file_or_directory},
                                                         {"start.qcf/x.qcf", std::errc::not_a_directory},
                                                         {"folder.qcf", std::errc::is_a_directory}};
    for (const auto& [target, reason] : targets) {
        SCOPED_TRACE(target);
        program.prompter.boxes.clear();
        SaveAs(target);
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text,
                  testing_support::FileBoxText("GI_Mess_FileErr_FileOpen", testing_support::SystemReasonText(reason)));
        // The dialog offered the document's own name in its folder.
        EXPECT_EQ(program.prompter.files.back().request.name, "start.qcf");
        EXPECT_EQ(program.prompter.files.back().request.folder, program.folder.Path().string() + "/");
        EXPECT_TRUE(program.Controller().CurrentImage().Equals(imageBefore));
        EXPECT_EQ(program.Controller().Document().FileName(), path);
        EXPECT_TRUE(program.Form().isWindowModified());
        EXPECT_EQ(Caption(), captionBefore);
        EXPECT_EQ(ReadFileBytes(path), fileBefore);
        EXPECT_EQ(settings.Recent.Item(0), path);
        EXPECT_EQ(settings.Recent.Count(), recentBefore);
        EXPECT_EQ(settings.CurrentDirectory, folderBefore);
        EXPECT_EQ(FolderEntries(), entriesBefore) << "nothing was left beside the targets";
    }
    EXPECT_EQ(CommentInImage(), "FOURTH");
}

// A recent file that has gone (an unplugged drive, say) stays in the list; choosing it
// says so in one box and leaves the document as it was.
TEST_F(OpenedDocumentTest, AGoneRecentFileSaysSoAndChangesNothing)
{
    SheetView& view = TypeComment("FIFTH", false);
    QTest::keyClick(&view.Editor(), Qt::Key_S, Qt::ControlModifier);
    program.Settle();
    const std::string gone = SaveAs("gone.qcf");
    std::filesystem::remove(gone);
    SaveAs("start.qcf");
    ASSERT_EQ(RecentItemText(1), "&2 gone.qcf");
    TypeComment("SIXTH", true);
    program.prompter.boxes.clear();

    program.prompter.answers = {Answer::No};
    ChooseFromFileMenu(RecentItemName(1));
    ASSERT_EQ(program.prompter.boxes.size(), 2u) << "the save question, then the error";
    EXPECT_EQ(program.prompter.boxes[1].text,
              testing_support::FileBoxText("GI_Mess_FileErr_FileOpen",
                                           testing_support::SystemReasonText(std::errc::no_such_file_or_directory)));
    EXPECT_EQ(CommentInImage(), "SIXTH");
    EXPECT_TRUE(program.Form().isWindowModified());
    EXPECT_EQ(program.Controller().Document().FileName(), path);
    EXPECT_EQ(RecentItemText(1), "&2 gone.qcf");
}

// Close with unsaved changes: Cancel keeps the window and the changes; Yes saves, then
// closes.
TEST_F(OpenedDocumentTest, CloseAsksCancelKeepsTheWindowYesSavesAndCloses)
{
    TypeComment("FOURTH", false);
    program.prompter.answers = {Answer::Cancel};
    program.Form().close();
    program.Settle();
    EXPECT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_TRUE(program.Form().isVisible());
    EXPECT_TRUE(program.Form().isWindowModified());
    EXPECT_EQ(CommentInFile(path), "FIRST");

    program.prompter.answers = {Answer::Yes};
    ChooseFromFileMenu("CL_Menu_File_Exit");
    EXPECT_EQ(program.prompter.boxes.size(), 2u);
    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_EQ(CommentInFile(path), "FOURTH");
    EXPECT_EQ(program.prompter.files.size(), 1u) << "the titled document saved without a dialog";
}

// A termination signal (a shutdown, a logout, a kill) with unsaved changes: nobody is there
// to answer, so nothing is asked and the window closes. The changes are lost as with any
// ended program, the file stays as it was saved, and the window's place goes into the
// settings as at a normal end.
TEST_F(OpenedDocumentTest, ATerminationSignalEndsWithoutAskingAboutUnsavedChanges)
{
    TypeComment("FOURTH", true);
    ASSERT_TRUE(program.Form().isWindowModified());
    program.Form().resize(640, 480);
    program.Settle();
    platform::TerminationSignals termination([this] { program.Form().Terminate(); });

    std::raise(SIGTERM);
    program.Settle();

    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_TRUE(program.prompter.boxes.empty()) << program.prompter.boxes.front().text;
    EXPECT_EQ(CommentInFile(path), "FIRST");
    EXPECT_EQ(EnvironService::Current().WindowRect.width, 640);
    EXPECT_EQ(EnvironService::Current().WindowRect.height, 480);
    EXPECT_EQ(program.Controller().Ending().ExitStatus(), 0);
}

} // namespace
