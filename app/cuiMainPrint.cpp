#include "app/cuiMain.h"

#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/PrintDevice.h"
#include "sheets/cuiSheet.h"

// ---- Printing: what the print commands are told, and the sheets for paper ----

PrintCommands::Controller cuiMain::PrintController()
{
    PrintCommands::Controller controller;
    controller.makePaperSheet = [this](const PaperSheetRequest& request) { return MakePaperSheet(request); };
    controller.tableFlags = [this](const cuiSheet& sheet) {
        return model_.GetOwnTableFlag(sheet.DefaultCell().Category);
    };
    controller.commitEditor = [this] { view_->CommitEditor(); };
    controller.lock = [this](bool hold) { hold ? HoldInteractionLock() : ReleaseInteractionLock(); };
    controller.clearPrintFlag = [this] { model_.PrintFlag = false; };
    return controller;
}

void cuiMain::PrintJob(cuiPrinter::Mode mode) { printing_.PrintJob(mode, navigation_.OpenSheetObject()); }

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
