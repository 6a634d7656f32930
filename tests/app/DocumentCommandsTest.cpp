// The document commands on a temporary folder with scripted dialogs: the save question,
// New, Open, Save, Save As and the recent files, and what a failed load or save leaves.
#include "foundation/SafeFormat.h"
#include "tests/app/MainFixture.h"
#include "tests/support/BusLog.h"
#include "tests/support/FileBoxTexts.h"
#include "tests/support/TempFolder.h"
#include "foundation/EventIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using Answer = platform::Prompter::Answer;
using testing_support::ReadFileBytes;

// Each test drives the fixture's main object with scripted prompter answers. An answer is queued
// in `prompter.answers` or `prompter.fileAnswers` before the command that asks for it.
class DocumentCommands : public testing_support::MainFixture {
protected:
    // BuildWindow runs in the constructor, so every test body starts with the window the fixture
    // builds and the view fields it reports.
    DocumentCommands() { BuildWindow(); }

    // Opens the document through the Open dialog.
    void OpenThroughDialog(const std::string& path)
    {
        // The path is queued before FileOpen so that the Open dialog FileOpen shows takes it as
        // its answer.
        prompter.fileAnswers.push_back(path);
        main.FileOpen();
    }
    // Reads at most 16 bytes from kCommentAddress and stops at the first 0xFF. For example,
    // 'F','I','R','S','T',0xFF gives "FIRST", and 16 bytes with no 0xFF give all 16 characters.
    std::string CommentInImage()
    {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const uint8_t byte = main.CurrentImage().GetByte(kCommentAddress + i);
            if (byte == 0xFF)
                break;
            text += static_cast<char>(byte);
        }
        return text;
    }
    // Builds the exact confirm-write message with the document's name as its only argument, so a
    // box's text can be compared whole.
    std::string QuestionText(const std::string& name)
    {
        return SafeFormat(GetGtexMessage(texts, "GI_Mess_Confirm_WriteFile"), {name});
    }
};

TEST_F(DocumentCommands, OpenShowsTheFileUnmodifiedAndFirstInTheRecentList)
{
    const std::string path = WriteDocument("start.qcf", TemplateWithComment("FIRST"));
    OpenThroughDialog(path);
    EXPECT_TRUE(prompter.boxes.empty());
    ASSERT_EQ(prompter.files.size(), 1u);
    EXPECT_EQ(prompter.files[0].request.filter, texts.GetLine("GI_Sys_Dialog_FOpen", 1));
    EXPECT_EQ(prompter.files[0].request.suffix, "qcf");
    EXPECT_EQ(view.caption, "start.qcf[*] - " + AppTitle());
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_EQ(settings->Recent.Item(0), path);
    // Directory keeps a trailing slash, so it is compared with the folder path plus "/".
    EXPECT_EQ(main.Document().Directory(), folder.Path().string() + "/");
    EXPECT_EQ(settings->CurrentDirectory, main.Document().Directory());
    EXPECT_EQ(CommentInImage(), "FIRST");
    // After the load, the wait-cursor count is back to zero.
    EXPECT_EQ(view.waitCursor, 0);
}

