#include "app/CsvCommands.h"

#include "app/ConfirmBoxes.h"
#include "app/FileErrorBox.h"
#include "cells/CsvListFile.h"
#include "cells/datChCsv.h"
#include "cells/indActiveCell.h"
#include "clone/CloneProgress.h"
#include "foundation/CommaText.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcTask.h"
#include "image/ListContext.h"
#include "image/ListImport.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "sheets/CellItemState.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr int kOk = 0;
constexpr int kFileOpen = 1;
constexpr int kFileAccess = 2;

bool IsCsvKind(int kind) { return datChCsv::ColumnCount(kind) != 0; }

} // namespace

class CsvCommands::WaitCursor {
public:
    explicit WaitCursor(Host& host) : host_(host) { host_.SetWaitCursor(true); }
    ~WaitCursor() { host_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host_;
};

// An import whose rows are read and whose rest is still to be counted: the file, the
// count, and what the import will put in place at its end.
class CsvCommands::ImportJob {
public:
    ImportJob(int kind, std::string name, std::ifstream in, ReadResult read, uint32_t startMs, size_t block)
        : kind(kind), name(std::move(name)), in(std::move(in)), read(std::move(read)), startMs(startMs),
          rest(this->in, block)
    {
        std::error_code failed;
        size = static_cast<long long>(std::filesystem::file_size(this->name, failed));
        const std::streamoff at = this->in.tellg();
        start = at > 0 ? at : 0;
    }

    // The bar's segments: how far through the file the count has come.
    int Filled() const { return clone_progress::FilledSegments(start + rest.BytesCounted(), size); }

