#include "app/CsvCommands.h"

#include "app/ConfirmBoxes.h"
#include "app/FileErrorBox.h"
#include "cells/CsvListFile.h"
#include "cells/datChCsv.h"
#include "cells/indActiveCell.h"
#include "foundation/CommaText.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListContext.h"
#include "image/ListImport.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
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

CsvCommands::CsvCommands(ListContext& lists, cmcFCache& selectionLists, cmcGTex& texts, Host& host)
    : lists_(lists), selectionLists_(selectionLists), texts_(texts), host_(host)
{
}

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
    CommitEditor();
    // Checked before the question: a list that cannot be imported needs no confirming.
    if (!IsCsvKind(kind))
        return Report(kWrongKind);
    if (ConfirmImportFile() != platform::Prompter::Answer::Ok)
        return kCancelled;
    int code = kOk;
    std::string detail;
    ReadResult read;
    {
        WaitCursor cursor(host_);
        ListImport import(lists_, kind);
        code = ReadFile(import, kind, name, detail, read);
        if (code == kOk) {
            read.notes.lockedEntries += import.Keep(read.named);
            host_.TakeDirectoryOf(name);
            if (kind == kListAddress)
                lists_.AddressIds().RebuildChannelNameCache(lists_.CurrentImage());
            lists_.Bus().Send(EV_RefreshAllCells);
            lists_.Bus().Send(EV_RepaintChannelList);
            host_.ImportDone();
            TellStandIns(read.fieldsWithStandIns);
        }
    }
    if (code == kOk)
        TellNotes(kind, read.notes);
    return Report(code, detail);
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

int CsvCommands::ReadFile(ListImport& import, int kind, const std::string& name, std::string& detail,
                          ReadResult& read)
{
    // Checked before opening: a pipe or a device must not hang the import.
    if (const std::error_code refused = platform::CheckRegularFile(name)) {
        detail = SystemReason(refused.message());
        return kFileOpen;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        detail = SystemReason(std::error_code(errno, std::generic_category()).message());
        return kFileOpen;
    }
    import.Reset();
    datCh record(lists_, &lists_.CurrentImage());
    datChCsv rows(record, selectionLists_);
    rows.CompareWith(import.Before());
    const auto [modelId, variantCode] = host_.ModelWords();
    CsvListFile file(rows, {modelId, variantCode, SheetTitleFor(kind)});
    const int code = file.Read(kind, in);
    read = {rows.FieldsWithStandIns(), rows.NamedEntries(), file.LastNotes()};
    if (code != kOk) {
        detail = FaultText(file.LastFault());
        return code;
    }
    return in.bad() ? kFileAccess : kOk;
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