// The save question, by the document's state and the person's answers.
TEST_F(DocumentCommands, TheSaveQuestion)
{
    // One row per case. `answer` is empty where no question is expected. `result` is what
    // QuerySaveChanges returns. `written` says whether the target file holds the edit afterwards.
    // For example, "titled, Yes, the save fails" answers Yes, but the folder is gone, so the
    // result is Cancel and the document stays modified.
    const struct {
        const char* name;
        bool titled;
        bool modified;
        std::optional<Answer> answer;
        std::optional<std::string> saveAsName; // the Save As dialog's answer
        bool saveFails;
        Answer result;
        bool written;
        bool modifiedAfter;
    } cases[] = {
        {"unmodified", true, false, std::nullopt, std::nullopt, false, Answer::Yes, false, false},
        {"No", true, true, Answer::No, std::nullopt, false, Answer::No, false, true},
        {"Cancel", true, true, Answer::Cancel, std::nullopt, false, Answer::Cancel, false, true},
        {"titled, Yes, saved", true, true, Answer::Yes, std::nullopt, false, Answer::Yes, true, false},
        {"titled, Yes, the save fails", true, true, Answer::Yes, std::nullopt, true, Answer::Cancel, false, true},
        {"untitled, Yes, dialog cancelled", false, true, Answer::Yes, std::nullopt, false, Answer::Cancel, false,
         true},
        {"untitled, Yes, named", false, true, Answer::Yes, "named.qcf", false, Answer::Yes, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so a file written by one case cannot satisfy the next case's
        // check.
        testing_support::TempFolder place;
        const std::string original = WriteDocument("name.qcf", TemplateWithComment("ORIGINAL"));
        // The document is written in the fixture's folder and then moved, so the case's folder
        // holds only name.qcf.
        std::filesystem::rename(original, place.Path("name.qcf"));
        const std::string path = place.Path("name.qcf").string();
        if (c.titled) {
            // LoadFile returns 0 when the load succeeds.
            ASSERT_EQ(main.LoadFile(path, false), 0);
        } else {
            main.NewDocument();
        }
        // The folder is removed after the load and before the edit, so the titled save that Yes
        // starts has nowhere to write.
        if (c.saveFails) // the file's folder is gone
            std::filesystem::remove_all(place.Path());
        if (c.modified)
            Edit("CHANGED");
        // Only the boxes raised by QuerySaveChanges are left for the checks below.
        prompter.boxes.clear();
        if (c.answer)
            prompter.answers.push_back(*c.answer);
        if (c.saveAsName)
            prompter.fileAnswers.push_back(place.Path(*c.saveAsName).string());
        EXPECT_EQ(main.QuerySaveChanges(), c.result);
        if (c.modified) {
            ASSERT_FALSE(prompter.boxes.empty());
            EXPECT_EQ(prompter.boxes[0].text, QuestionText(c.titled ? "name.qcf" : "Untitled"));
            EXPECT_EQ(prompter.boxes[0].buttons, platform::Prompter::Buttons::YesNoCancel);
        } else {
            EXPECT_TRUE(prompter.boxes.empty());
        }
        // Untitled cases look for named.qcf. In "dialog cancelled" no file answer is queued, so
        // that file never exists and holdsEdit is false.
        const std::string target = c.titled ? path : place.Path("named.qcf").string();
        // The existence test comes first, so ReadFileBytes is only called on a file that is there.
        const bool holdsEdit = std::filesystem::exists(target) &&
                               ReadFileBytes(target).find("#Comment=CHANGED") != std::string::npos;
        EXPECT_EQ(holdsEdit, c.written);
        EXPECT_EQ(main.Document().ModifiedFlag(), c.modifiedAfter);
        if (c.saveAsName) {
            EXPECT_EQ(main.Document().FileName(), target);
        }
        prompter.answers.clear();
        prompter.fileAnswers.clear();
        // Clears the modified state left by cases such as No and Cancel before the next case loads
        // or starts a new document.
        main.Document().MarkSaved();
    }
}

// The in-place editor holds a typed value that is not in the image yet: every document
// decision commits it first.
TEST_F(DocumentCommands, TheEditorIsCommittedBeforeTheSaveAndTheQuestion)
{
    const std::string path = WriteDocument("start.qcf", TemplateWithComment("FIRST"));
    OpenThroughDialog(path);
    // The hook puts "TYPED" into the image only when the editor is committed. Finding it in the
    // file proves FileSave committed before writing.
    view.onCommit = [&] { SetComment(main.CurrentImage(), "TYPED"); };
    main.FileSave();
    EXPECT_NE(ReadFileBytes(path).find("#Comment=TYPED\n"), std::string::npos);
    EXPECT_FALSE(view.modified);
    // The second commit changes the image with no cell reporting it. FileNew must still ask, and
    // Cancel keeps the open file.
    view.onCommit = [&] { SetComment(main.CurrentImage(), "AGAIN"); };
    prompter.answers.push_back(Answer::Cancel);
    main.FileNew();
    ASSERT_EQ(prompter.boxes.size(), 1u); // the question, though no cell reported the change
    EXPECT_EQ(main.Document().FileName(), path);
}

TEST_F(DocumentCommands, SaveAsThenSaveWriteTheDocument)
{
    // The literal is split because "\x01C" would read as one hex escape. The byte 0x01 comes back
    // as a space in the file's comment line.
    Edit("AB\x01" "C");
    prompter.fileAnswers.push_back(folder.Path("new.qcf").string());
    main.FileSave(); // untitled: Save As
    ASSERT_EQ(prompter.files.size(), 1u);
    // An untitled document goes to the Save dialog, which offers "Untitled" in the fixture's
    // folder, with a trailing slash.
    EXPECT_EQ(prompter.files[0].dialog, testing_support::ScriptedPrompter::FileDialog::Save);
    EXPECT_EQ(prompter.files[0].request.name, "Untitled");
    EXPECT_EQ(prompter.files[0].request.folder, folder.Path().string() + "/");
    const std::string path = folder.Path("new.qcf").string();
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(view.caption, "new.qcf[*] - " + AppTitle());
    EXPECT_NE(ReadFileBytes(path).find("#Comment=AB C\n"), std::string::npos);
    EXPECT_EQ(settings->Recent.Item(0), path);
    Edit("SECOND");
    EXPECT_TRUE(view.modified);
    main.FileSave(); // titled: no dialog
    // Still one file dialog: the titled second save asked for no name.
    EXPECT_EQ(prompter.files.size(), 1u);
    EXPECT_NE(ReadFileBytes(path).find("#Comment=SECOND\n"), std::string::npos);
    EXPECT_FALSE(view.modified);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(DocumentCommands, NewAsksAndStartsUntitledFromTheTemplate)
{
    OpenThroughDialog(WriteDocument("start.qcf", TemplateWithComment("FIRST")));
    Edit("EDITED");
    prompter.answers.push_back(Answer::No);
    main.FileNew();
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(main.Document().IsUntitled());
    EXPECT_EQ(view.caption, "Untitled[*] - " + AppTitle());
    EXPECT_FALSE(view.modified);
    // After New, the current image is byte for byte the template.
    EXPECT_TRUE(main.CurrentImage().Equals(main.Document().Template()));
    main.FileNew(); // nothing to save: no question
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

// New names the bank's tree node again with the label the tree's definition gives it.
// New and Open, failed or not, replace the document in one step: when the command returns,
// the tree is built again and the sheet of its selection is open at its remembered place;
// no other sheet follows as time passes.
TEST_F(DocumentCommands, ReplacingTheDocumentOpensItsSheetOnceAndAtOnce)
{
    const std::string path = WriteDocument("other.qcf", TemplateWithComment("OTHER"));
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    // The failed Open uses a file that is not there, and it must still rebuild the tree and reopen
    // the sheet.
    const Case cases[] = {
        {"New", [&] { main.FileNew(); }},
        {"Open", [&] { OpenThroughDialog(path); }},
        {"a failed Open", [&] { OpenThroughDialog(folder.Path("missing.qcf").string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(view.shown, nullptr);
        // Moves the cursor off its starting cell, so restoring the remembered place is actually
        // tested.
        view.shown->SetCurrentCell(2, 3);
        const GridCoord place = view.shown->Current();
        const std::string reference = view.shown->GetSheetRef();
        const int treesBefore = view.treeBuilds;
        const int shownBefore = view.sheetsShown;
        c.command();
        EXPECT_EQ(view.treeBuilds, treesBefore + 1);
        ASSERT_NE(view.shown, nullptr) << "the sheet is open when the command returns";
        EXPECT_EQ(view.shown->GetSheetRef(), reference);
        EXPECT_EQ(view.shown->Current().col, place.col);
        EXPECT_EQ(view.shown->Current().row, place.row);
        // Lets delayed work run for a while. A late second sheet would raise sheetsShown by two
        // instead of one.
        Settle(1000);
        EXPECT_EQ(view.sheetsShown, shownBefore + 1) << "the sheet opens once";
    }
}

TEST_F(DocumentCommands, NewRenamesTheBankNode)
{
    // The log records every event that passes through the bus from here on.
    testing_support::BusLog log{bus};
    main.FileNew();
    Settle();
    ASSERT_EQ(log.Count(EV_RenameBankNode), 1);
    // Finds the first logged entry whose id is EV_RenameBankNode.
    const auto rename = std::ranges::find(log.entries, int32_t{EV_RenameBankNode}, &testing_support::BusLog::Entry::id);
    EXPECT_EQ(rename->p2, 0);
    EXPECT_EQ(rename->text, "Memory channels");
}

// A recent item loads its full path, wherever the process's working folder is.
TEST_F(DocumentCommands, ARecentItemLoadsItsFullPath)
{
    const std::string path = WriteDocument("start.qcf", TemplateWithComment("FIRST"));
    OpenThroughDialog(path);
    testing_support::TempFolder elsewhere;
    // The decoy gets the same file name, start.qcf, in the other folder. A path resolved against
    // the working folder would load "DECOY" instead of "FIRST".
    WriteDocument("decoy.qcf", TemplateWithComment("DECOY"));
    std::filesystem::rename(folder.Path("decoy.qcf"), elsewhere.Path("start.qcf"));
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    main.FileNew();
    main.FileRecent(0);
    // The working folder is restored right after the commands, before any check can fail.
    std::filesystem::current_path(working);
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_EQ(CommentInImage(), "FIRST");
    // Per the test's note, index 5 names no item, so the document and the boxes stay as they were.
    main.FileRecent(5); // no such item: nothing
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_TRUE(prompter.boxes.empty());
}

// What the document is, byte for byte, with everything that says where it lives.
struct DocumentState {
    cmcEeprom image;
    std::string fileName;
    bool modified;
    std::string recent0;
    std::string directory;
};

// The image is left empty in the braced initialiser and then filled by Assign, so the snapshot
// holds its own bytes rather than the document's.
DocumentState StateOf(cuiMain& main, indEnviron& settings)
{
    MainDocument& document = main.Document();
    DocumentState state{{}, document.FileName(), document.ModifiedFlag(), settings.Recent.Item(0), document.Directory()};
    state.image.Assign(document.Current());
    return state;
}

// Compares every field of the snapshot with the live document and settings, including all bytes of
// the image.
void ExpectSameState(const DocumentState& before, cuiMain& main, indEnviron& settings)
{
    EXPECT_TRUE(main.CurrentImage().Equals(before.image));
    EXPECT_EQ(main.Document().FileName(), before.fileName);
    EXPECT_EQ(main.Document().ModifiedFlag(), before.modified);
    EXPECT_EQ(settings.Recent.Item(0), before.recent0);
    EXPECT_EQ(main.Document().Directory(), before.directory);
}

TEST_F(DocumentCommands, AFailedOpenKeepsTheOpenDocument)
{
    const std::string good = WriteDocument("start.qcf", TemplateWithComment("FIRST"));
    const std::string text = ReadFileBytes(good);
    // Replaces the first occurrence of `from` in the good file's text. `from` must be present,
    // because npos as a position makes std::string::replace throw std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // The first data line, whole.
    const size_t dataLine = text.find('\n', text.find("#MapRev=")) + 1;
    // Index just past the second newline after dataLine, so text.substr(nextLine) starts two lines
    // below the first data line.
    const size_t nextLine = text.find('\n', text.find('\n', dataLine) + 1) + 1;
    cmcEeprom otherModel;
    otherModel.Assign(main.Document().Template());
    // A template copy with six bytes replaced at 0x643, written as a file that the load rejects
    // with code 8.
    otherModel.WriteBlock(0x643, reinterpret_cast<const uint8_t*>("QM4411"), 6);
    const struct {
        const char* name;
        std::function<std::string()> make; // answers the path
        // The box key is chosen from `code`. `detail` is left empty except for the two cases that
        // fail at the operating system, which give its reason text.
        int code;
        std::string detail = {};
    } cases[] = {
        {"missing", [&] { return folder.Path("missing.qcf").string(); }, 1,
         testing_support::SystemReasonText(std::errc::no_such_file_or_directory)},
        {"a folder",
         [&] {
             // A directory whose name looks like a document, so the open is refused by the system.
             std::filesystem::create_directory(folder.Path("dir.qcf"));
             return folder.Path("dir.qcf").string();
         },
         1, testing_support::SystemReasonText(std::errc::is_a_directory)},
        {"no map revision line", [&] { return folder.Write("norev.qcf", replaced("#MapRev=2\n", "")).string(); }, 5},
        {"model word", [&] { return folder.Write("model.qcf", replaced("3500", "3501")).string(); }, 3},
        {"malformed line",
         [&] { return folder.Write("bad.qcf", text.substr(0, dataLine) + "zz\n" + text.substr(dataLine)).string(); },
         6},
        {"line removed", [&] { return folder.Write("short.qcf", text.substr(0, dataLine) + text.substr(nextLine)).string(); },
         7},
        {"other model code", [&] { return WriteDocument("other.qcf", otherModel); }, 8},
    };
    OpenThroughDialog(good);
    // The edit makes the open document modified and unsaved. Every failed load must leave that
    // state as it is.
    Edit("UNSAVED");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        const DocumentState before = StateOf(main, *settings);
        prompter.boxes.clear();
        // Every failing load returns 1, whatever the detailed code in the box.
        EXPECT_EQ(main.LoadFile(path, false), 1);
        ExpectSameState(before, main, *settings);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // Indexed by the case's code. Codes 0, 2 and 4 are used by no case here, so their slots
        // are empty. For example, code 5 gives "GI_Mess_FileErr_MapRev".
        const char* keys[] = {"", "GI_Mess_FileErr_FileOpen", "", "GI_Mess_FileErr_Model", "", "GI_Mess_FileErr_MapRev",
                              "GI_Mess_FileErr_Format", "GI_Mess_FileErr_Coverage", "GI_Mess_FileErr_Data"};
        EXPECT_EQ(prompter.boxes[0].text, testing_support::FileBoxText(keys[c.code], c.detail));
        EXPECT_EQ(view.waitCursor, 0);
    }
}

TEST_F(DocumentCommands, AFailedSaveAsChangesNothing)
{
    const std::string path = WriteDocument("start.qcf", TemplateWithComment("FIRST"));
    OpenThroughDialog(path);
    const std::string onDisk = ReadFileBytes(path);
    Edit("FOURTH");
    // Bytes that a save prepares in what it writes, not in the document.
    main.CurrentImage().SetByte(0xCA3B, 0x12);
    main.CurrentImage().SetByte(0xCA3C, 0x34);
    // A plain file, so that "plain/x.qcf" names a path under a file rather than under a folder.
    folder.Write("plain", "a file, not a folder");
    std::filesystem::create_directory(folder.Path("dir.qcf"));
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"the target is a folder", folder.Path("dir.qcf").string()},
        {"the folder is missing", folder.Path("none/x.qcf").string()},
        {"the folder is a file", folder.Path("plain/x.qcf").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentState before = StateOf(main, *settings);
        const std::string caption = view.caption;
        prompter.boxes.clear();
        prompter.fileAnswers.push_back(c.target);
        main.FileSaveAs();
        ExpectSameState(before, main, *settings); // 0xCA3B and 0xCA3C included
        EXPECT_TRUE(view.modified);
        EXPECT_EQ(view.caption, caption);
        // The file the document came from keeps its original bytes.
        EXPECT_EQ(ReadFileBytes(path), onDisk);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // Each failing target gives one box whose text contains the file-open error message.
        EXPECT_NE(prompter.boxes[0].text.find(texts.GetText("GI_Mess_FileErr_FileOpen")), std::string::npos);
    }
    EXPECT_EQ(CommentInImage(), "FOURTH");
}

// A file made for another model type brings that type, and keeps its name.
TEST_F(DocumentCommands, AFileOfAnotherModelTypeChangesTheModel)
{
    cmcEeprom typed;
    typed.Assign(main.Document().Template());
    // The template with its model-type byte set to 1. The same type is passed to WriteDocument.
    typed.SetByte(kModelTypeAddress, 0x01);
    const std::string path = WriteDocument("aus.qcf", typed, 1);
    OpenThroughDialog(path);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(settings->ModelType, 1);
    EXPECT_EQ(main.Model().ModelType(), 1);
    EXPECT_EQ(ModelTypeFromImage(main.Document().Template()), 1);
    EXPECT_EQ(main.Document().FileName(), path);
    EXPECT_EQ(view.caption, "aus.qcf[*] - " + AppTitle());
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(view.rootSuffix, texts.GetLine("GI_AppInd_ModelTree", 1));
}

// A clone request holds the lock: the commands do nothing.
TEST_F(DocumentCommands, TheLockRefusesTheCommands)
{
    Edit("EDITED");
    // While the lock is held, the view reports itself locked and none of the four commands shows a
    // box or a file dialog.
    main.SetInteractionLock(true);
    EXPECT_TRUE(view.locked);
    main.FileNew();
    main.FileOpen();
    main.FileSaveAs();
    main.FileSave();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(prompter.files.empty());
    // Even with an unsaved edit, a close query returns false under the lock and asks nothing.
    EXPECT_FALSE(main.OnCloseQuery());
    main.SetInteractionLock(false);
    EXPECT_FALSE(view.locked);
}

} // namespace