    int kind;
    std::string name;
    std::ifstream in;
    ReadResult read;
    uint32_t startMs; // when the person confirmed the import
    CsvListFile::RestCounter rest;
    long long start = 0; // where the count began, and the file's size
    long long size = 0;
    bool progressShown = false;
    cmcTask::Ptr task = cmcTask::Create();
};

CsvCommands::CsvCommands(ListContext& lists, cmcFCache& selectionLists, cmcGTex& texts, Host& host, size_t countBlock)
    : lists_(lists), selectionLists_(selectionLists), texts_(texts), host_(host), countBlock_(countBlock)
{
}

CsvCommands::~CsvCommands() = default;

// The in-place editor's text is part of the list: taken before the list is read or
// replaced, at once rather than at the bus's next tick.
void CsvCommands::CommitEditor() { lists_.Bus().Send(EV_EndEditing); }

int CsvCommands::Report(int code, const std::string& detail)
{
    ShowImportError(code, detail);
    return code;
}

// Where in the file an import failed, as the box says it.
std::string CsvCommands::FaultText(const CsvListFile::Fault& fault) const
{
    if (fault.what.empty())
        return {};
    if (fault.line == 0)
        return SafeFormat(texts_.GetText("GI_Mess_ImportErr_InFile"), {fault.what});
    return SafeFormat(texts_.GetText("GI_Mess_ImportErr_AtLine"), {static_cast<long long>(fault.line), fault.what});
}

platform::Prompter::FileRequest CsvCommands::CsvFileRequest()
{
    platform::Prompter::FileRequest request;
    request.folder = host_.Directory();
    request.suffix = texts_.GetLine("GI_Sys_Dialog_FOpenCsv", 0);
    request.filter = texts_.GetLine("GI_Sys_Dialog_FOpenCsv", 1);
    return request;
}

int CsvCommands::ImportCsvDialog(int kind)
{
    CommitEditor();
    if (!IsCsvKind(kind))
        return Report(kWrongKind);
    const platform::Prompter::Text chosen = platform::PrompterService::Current().OpenFileDialog(CsvFileRequest());
    return chosen ? ImportCsvFile(kind, *chosen) : kCancelled;
}

int CsvCommands::ExportCsvDialog(int kind)
{
    CommitEditor();
    if (!IsCsvKind(kind))
        return Report(kWrongKind);
    const platform::Prompter::Text chosen = platform::PrompterService::Current().SaveFileDialog(CsvFileRequest());
    return chosen ? ExportCsvFile(kind, *chosen) : kCancelled;
}

// The open sheet's title when that sheet shows list `kind`: a file names the sheet it
// came from, and is refused by any other.
std::optional<std::string> CsvCommands::SheetTitleFor(int kind)
{
    const std::optional<Sheet> sheet = host_.OpenSheet();
    if (!sheet || sheet->category != datChCsv::TableOfKind(kind))
        return std::nullopt;
    return sheet->title;
}

int CsvCommands::ImportCsvFile(int kind, const std::string& name)
{
    if (job_)
        return kUnderWay;
    CommitEditor();
    // Checked before the question: a list that cannot be imported needs no confirming.
    if (!IsCsvKind(kind))
        return Report(kWrongKind);
    if (ConfirmImportFile() != platform::Prompter::Answer::Ok)
        return kCancelled;
    const uint32_t startMs = platform::ClockService::Current().NowMs();
    int code = kOk;
    std::string detail;
    ReadResult read;
    std::ifstream in;
    {
        WaitCursor cursor(host_);
        code = ReadFile(kind, name, in, detail, read);
        if (code == kOk && !read.restToCount)
            PutInPlace(kind, name, read);
    }
    if (code != kOk)
        return Report(code, detail);
    if (!read.restToCount)
        return TellDone(kind, read);
    job_ = std::make_unique<ImportJob>(kind, name, std::move(in), std::move(read), startMs, countBlock_);
    host_.HoldLock(true);
    job_->task->SetCallback<&CsvCommands::OnImportStep>(this);
    job_->task->Start(kStepMs);
    return kUnderWay;
}

// One block of the count per tick; the progress window once the import has lasted long
// enough for a person to wonder.
void CsvCommands::OnImportStep()
{
    ImportJob& job = *job_;
    if (!job.rest.Step()) {
        if (!job.progressShown && platform::ClockService::Current().NowMs() - job.startMs >= kProgressAfterMs)
            job.progressShown = true;
        if (job.progressShown)
            host_.ShowProgress(texts_.GetText("GI_Sys_CsvImportProgress"), job.Filled());
        return;
    }
    job.read.notes.linesLeftOut = job.rest.Lines();
    const bool failed = job.in.bad();
    const int kind = job.kind;
    const std::string name = job.name;
    const ReadResult read = std::move(job.read);
    EndJob();
    if (failed) {
        Report(kFileAccess);
        return;
    }
    {
        WaitCursor cursor(host_);
        PutInPlace(kind, name, read);
    }
    TellDone(kind, read);
}

// The task is released after its tick when this runs inside it.
void CsvCommands::EndJob()
{
    if (job_->progressShown)
        host_.HideProgress();
    job_.reset();
    host_.HoldLock(false);
}

void CsvCommands::CancelImport()
{
    if (job_)
        EndJob();
}

// The import's result goes in place in one step, and the window learns of it.
void CsvCommands::PutInPlace(int kind, const std::string& name, const ReadResult& read)
{
    lists_.CurrentImage().Assign(read.image);
    lists_.AddressIds() = read.ids;
    host_.TakeDirectoryOf(name);
    if (kind == kListAddress)
        lists_.AddressIds().RebuildChannelNameCache(lists_.CurrentImage());
    lists_.Bus().Send(EV_RefreshAllCells);
    lists_.Bus().Send(EV_RepaintChannelList);
    host_.ImportDone();
    TellStandIns(read.fieldsWithStandIns);
}

int CsvCommands::TellDone(int kind, const ReadResult& read)
{
    TellNotes(kind, read.notes);
    return Report(kOk);
}

// One line of the notes box per field the list did not take as the file has it, in the
// column titles of the file's header; a file of thousands of such fields gives the
// first few and a count, so the box stays readable.
void CsvCommands::TellNotes(int kind, const CsvListFile::Notes& notes)
{
    if (notes.Empty())
        return;
    const std::vector<std::string> titles = SplitCommaText(datChCsv::GetCsvHeader(kind).value_or("")).value_or(std::vector<std::string>{});
    const auto title = [&](int column) {
        return static_cast<size_t>(column) < titles.size() ? titles[static_cast<size_t>(column)] : std::to_string(column + 1);
    };
    std::string text = texts_.GetText("GI_Mess_ImportNote_Headline");
    for (const CsvListFile::Note& note : notes.first) {
        text += "\n";
        if (note.stored)
            text += SafeFormat(texts_.GetText("GI_Mess_ImportNote_Changed"),
                               {static_cast<long long>(note.line), title(note.column), note.text, *note.stored});
        else
            text += SafeFormat(texts_.GetText("GI_Mess_ImportNote_Refused"),
                               {static_cast<long long>(note.line), title(note.column), note.text});
    }
    const auto more = notes.count - static_cast<int>(notes.first.size());
    if (more > 0)
        text += "\n" + SafeFormat(texts_.GetText("GI_Mess_ImportNote_More"), {static_cast<long long>(more)});
    if (notes.lockedEntries > 0)
        text += "\n\n" + SafeFormat(texts_.GetText("GI_Mess_ImportNote_Locked"), {static_cast<long long>(notes.lockedEntries)});
    if (notes.linesLeftOut > 0)
        text += "\n\n" + SafeFormat(texts_.GetText("GI_Mess_ImportNote_LeftOut"),
                                     {notes.linesLeftOut, static_cast<long long>(notes.lastLineRead)});
    // Nothing waits for it: the import is done, the box only tells.
    platform::PrompterService::Current().MessageBoxAsync(texts_.GetText("GI_Sys_AppTitle"), text,
                                                         platform::Prompter::Icon::Information,
                                                         platform::Prompter::Buttons::Ok, [](platform::Prompter::Answer) {});
}

// The file's texts may hold characters the radio cannot show, each now one stand-in: the
// status line says in how many fields, and is emptied after a file without any, so that
// it never speaks of an earlier file.
void CsvCommands::TellStandIns(int fieldsWithStandIns)
{
    if (fieldsWithStandIns == 0)
        ClearStatusLine(lists_.Bus());
    else
        PostStatusWarningText(lists_.Bus(), SafeFormat(texts_.GetText("GI_Botttom_CsvCharsReplaced"),
                                                       {static_cast<long long>(fieldsWithStandIns)}));
}

// The rows are read into the image and the result kept in `read`; the image is then put
// back, and the result goes in place when the import ends.
int CsvCommands::ReadFile(int kind, const std::string& name, std::ifstream& in, std::string& detail, ReadResult& read)
{
    // Checked before opening: a pipe or a device must not hang the import.
    if (const std::error_code refused = platform::CheckRegularFile(name)) {
        detail = SystemReason(refused.message());
        return kFileOpen;
    }
    in.open(name, std::ios::binary);
    if (!in) {
        detail = SystemReason(std::error_code(errno, std::generic_category()).message());
        return kFileOpen;
    }
    ListImport import(lists_, kind);
    import.Reset();
    datCh record(lists_, &lists_.CurrentImage());
    datChCsv rows(record, selectionLists_);
    rows.CompareWith(import.Before());
    const auto [modelId, variantCode] = host_.ModelWords();
    CsvListFile list(rows, {modelId, variantCode, SheetTitleFor(kind)});
    const int code = list.ReadRows(kind, in);
    if (code != kOk) {
        detail = FaultText(list.LastFault());
        return code;
    }
    if (in.bad())
        return kFileAccess;
    read.fieldsWithStandIns = rows.FieldsWithStandIns();
    read.named = rows.NamedEntries();
    read.notes = list.LastNotes();
    read.notes.lockedEntries += import.Blank(read.named);
    read.restToCount = list.LinesLeftToCount();
    read.image.Assign(lists_.CurrentImage());
    read.ids = lists_.AddressIds();
    return kOk;
}

int CsvCommands::ExportCsvFile(int kind, const std::string& name)
{
    CommitEditor();
    if (!IsCsvKind(kind))
        return Report(kWrongKind);
    int code = kOk;
    std::string detail;
    {
        WaitCursor cursor(host_);
        datCh record(lists_, &lists_.CurrentImage());
        datChCsv rows(record, selectionLists_);
        const auto [modelId, variantCode] = host_.ModelWords();
        CsvListFile file(rows, {modelId, variantCode, SheetTitleFor(kind)});
        std::string text;
        code = file.Write(kind, text);
        if (code == kOk) {
            // A failed write leaves the previous file whole.
            const platform::ReplaceResult replaced = platform::ReplaceFile(name, text);
            if (!replaced) {
                code = replaced.stage == platform::ReplaceResult::Stage::Open ? kFileOpen : kFileAccess;
                detail = SystemReason(replaced.reason.message());
            }
        }
        if (code == kOk)
            host_.TakeDirectoryOf(name);
    }
    return Report(code, detail);
}
