#pragma once
#include "app/PageRenderer.h"
#include "app/PrintView.h"
#include "app/cuiPrinter.h"

#include <cstdint>
#include <functional>
#include <memory>

class cmcGTex;
class cuiSheet;
class indEnviron;
namespace platform {
class Prompter;
class TextMeasurer;
} // namespace platform

// The print commands: the run's printer over the window's print device, the page code,
// the preview's pages at screen scale. Which sheets a job prints is the controller's
// choice; this part prints them.
class PrintCommands {
public:
    // What the commands work with; everything outlives them.
    struct Context {
        cmcGTex& texts;
        indEnviron& settings;
        platform::Prompter& prompter;
        platform::TextMeasurer& measurer; // the screen's, for the preview pages
    };
    // What they are told of the controller.
    struct Controller {
        PaperSheetMaker makePaperSheet;
        std::function<uint8_t(const cuiSheet&)> tableFlags; // the access icons of a sheet's table
        std::function<void()> commitEditor;
        std::function<void(bool hold)> lock; // the controller's interaction lock
        std::function<void()> clearPrintFlag; // the model's "built for paper" flag
    };

    PrintCommands(Context context, Controller controller);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    // The window is handed over: the printer is made over its device, none when it has
    // no device. Detach forgets both; a queued job cannot be running then, as the window
    // does not close while the lock is held.
    void Attach(PrintView& view);
    void Detach();
    // The run's printer; null without a window.
    cuiPrinter* Printer() { return printer_.get(); }
    // A print job: `open` (mode Sheet), or the sheet references the printer's queue holds
    // (mode Queue). Nothing without a printer.
    void PrintJob(cuiPrinter::Mode mode, cuiSheet* open);

private:
    cuiPrinter::Shell PrinterShell();
    bool ShowPrintPreview(PreviewCore::Layout layout);

    Context context_;
    Controller controller_;
    PrintView* view_ = nullptr;
    std::unique_ptr<PageRenderer> pageRenderer_;
    std::unique_ptr<cuiPrinter> printer_;
};
