/*
 * Connects a cuiPrinter to a view. Attach builds a page renderer and a printer bound to the view's
 * print device, and Detach drops them. The shell given to the printer routes its requests to the
 * controller's callbacks, the view and ShowPrintPreview. ShowPrintPreview scales the page from
 * printer resolution to screen resolution.
 */
#include "app/PrintCommands.h"

#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/PrintDevice.h"

#include <algorithm>
#include <utility>

PrintCommands::PrintCommands(Context context, Controller controller)
    : context_(context), controller_(std::move(controller))
{
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::Attach(PrintView& view)
{
    platform::PrintDevice* device = view.PrintDevice();
    // Without a print device nothing is attached, and PrintJob then does nothing.
    if (!device)
        return;
    view_ = &view;
    // The renderer is made first because the printer is given it as an argument; Detach drops the
    // two in the reverse order.
    pageRenderer_ = std::make_unique<PageRenderer>(controller_.makePaperSheet, controller_.tableFlags,
                                                   PageTexts{}); // each job reads them (PrintJob)
    printer_ = std::make_unique<cuiPrinter>(*device, *pageRenderer_, context_.texts, context_.prompter,
                                            PrinterShell());
}

void PrintCommands::Detach()
{
    printer_.reset();
    pageRenderer_.reset();
    view_ = nullptr;
}

cuiPrinter::Shell PrintCommands::PrinterShell()
{
    cuiPrinter::Shell shell;
    shell.endEdit = controller_.commitEditor;
    shell.lock = controller_.lock;
    shell.showPreview = [this](PreviewCore::Layout layout) { return ShowPrintPreview(std::move(layout)); };
    shell.printingDialog = [this](bool show) {
        view_->ShowPrintingDialog(show, [this] {
            // The abort callback checks printer_, since Detach resets it.
            if (printer_)
                printer_->Abort();
        });
    };
    shell.clearPrintFlag = controller_.clearPrintFlag;
    shell.fontPoints = [this] { return static_cast<int>(context_.settings.FontSizePrinter); };
    return shell;
}

void PrintCommands::PrintJob(cuiPrinter::Mode mode, cuiSheet* open)
{
    if (!printer_)
        return;
    // The page texts as the language tables hold them now.
    pageRenderer_->SetTexts(PageTexts::Read(context_.texts, context_.settings.Revision));
    printer_->Print(mode, open);
}

bool PrintCommands::ShowPrintPreview(PreviewCore::Layout layout)
{
    platform::PrintDevice& device = *view_->PrintDevice();
    const int screenDpi = view_->ScreenDpi();
    // At least 1, so the page-size division never divides by zero.
    const int printerDpi = std::max(1, device.Dpi());
    const platform::PaintPoint page = device.PageSize();
    cmcGTex& texts = context_.texts;

    PrintView::PrintPreview preview;
    preview.title = texts.GetLine("GI_Sys_AppTitle", 0);
    preview.layout = std::move(layout);
    // Multiplying before dividing keeps precision: a page 4800 wide at 600 dpi on a 96 dpi screen
    // is 4800 * 96 / 600 = 768.
    preview.pageWidth = page.x * screenDpi / printerDpi;
    preview.pageHeight = page.y * screenDpi / printerDpi;
    // The font size is read at each render, so a size set through setFontPoints shows on the next
    // page drawn.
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
