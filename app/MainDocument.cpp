/*
 * Keeps the open document's images and file state consistent through new, open, save and template
 * reads. Every change reaches the window through `view_`, which is never null because a do-nothing
 * view stands in when there is no window. Load and SaveFile both work on a separate image and copy
 * it into `current_` only after every step has succeeded. MarkSaved makes the last-saved image
 * equal to `current_` and clears the modified flag, and RefreshModified later compares the two
 * images. The directory and the recent-file list change only after a load or save succeeds.
 */
#include "app/MainDocument.h"

#include "app/FileErrorBox.h"
#include "app/WaitCursor.h"
#include "foundation/Fatal.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"
#include "image/cmcQcfFile.h"

#include <utility>
#include <vector>

namespace {

// The file's clone ranges: what a load must cover, what a save writes.
constexpr int kLoadRangesMode = 3;
constexpr int kSaveRangesMode = 2;
// What a saved copy is prepared as.
constexpr int kPrepareForFile = 1;

// No window yet, or none any more: nothing is shown.
class NoDocumentView final : public DocumentView {
public:
    void CommitEditor() override {}
    void SetCaption(const std::string&, bool) override {}
    void SetWaitCursor(bool) override {}
};

// A function-local static, so one shared do-nothing view is created on first use and lives until
// the program ends; `view_` can point at it at any time.
NoDocumentView& TheNoDocumentView()
{
    static NoDocumentView view;
    return view;
}

// An empty folder stays empty; "/home/u" becomes "/home/u/", and "/home/u/" is left as it is.
std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Without a slash the whole path is the name: "a.qcf" stays "a.qcf", while "/d/a.qcf" gives
// "a.qcf".
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The comment's bytes as the file's comment line: unprintable bytes become blanks and
// the end is trimmed.
std::string CommentOf(const cmcEeprom& image)
{
    std::string comment;
    // Reads exactly kCloneCommentLength bytes from the comment address, whatever the image holds
    // there.
    for (int i = 0; i < kCloneCommentLength; ++i) {
        const uint8_t byte = image.GetByte(kCloneCommentAddress + i);
        comment += (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : ' ';
    }
    // After the mapping, every character is printable or a blank, so this only strips trailing
    // blanks: bytes "AB\0\0" become "AB  " and then "AB".
    while (!comment.empty() && static_cast<unsigned char>(comment.back()) <= ' ')
        comment.pop_back();
    return comment;
}

} // namespace

// The dialog folder is the stored setting, or else the documents folder, or else the process's
// working directory, and it always gets a trailing slash. It is not written back to the settings
// here.
MainDocument::MainDocument(Context context, int imageSize, DocumentModelSteps& model)
    : context_(std::move(context)),
      model_(model),
      view_(&TheNoDocumentView()),
      current_(imageSize),
      second_(imageSize),
      template_(current_),
      compare_(current_)
{
    std::string folder = context_.settings.CurrentDirectory;
    if (folder.empty())
        folder = context_.documentsFolder;
    if (folder.empty())
        folder = std::filesystem::current_path().string();
    directory_ = WithTrailingSlash(folder);
}

// A null view maps to the do-nothing view, so no caller of `view_` needs a null check.
void MainDocument::SetView(DocumentView* view) { view_ = view ? view : &TheNoDocumentView(); }

// Untitled gives "<directory>Untitled", so FileNamePart of the title is "Untitled" for the caption
// and the dialogs.
std::string MainDocument::GetFileTitle() const { return IsUntitled() ? directory_ + "Untitled" : fileName_; }

void MainDocument::SetFileName(std::string name)
{
    fileName_ = std::move(name);
    UpdateCaption();
}

// A name without a slash leaves the directory empty, and the stored setting is emptied too;
// "/d/a.qcf" gives "/d/".
void MainDocument::SetDirectoryOf(const std::string& fileName)
{
    const size_t slash = fileName.rfind('/');
    directory_ = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    context_.settings.CurrentDirectory = directory_;
}

std::string MainDocument::Caption() const
{
    return FileNamePart(GetFileTitle()) + "[*] - " + context_.texts.GetLine("GI_Sys_AppTitle", 0);
}

void MainDocument::UpdateCaption() { view_->SetCaption(Caption(), modified_); }

void MainDocument::MarkModified()
{
    modified_ = true;
    UpdateCaption();
}

void MainDocument::MarkSaved()
{
    lastSaved_.Assign(current_);
    modified_ = false;
    UpdateCaption();
}

// This only sets the flag and never clears it; once modified, the document stays modified until
// MarkSaved. The image comparison is skipped while the flag is already set.
bool MainDocument::RefreshModified()
{
    if (!modified_ && current_.NotEquals(lastSaved_))
        MarkModified();
    return modified_;
}

platform::Prompter::Answer MainDocument::QuerySaveChanges()
{
    using Answer = platform::Prompter::Answer;
    // The editor is committed first, so a pending cell edit counts in the comparison with the
    // last-saved image.
    view_->CommitEditor();
    if (!RefreshModified())
        return Answer::Yes;
    const std::string text = SafeFormat(GetGtexMessage(context_.texts, "GI_Mess_Confirm_WriteFile"),
                                        {FileNamePart(GetFileTitle())});
    const Answer answer = context_.prompter.MessageBox(context_.texts.GetLine("GI_Sys_AppTitle", 0), text,
                                                       platform::Prompter::Icon::Exclamation,
                                                       platform::Prompter::Buttons::YesNoCancel);
    if (answer != Answer::Yes)
        return answer == Answer::No ? Answer::No : Answer::Cancel;
    // Save answers 0 on success, so a failed or cancelled save becomes Cancel and the caller stops
    // whatever asked.
    return Save() ? Answer::Cancel : Answer::Yes;
}

void MainDocument::Renew()
{
    // The model is notified before `second_` is copied, so `second_` holds the image as it stands
    // after the notification. MarkSaved comes after the name is cleared, so the caption shows
    // "Untitled".
    current_.Assign(template_);
    model_.NotifyImageLoaded(current_);
    second_.Assign(current_);
    fileName_.clear();
    MarkSaved();
    adjustData_ = false;
}

std::optional<std::string> MainDocument::AskOpenName()
{
    view_->CommitEditor();
    platform::Prompter::FileRequest request;
    request.folder = directory_;
    request.suffix = context_.texts.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = context_.texts.GetLine("GI_Sys_Dialog_FOpen", 1);
    return context_.prompter.OpenFileDialog(request);
}

cmcQcfFile::Result MainDocument::Load(const std::string& name)
{
    // Read into a scratch image: the document changes only once every check passed.
    cmcEeprom scratch(current_.Size());
    cmcQcfFile file;
    file.AttachImage(scratch);
    PrepareModelFile(file, context_.settings.ModelType);
    cmcQcfFile::Result loaded = file.Load(name);
    int& code = loaded.code;
    // The checks run in order and the first nonzero code wins. `code` refers into `loaded`, so
    // setting it changes the result that is returned.
    if (code == 0 && model_.CheckImageModel(scratch, false) == ImageCheck::Failed)
        code = cmcQcfFile::kData;
    if (code == 0 && model_.IsImageNewer(scratch))
        code = cmcQcfFile::kNewer;
    if (code == 0)
        code = file.CheckCoverage(MakeCloneRanges(kLoadRangesMode));
    // On failure nothing of the document, its directory or the recent list has changed yet.
    if (code != 0)
        return loaded;
    SetDirectoryOf(name);
    context_.settings.Recent.AddFront(name);
    current_.Assign(scratch);
    // The model change inside forgets the file name of a document of another type, so the
    // name is set after it.
    model_.AfterLoad(current_);
    second_.Assign(current_);
    fileName_ = name;
    MarkSaved();
    adjustData_ = false;
    return {};
}

int MainDocument::SaveFileAs()
{
    view_->CommitEditor();
    platform::Prompter::FileRequest request;
    request.folder = directory_;
    request.name = FileNamePart(GetFileTitle());
    request.suffix = context_.texts.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = context_.texts.GetLine("GI_Sys_Dialog_FOpen", 1);
    const platform::Prompter::Text chosen = context_.prompter.SaveFileDialog(request);
    // A cancelled dialog answers 1 without an error box; a chosen name goes through SaveFile,
    // which reports its own errors.
    return chosen ? SaveFile(*chosen) : 1;
}

int MainDocument::SaveFile(const std::string& name)
{
    view_->CommitEditor();
    // The save prepares a copy, so a failed save leaves the document as it was.
    cmcEeprom prepared;
    prepared.Assign(current_);
    model_.PrepareSettings(prepared, kPrepareForFile);
    model_.NotifyImageLoaded(prepared);
    cmcQcfFile file;
    file.AttachImage(prepared);
    PrepareModelFile(file, context_.settings.ModelType);
    // The comment line comes from the prepared copy, so it reflects what PrepareSettings left in
    // the image.
    file.SetComment(CommentOf(prepared));
    cmcQcfFile::Result saved;
    {
        // The hourglass is scoped to the write alone and goes away before any error box appears.
        WaitCursor wait(*view_);
        saved = file.Save(name, MakeCloneRanges(kSaveRangesMode));
    }
    if (saved.code != 0) {
        ShowFileError(saved.code, SystemReason(saved.detail));
        return 1;
    }
    // After success the document takes the prepared image, so it holds exactly what was written.
    current_.Assign(prepared);
    SetDirectoryOf(name);
    context_.settings.Recent.AddFront(name);
    fileName_ = name;
    MarkSaved();
    return 0;
}

void MainDocument::LoadTemplate(int modelType)
{
    // The file name is line `modelType` of "GI_App_InitialFile", taken relative to the data
    // folder.
    const std::filesystem::path path =
        context_.dataDir / context_.texts.GetLine("GI_App_InitialFile", modelType);
    cmcQcfFile file;
    // The file is read straight into `template_`, with no scratch image. A failure shows the error
    // box and then ends the program through Fatal.
    file.AttachImage(template_);
    PrepareModelFile(file, modelType);
    const cmcQcfFile::Result loaded = file.Load(path.string(), MakeCloneRanges(kLoadRangesMode));
    if (loaded.code == 0)
        return;
    ShowFileError(loaded.code, SystemReason(loaded.detail));
    Fatal("Cannot open '" + path.string() + "'.");
}
