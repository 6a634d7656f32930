#include "app/cuiPrinter.h"

#include "app/PrintLayout.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "sheets/cuiSheet.h"

#include <utility>

cuiPrinter::cuiPrinter(platform::PrintDevice& device, PageRenderer& renderer, cmcGTex& texts,
                       platform::Prompter& prompter, Shell shell)
    : device_(device), renderer_(renderer), texts_(texts), prompter_(prompter), shell_(std::move(shell)),
      task_(cmcTask::Create())
{
    task_->SetCallback<&cuiPrinter::OnTimer>(this);
    task_->Start(kTickMs);
}

cuiPrinter::~cuiPrinter()
{
    // A job cut short by the program's end did not come whole: it writes nothing.
    if (device_.IsActive())
        device_.Discard();
}

void cuiPrinter::Cancel()
{
    cancelled_ = true;
    abort_ = true;
}

void cuiPrinter::Print(Mode mode, cuiSheet* sheet)
{
    if (running_)
        return;
    // The queue belongs to this call whatever happens, so a stopped job never leaves
    // its sheets behind for the next one.
    job_ = std::exchange(queue_, {});
    shell_.endEdit();
    if (sheet)
        sheet->SaveColumnWidths(); // the sheets built for paper load them
    if (!Prepare(sheet)) {
        job_.clear();
        Stop();
        return;
    }
    if (mode == Mode::Sheet)
        job_.clear();
    // Asked now: the preview's loop keeps the window alive, and it may retire the
    // open sheet before the preview returns.
    const std::string reference = sheet->GetSheetRef();
    const bool printable = sheet->IsPrintable();
    std::vector<std::string> references = job_;
    if (mode == Mode::Sheet && sheet->CanPrint())
        references.push_back(reference);
    if (!shell_.showPreview([this, references] { return Layout(references); }) || cancelled_) {
        Finish(false);
        return;
    }
    if (mode == Mode::Sheet) {
        if (!printable) {
            Finish(false);
            return;
        }
        job_ = {reference};
    }
    shell_.printingDialog(true);
    position_ = 0;
    running_ = true;
    // The timer draws the job a step at a time, the event loop running in between.
    task_->Start(kStepMs);
}

bool cuiPrinter::Prepare(cuiSheet* sheet)
{
    if (!sheet)
        return false;
    if (!device_.HasPrinter()) {
        ShowBox(GetGtexMessage(texts_, "GI_Sys_Printer_NoPrinter"));
        return false;
    }
    // A job set up while the program ends (its dialog closed under it) never starts.
    if (cancelled_ || !device_.Setup() || cancelled_)
        return false;
    if (!CanWriteOutput())
        return false;
    // The lock, not a disabled window: the window keeps repainting and answering
    // while the preview and the printing dialog are up.
    shell_.lock(true);
    abort_ = false;
    failure_.clear();
    pagePrinted_ = false;
    const platform::PaintPoint page = device_.PageSize();
    margins_ = PrintLayout::MarginsFromText(renderer_.Texts().margins, device_.Dpi(), page.x, page.y);
    fontPoints_ = shell_.fontPoints();
    return true;
}

std::vector<PageRecord> cuiPrinter::Layout(const std::vector<std::string>& references)
{
    // The preview's font setting may have changed since the last layout; the job
    // prints at the size the preview showed last.
    fontPoints_ = shell_.fontPoints();
    std::vector<PageRecord> records;
    bool unused = false;
    for (const std::string& reference : references)
        renderer_.RenderPage(device_, reference, margins_, fontPoints_, PageRenderer::Output::Record, &records, {},
                             unused);
    return records;
}

void cuiPrinter::OnTimer()
{
    if (running_ && (abort_ || !Step()))
        Finish(true);
}

bool cuiPrinter::Step()
{
    if (!device_.IsActive())
        return position_ == 0 && BeginDocument() && Step();
    if (!pages_) {
        // The document ends in a tick of its own, after the last sheet's last page.
        if (position_ >= job_.size())
            return false;
        pages_ = std::make_unique<SheetPages>(renderer_,
                                              PageRenderer::SheetJob{job_[position_++], &device_, margins_, fontPoints_});
    }
    switch (pages_->Next(PageRenderer::Output::Print, nullptr, pagePrinted_)) {
    case SheetPages::Step::More:
        return true;
    case SheetPages::Step::Done:
        pages_.reset();
        return true;
    case SheetPages::Step::DeviceFailed:
        break;
    }
    ReportFailure();
    return false;
}

bool cuiPrinter::BeginDocument()
{
    if (device_.Begin())
        return true;
    ReportFailure();
    return false;
}

bool cuiPrinter::CanWriteOutput()
{
    // Refused before the pages are laid out: the job could never be written there.
    const std::filesystem::path file = device_.OutputFile();
    if (file.empty() || !platform::CheckFileTarget(file))
        return true;
    ShowBox(SafeFormat(GetGtexMessage(texts_, "GI_Sys_Printer_NoFile"), {file.string()}));
    return false;
}

void cuiPrinter::Finish(bool dialogShown)
{
    if (cancelled_)
        DropCutDocument();
    else if (device_.IsActive() && !device_.End())
        ReportFailure(WhyNotWritten());
    running_ = false;
    pages_.reset();
    job_.clear();
    task_->Start(kTickMs);
    if (dialogShown)
        shell_.printingDialog(false);
    Stop();
    shell_.lock(false);
    // Only now, with the job over: a box shown from a tick would run a loop in which the
    // next tick ends the job again and takes the printing dialog, and the box over it,
    // away at once.
    if (!failure_.empty())
        ShowBox(std::exchange(failure_, {}));
}

void cuiPrinter::DropCutDocument()
{
    failure_.clear(); // nobody would read its box
    if (!device_.IsActive())
        return;
    device_.Discard();
    std::string text = GetGtexMessage(texts_, "GI_Sys_Printer_Cut");
    if (!device_.OutputFile().empty())
        text += "\n" + GetGtexMessage(texts_, "GI_Sys_Printer_FileKept");
    platform::StderrPrompter().MessageBox(texts_.GetLine("GI_Sys_AppTitle", 0), text, platform::Prompter::Icon::Stop,
                                          platform::Prompter::Buttons::Ok);
}

void cuiPrinter::Stop()
{
    shell_.clearPrintFlag();
}

void cuiPrinter::ReportFailure(const std::string& detail)
{
    // One box per job, however many pages the device refused.
    if (!failure_.empty())
        return;
    const std::string text = GetGtexMessage(texts_, "GI_Sys_Printer_Failed");
    failure_ = detail.empty() ? text : text + "\n\n" + detail;
}

std::string cuiPrinter::WhyNotWritten()
{
    if (device_.OutputFile().empty())
        return {};
    std::string text = GetGtexMessage(texts_, "GI_Sys_Printer_FileKept");
    if (const std::error_code reason = device_.Fault())
        text += "\n\n" + SafeFormat(texts_.GetText("GI_Mess_FileErr_Reason"), {reason.message()});
    return text;
}

void cuiPrinter::ShowBox(const std::string& text)
{
    prompter_.MessageBox(texts_.GetLine("GI_Sys_AppTitle", 0), text, platform::Prompter::Icon::Stop,
                         platform::Prompter::Buttons::Ok);
}
