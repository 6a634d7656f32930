#pragma once
#include "app/PageRenderer.h"
#include "app/PreviewCore.h"
#include "foundation/cmcTask.h"
#include "platform/PrintDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cmcGTex;
class cuiSheet;
namespace platform { class Prompter; }

// The print job flow: every job first shows all its pages in the preview, and only
// Print there sends anything to the printer. Then the job's timer task draws it one
// bounded step per tick (a sheet's build, one page, the document's end), the event
// loop running between ticks, so the window stays alive and the printing dialog's
// button can abort between two pages. The flow never touches the document: it builds
// its own sheets for paper through the page renderer.
class cuiPrinter {
public:
    // What the flow needs from the window around it. The controller fills it; tests
    // answer it, the preview included, so no modal loop runs under a test.
    struct Shell {
        std::function<void()> endEdit;           // the controller's end-edit request
        std::function<void(bool hold)> lock;     // the controller's interaction lock
        // Shows the job's pages (the layout records them) and answers whether Print
        // was pressed.
        std::function<bool(PreviewCore::Layout layout)> showPreview;
        // Shows the printing dialog, whose button calls Abort(); false takes it down.
        std::function<void(bool show)> printingDialog;
        std::function<void()> clearPrintFlag;    // the model's "built for paper" flag
        std::function<int()> fontPoints;         // the printer font size setting
    };
    enum class Mode { Sheet = 0, Queue = 1 };
    static constexpr int kTickMs = 50; // while no job draws
    static constexpr int kStepMs = 1;  // while one does: a step, then the event loop

    cuiPrinter(platform::PrintDevice& device, PageRenderer& renderer, cmcGTex& texts, platform::Prompter& prompter,
               Shell shell);
    cuiPrinter(const cuiPrinter&) = delete;
    cuiPrinter& operator=(const cuiPrinter&) = delete;
    ~cuiPrinter();

    // Mode Sheet prints `sheet`; mode Queue prints Queue(), and `sheet` is only the
    // one whose column widths are saved first. `sheet` is not used once the preview
    // shows. Either job draws from the timer once Print is pressed there; a call while
    // a job still draws is ignored, so a job never loses its queue half way.
    void Print(Mode mode, cuiSheet* sheet);
    // The sheet references of the next queued job, filled by the job builders.
    std::vector<std::string>& Queue() { return queue_; }
    // The printing dialog's button: no further page is laid out; the document that
    // is open is still ended with the pages printed so far.
    void Abort() { abort_ = true; }
    // The program ends (a termination): nobody is left to finish the job. It stops where
    // it stands, or at its next sheet, and writes nothing: the open document is dropped,
    // a PDF of that name keeps what it held, and standard error says so, as no box would
    // be read. A job that has not started does not start. For the rest of the run.
    void Cancel();
    bool IsRunning() const { return running_; }

private:
    void OnTimer();
    // The job's next step; false when the job is over (all drawn, or the device refused).
    bool Step();
    // Runs the job's setup up to the preview; false when it stopped.
    bool Prepare(cuiSheet* sheet);
    std::vector<PageRecord> Layout(const std::vector<std::string>& references);
    bool BeginDocument();
    // False, after its box, when the set-up chose a file name that names a folder, a
    // device or a pipe.
    bool CanWriteOutput();
    // Ends the job in every path: the document (when open), the dialog, the print
    // flag and the lock; then the job's failure box, if any.
    void Finish(bool dialogShown);
    // A cancelled job's open document is dropped, and standard error says so.
    void DropCutDocument();
    void Stop();
    // Keeps the failure box for the job's end, with `detail` after the message when
    // there is one.
    void ReportFailure(const std::string& detail = {});
    // A document that ended but did not reach its file: the file keeps what it held, and
    // the system's reason. Empty for a printer.
    std::string WhyNotWritten();
    void ShowBox(const std::string& text);

    platform::PrintDevice& device_;
    PageRenderer& renderer_;
    cmcGTex& texts_;
    platform::Prompter& prompter_;
    Shell shell_;
    bool pagePrinted_ = false;
    bool abort_ = false;
    bool cancelled_ = false;
    bool running_ = false;
    std::string failure_; // the job's failure box, shown when the job has ended
    platform::PaintRect margins_{};
    int fontPoints_ = 0;
    size_t position_ = 0;
    std::vector<std::string> queue_;
    std::vector<std::string> job_; // the sheets of the job that prints
    std::unique_ptr<SheetPages> pages_; // the sheet being drawn
    cmcTask::Ptr task_;
};
