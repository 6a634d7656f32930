#include "app/indMain.h"

#include "app/FileErrorBox.h"
#include "app/WaitCursor.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListBanks.h"
#include "image/ModelIdentity.h"
#include "image/cmcQcfFile.h"
#include "platform/Prompter.h"

#include <vector>

namespace {

constexpr const char* kDialogKey = "GI_Sys_Dialog_FOpenRpt";

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The repeater file's block: the image's bytes its clone range covers.
std::span<uint8_t> RepeaterBlock(cmcEeprom& image)
{
    const CloneRange range = MakeCloneRanges(indMain::kRepeaterCloneMode).front();
    return image.Bytes().subspan(static_cast<size_t>(range.first), static_cast<size_t>(range.last - range.first + 1));
}

// Puts the image back as it was when the guard was made, however the scope ends: the
// model hook may change the image only for the span of the save.
class ImageRestorer {
public:
    explicit ImageRestorer(cmcEeprom& image) : image_(image) { backup_.Assign(image); }
    ~ImageRestorer() { image_.Assign(backup_); }
    ImageRestorer(const ImageRestorer&) = delete;
    ImageRestorer& operator=(const ImageRestorer&) = delete;

private:
    cmcEeprom& image_;
    cmcEeprom backup_;
};

} // namespace

std::string indMain::GetCaptionFileName() const
{
    return repeaterPath_.empty() ? Document().Directory() + "Untitled" : repeaterPath_;
}

// Both dialogs open in the document's folder; the open dialog proposes no name, the save
// dialog the remembered file's.
int indMain::OpenRepeaterFileDialog()
{
    platform::Prompter::FileRequest request;
    request.folder = Document().Directory();
    request.suffix = Ctx().texts.GetLine(kDialogKey, 0);
    request.filter = Ctx().texts.GetLine(kDialogKey, 1);
    const platform::Prompter::Text chosen = platform::PrompterService::Current().OpenFileDialog(request);
    return chosen ? LoadRepeaterFile(*chosen) : 1;
}

// Neither command commits the main window's editor: that would end editing, which
// closes the repeater window whose buttons give these commands.
int indMain::SaveRepeaterFileDialog()
{
    platform::Prompter::FileRequest request;
    request.folder = Document().Directory();
    request.name = FileNamePart(GetCaptionFileName());
    request.suffix = Ctx().texts.GetLine(kDialogKey, 0);
    request.filter = Ctx().texts.GetLine(kDialogKey, 1);
    const platform::Prompter::Text chosen = platform::PrompterService::Current().SaveFileDialog(request);
    return chosen ? SaveRepeaterFile(*chosen) : 1;
}

int indMain::SaveRepeaterFile(const std::string& name)
{
    cmcQcfFile::Result saved;
    {
        ImageRestorer restorer(CurrentImage());
        ExportRepeaterSet(RepeaterBlock(CurrentImage()), GetCurrentBank2(Model()));
        cmcQcfFile file;
        file.AttachImage(CurrentImage());
        file.SetModelId(ModelIdA());
        file.SetVariantCode(ModelIdB());
        file.SetMapRev(kRepeaterMapRev);
        file.SetComment(kRepeaterComment);
        WaitCursor wait(View());
        saved = file.Save(name, MakeCloneRanges(kRepeaterCloneMode));
    }
    if (saved.code != 0) {
        ShowFileError(saved.code, SystemReason(saved.detail));
        return 1;
    }
    SetDirectoryOf(name);
    SetRepeaterPath(name);
    return 0;
}

// The file is read into a blank scratch image, so nothing of the document changes until
// it has passed every check. The map revision starts unknown: a file without one is
// refused. With no model check set, word A must be the model's and word B the current
// variant's.
int indMain::LoadRepeaterFile(const std::string& name)
{
    const std::vector<CloneRange> ranges = MakeCloneRanges(kRepeaterCloneMode);
    cmcEeprom scratch(CurrentImage().Size());
    cmcQcfFile::Result loaded;
    {
        WaitCursor wait(View());
        cmcQcfFile file;
        file.AttachImage(scratch);
        file.SetModelId(ModelIdA());
        file.SetVariantCode(ModelIdB());
        file.SetMapRevCheck(IsRepeaterMapRev);
        loaded = file.Load(name);
        if (loaded.code == 0)
            loaded.code = file.CheckCoverage(ranges);
    }
    if (loaded.code != 0) {
        ShowFileError(loaded.code, SystemReason(loaded.detail));
        return 1;
    }
    SetDirectoryOf(name);
    SetRepeaterPath(name);
    const int bank2 = GetCurrentBank2(Model());
    const int sizeBefore = GetBank2Size(bank2);
    ImportRepeaterSet(RepeaterBlock(scratch), bank2);
    const int sizeAfter = GetBank2Size(bank2);
    if (sizeAfter < sizeBefore)
        Ctx().bus.Send(EV_RemoveGridRows, sizeBefore - sizeAfter);
    else if (sizeAfter > sizeBefore)
        Ctx().bus.Send(EV_AddGridRows, sizeAfter - sizeBefore);
    Document().MarkModified();
    Ctx().bus.Send(EV_RefreshAllCells);
    Ctx().bus.Send(EV_RefreshBankSheet);
    return 0;
}

void indMain::ExportRepeaterSet(std::span<uint8_t>, int) {}

void indMain::ImportRepeaterSet(std::span<const uint8_t>, int) {}
