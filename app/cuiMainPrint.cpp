#include "app/cuiMain.h"

#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/PrintDevice.h"
#include "sheets/cuiSheet.h"

// ---- Printing: the printer over the window's device, and its sheets for paper ----

void cuiMain::CreatePrinter(MainView& view)
{
    platform::PrintDevice* device = view.PrintDevice();
    if (!device)
        return;
    pageRenderer_ = std::make_unique<PageRenderer>(
        [this](const PaperSheetRequest& request) { return MakePaperSheet(request); },
        [this](const cuiSheet& sheet) { return model_.GetOwnTableFlag(sheet.DefaultCell().Category); },
        PageTexts{}); // each job reads them (PrintJob)
    printer_ = std::make_unique<cuiPrinter>(*device, *pageRenderer_, context_.texts, prompter_, PrinterShell());
}

cuiPrinter::Shell cuiMain::PrinterShell()
{
    cuiPrinter::Shell shell;
    shell.endEdit = [this] { view_->CommitEditor(); };
    shell.lock = [this](bool hold) { hold ? HoldInteractionLock() : ReleaseInteractionLock(); };
    shell.showPreview = [this](PreviewCore::Layout layout) { return ShowPrintPreview(std::move(layout)); };
    shell.printingDialog = [this](bool show) {
        view_->ShowPrintingDialog(show, [this] {
            if (printer_)
                printer_->Abort();
        });
    };
    shell.clearPrintFlag = [this] { model_.PrintFlag = false; };
    shell.fontPoints = [this] { return static_cast<int>(context_.settings.FontSizePrinter); };
    return shell;
}

void cuiMain::PrintJob(cuiPrinter::Mode mode)
{
    if (!printer_)
        return;
    // The page texts as the language tables hold them now.
    pageRenderer_->SetTexts(PageTexts::Read(context_.texts, context_.settings.Revision));
    printer_->Print(mode, openSheet_);
}

std::unique_ptr<cuiSheet> cuiMain::MakePaperSheet(const PaperSheetRequest& request)
{
    const SheetContext sheetContext{context_.texts, context_.settings, request.measurer, &model_};
    std::unique_ptr<cuiSheet> sheet = CreateSheet(request.reference, sheetContext, context_.texts, sheetKinds_);
    // A preview page is measured at screen scale, so its fixed rows and columns keep
    // their sizes; print mode would leave every size at one pixel, and fitting the band
    // to the paper's extent could never give the fixed ones theirs back.
    if (request.preview) {
        sheet->SetPrintTarget();
    } else {
        sheet->SetPrinterCanvas(request.dpi, view_->ScreenDpi());
    }
    // Stored column widths are screen pixels in the screen font: scaled to the canvas.
    sheet->SetPrintFontMetrics(request.fontPoints, request.dpi, view_->ScreenDpi());
    sheet->SetFontHeight(-request.fontHeight);
    sheet->Build();
    return sheet;
}

bool cuiMain::ShowPrintPreview(PreviewCore::Layout layout)
{
    platform::PrintDevice& device = *view_->PrintDevice();
    const int screenDpi = view_->ScreenDpi();
    const int printerDpi = std::max(1, device.Dpi());
    const platform::PaintPoint page = device.PageSize();
    cmcGTex& texts = context_.texts;

    MainView::PrintPreview preview;
    preview.title = texts.GetLine("GI_Sys_AppTitle", 0);
    preview.layout = std::move(layout);
    preview.pageWidth = page.x * screenDpi / printerDpi;
    preview.pageHeight = page.y * screenDpi / printerDpi;
    preview.render = [this, screenDpi, printerDpi](platform::Painter& canvas, const PageRecord& record) {
        pageRenderer_->RenderPreviewPage(canvas, context_.measurer, screenDpi, printerDpi,
                                         context_.settings.FontSizePrinter, record);
    };
    preview.fontPoints = [this] { return static_cast<int>(context_.settings.FontSizePrinter); };
    preview.setFontPoints = [this](int points) { context_.settings.FontSizePrinter = points; };
    preview.ok = texts.GetLine("GI_AppInd_Button_OkCancel", 0);
    preview.cancel = texts.GetLine("GI_AppInd_Button_OkCancel", 1);
    preview.buttonSample = texts.GetLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0);
    return view_->ShowPrintPreview(preview);
}
