#include "app/cuiPrinter.h"

#include "app/PrintLayout.h"

#include "foundation/cmcGTex.h"
#include "sheets/cuiSheet.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

using platform::Prompter;
using testing_support::FakePrintDevice;

// Sheet "A" fills two pages, "B" one; "N" may not be printed. "C" holds its columns
// together ('+'), so a narrow page lays it out again with a smaller font.
std::vector<std::string> SheetLines(const std::string& key, int rows, const std::string& style = "",
                                    const std::string& header = "No.|Frequency|Name")
{
    return {"#" + key + "_Style", "(FixedRows=1)(FixedCols=1)(TitleString=List " + key + ")" + style,
            "#" + key + "_BasicCell", "{WH}",
            "#" + key + "_Cells", header,
            ":(LoopFrom " + std::to_string(rows) + ")", "r|f|n", ":(LoopTo)", "#"};
}

std::string Ref(const std::string& key) { return "[St_Test]" + key + ","; }

// The job flow over the fake printer, with a shell that notes what the window was
// asked to do and answers the preview as the test says.
class PrinterFlowTest : public testing::Test {
protected:
    PrinterFlowTest()
    {
        mainTexts.SetTable({"#GI_CellWidthRegList", "#", "#GI_Sys_AppTitle", "R5520", "#GI_Sys_Printer_NoPrinter",
                            "No printer.", "#GI_Sys_Printer_Failed", "Print failed.",
                            "#GI_Sys_Printer_FileKept", "File kept.", "#GI_Sys_Printer_NoFile", "No file: %s",
                            "#GI_Mess_FileErr_Reason", "Reason: %s", "#"});
        environ->FontSizePercentage = 100;
        std::vector<std::string> lines;
        for (const auto& part : {SheetLines("A", 350), SheetLines("B", 20), SheetLines("N", 20, "(NoPrint)"),
                                 SheetLines("C", 350, "", "No.|{+}Frequency of the channel|{+}Name of the channel")})
            lines.insert(lines.end(), part.begin(), part.end());
        table.SetTable(lines);
    }

    std::unique_ptr<cuiSheet> MakeSheet(const std::string& reference, platform::TextMeasurer& measurer)
    {
        const std::string key = reference.substr(reference.find(']') + 1, 1);
        auto sheet = std::make_unique<cuiSheet>(SheetContext{mainTexts, *environ, measurer}, table, key);
        sheet->SetSheetRef(reference);
        return sheet;
    }

    PageRenderer renderer{[this](const PaperSheetRequest& request) {
                              auto sheet = MakeSheet(request.reference, request.measurer);
                              sheet->SetPrinterCanvas(request.dpi, 96);
                              sheet->SetFontHeight(-request.fontHeight);
                              sheet->Build();
                              return sheet;
                          },
                          [](const cuiSheet&) { return uint8_t{0}; },
                          PageTexts{10, "R5520 Rev. 1.00", "QARN Inc", "10,10,10,10"}};

    cuiPrinter::Shell MakeShell()
    {
        return {[this] { ++endEdits; },
                [this](bool hold) {
                    holds += hold ? 1 : -1;
                    if (!hold)
                        boxesWhenUnlocked = prompter.boxes.size();
                },
                [this](PreviewCore::Layout layout) {
                    EXPECT_EQ(holds, 1) << "the window is locked while the preview is up";
                    previewPages = static_cast<int>(layout().size());
                    ++previews;
                    return pressPrint;
                },
                [this](bool show) {
                    dialogShown = show;
                    ++dialogCalls;
                    if (!show)
                        boxesWhenDialogDown = prompter.boxes.size();
                },
                [this] { ++flagClears; },
                [] { return 10; }};
    }

    std::unique_ptr<cuiSheet> ScreenSheet(const std::string& key)
    {
        auto sheet = MakeSheet(Ref(key), device.measurer);
        sheet->Build();
        return sheet;
    }

    int PrintedPages() const { return device.begins ? static_cast<int>(device.pages.size()) : 0; }

    // Lets the job draw to its end, a step at a time.
    void RunJob() { scheduler.RunUntil([this] { return !printer.IsRunning(); }, 10'000); }

    // A job of `mode` run to its end, two pages at least: the queue, when there is one,
    // one sheet a tick.
    void PrintToTheEnd(cuiPrinter::Mode mode)
    {
        const auto sheet = ScreenSheet("A");
        if (mode == cuiPrinter::Mode::Queue)
            printer.Queue() = {Ref("A"), Ref("B")};
        printer.Print(mode, sheet.get());
        RunJob();
        EXPECT_FALSE(printer.IsRunning());
    }

    testing_support::ScopedEnviron environ;
    testing_support::ManualScheduler scheduler;
    testing_support::ScriptedPrompter prompter;
    cmcGTex mainTexts;
    cmcGTex table;
    FakePrintDevice device;
    bool pressPrint = true;
    int endEdits = 0, holds = 0, previews = 0, previewPages = -1, dialogCalls = 0, flagClears = 0;
    bool dialogShown = false;
    size_t boxesWhenDialogDown = 0, boxesWhenUnlocked = 0; // the boxes shown by then
    cuiPrinter printer{device, renderer, mainTexts, prompter, MakeShell()};
};

// A single-sheet job through each way it can end.
TEST_F(PrinterFlowTest, SheetJobEndsCleanlyInEveryPath)
{
    const struct {
        const char* name;
        bool hasPrinter, setup, print, begin, newPage;
        const char* key;
        const char* box; // the one message box, or none
        int previews, previewPages, begins, ends, printed;
    } cases[] = {
        {"no printer", false, true, true, true, true, "A", "No printer.", 0, -1, 0, 0, 0},
        {"set-up cancelled", true, false, true, true, true, "A", nullptr, 0, -1, 0, 0, 0},
        {"preview closed", true, true, false, true, true, "A", nullptr, 1, 2, 0, 0, 0},
        {"printed", true, true, true, true, true, "A", nullptr, 1, 2, 1, 1, 2},
        {"not printable", true, true, true, true, true, "N", nullptr, 1, 0, 0, 0, 0},
        {"document refused", true, true, true, false, true, "A", "Print failed.", 1, 2, 1, 0, 0},
        {"page refused", true, true, true, true, false, "A", "Print failed.", 1, 2, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.begins = device.ends = device.setups = 0;
        device.pages.clear();
        device.hasPrinter = c.hasPrinter;
        device.setupAnswer = c.setup;
        device.beginAnswer = c.begin;
        device.newPageAnswer = c.newPage;
        prompter.boxes.clear();
        pressPrint = c.print;
        previews = 0;
        previewPages = -1;
        flagClears = 0;
        const auto sheet = ScreenSheet(c.key);

        printer.Print(cuiPrinter::Mode::Sheet, sheet.get());
        RunJob();

        EXPECT_EQ(previews, c.previews);
        EXPECT_EQ(previewPages, c.previewPages);
        EXPECT_EQ(device.begins, c.begins);
        EXPECT_EQ(device.ends, c.ends);
        EXPECT_FALSE(device.IsActive()) << "the document is always ended";
        EXPECT_EQ(PrintedPages(), c.printed);
        ASSERT_EQ(prompter.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(prompter.boxes[0].text, c.box);
            EXPECT_EQ(prompter.boxes[0].title, "R5520");
        }
        EXPECT_EQ(holds, 0) << "the lock is always released";
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(flagClears, 1);
    }
    EXPECT_EQ(endEdits, 7);
}

TEST_F(PrinterFlowTest, WithoutASheetNothingHappens)
{
    printer.Print(cuiPrinter::Mode::Sheet, nullptr);
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(device.setups, 0);
    EXPECT_EQ(flagClears, 1);
}

constexpr cuiPrinter::Mode kModes[] = {cuiPrinter::Mode::Sheet, cuiPrinter::Mode::Queue};

std::string ModeName(cuiPrinter::Mode mode) { return mode == cuiPrinter::Mode::Queue ? "queue" : "one sheet"; }

// Either job draws nothing in the Print call, then at most one page a step of its timer,
// the event loop running between steps, to the document's end in a step of its own.
TEST_F(PrinterFlowTest, AJobDrawsAtMostOnePageAStep)
{
    for (const cuiPrinter::Mode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        device.pages.clear();
        device.begins = device.ends = 0;
        const auto sheet = ScreenSheet("A");
        if (mode == cuiPrinter::Mode::Queue)
            printer.Queue() = {Ref("A"), Ref("B"), Ref("N")};
        printer.Print(mode, sheet.get());

        EXPECT_TRUE(printer.IsRunning());
        EXPECT_TRUE(dialogShown);
        EXPECT_EQ(holds, 1);
        EXPECT_EQ(device.begins, 0) << "nothing is drawn in the Print call";
        EXPECT_TRUE(printer.Queue().empty());

        const int expected = mode == cuiPrinter::Mode::Queue ? 3 : 2;
        int steps = 0;
        for (int drawn = 0; printer.IsRunning() && steps < 100; ++steps) {
            scheduler.AdvanceBy(cuiPrinter::kStepMs);
            EXPECT_LE(PrintedPages(), drawn + 1) << "step " << steps;
            drawn = PrintedPages();
        }
        EXPECT_FALSE(printer.IsRunning());
        EXPECT_EQ(PrintedPages(), expected);
        EXPECT_GT(steps, expected) << "the document ends in a step after the last page";
        EXPECT_EQ(device.begins, 1);
        EXPECT_EQ(device.ends, 1);
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(holds, 0);
        EXPECT_TRUE(prompter.boxes.empty());
    }
    EXPECT_EQ(flagClears, 2);
}

// The printing dialog's Abort acts between two pages: nothing more is drawn, and the
// document ends with the pages drawn so far.
TEST_F(PrinterFlowTest, AbortActsBetweenTwoPages)
{
    for (const cuiPrinter::Mode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        device.pages.clear();
        device.ends = 0;
        const auto sheet = ScreenSheet("A");
        if (mode == cuiPrinter::Mode::Queue)
            printer.Queue() = {Ref("A"), Ref("B"), Ref("A")};
        printer.Print(mode, sheet.get());
        ASSERT_TRUE(scheduler.RunUntil([this] { return PrintedPages() == 1; }, 1000));
        printer.Abort();
        scheduler.AdvanceBy(cuiPrinter::kStepMs);

        EXPECT_FALSE(printer.IsRunning());
        EXPECT_FALSE(device.IsActive());
        EXPECT_EQ(device.ends, 1);
        scheduler.AdvanceBy(10 * cuiPrinter::kTickMs);
        EXPECT_EQ(PrintedPages(), 1);
        EXPECT_EQ(holds, 0);
        EXPECT_FALSE(dialogShown);
    }
}

// What a job draws a step at a time is what the page code draws of each sheet in one
// call, page for page: the same texts, fills and lines in the same places, also where a
// narrow page lays a sheet out again with smaller fonts, and over sheets that follow one
// another on the same paper.
TEST_F(PrinterFlowTest, TheStepsDrawWhatTheWholeSheetsDrewAtOnce)
{
    using testing_support::PaintOp;
    const auto plan = [](const std::deque<testing_support::RecordingPainter>& pages) {
        std::vector<std::string> lines;
        for (size_t page = 0; page < pages.size(); ++page)
            for (const PaintOp& op : pages[page].ops) {
                std::string line = std::to_string(page) + " " + std::to_string(op.kind) + " " + op.text + " " +
                                   std::to_string(op.colour) + " " + std::to_string(op.id) + " " +
                                   std::to_string(op.font.height) + " " + std::to_string(op.rect.left) + "," +
                                   std::to_string(op.rect.top) + "," + std::to_string(op.rect.right) + "," +
                                   std::to_string(op.rect.bottom);
                for (const auto& point : op.points)
                    line += " " + std::to_string(point.x) + "," + std::to_string(point.y);
                lines.push_back(line);
            }
        return lines;
    };
    const struct {
        const char* name;
        platform::PaintPoint page;
        std::vector<std::string> keys;
        bool shrinks; // the pages are laid out again with smaller fonts
    } cases[] = {
        {"A4", {4958, 7017}, {"A", "B", "C"}, false},
        {"narrow", {600, 7017}, {"C", "A"}, true},
    };
    for (const auto& c : cases)
        for (const cuiPrinter::Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", " + ModeName(mode));
            std::vector<std::string> references;
            for (const std::string& key : c.keys)
                references.push_back(Ref(key));
            if (mode == cuiPrinter::Mode::Sheet)
                references.resize(1);
            FakePrintDevice whole;
            whole.pageSize = device.pageSize = c.page;
            const platform::PaintRect margins =
                PrintLayout::MarginsFromText(renderer.Texts().margins, whole.dpi, c.page.x, c.page.y);
            ASSERT_TRUE(whole.Begin());
            bool pagePrinted = false;
            for (const std::string& reference : references)
                renderer.RenderPage(whole, reference, margins, 10, PageRenderer::Output::Print, nullptr, {},
                                    pagePrinted);
            whole.End();

            device.pages.clear();
            const auto sheet = ScreenSheet(c.keys.front());
            if (mode == cuiPrinter::Mode::Queue)
                printer.Queue() = references;
            printer.Print(mode, sheet.get());
            RunJob();

            ASSERT_GT(whole.pages.size(), references.size());
            EXPECT_EQ(device.pages.size(), whole.pages.size());
            EXPECT_EQ(plan(device.pages), plan(whole.pages));
            std::set<int> heights;
            for (const auto& page : device.pages)
                for (const PaintOp& op : page.OpsOf(PaintOp::Text))
                    heights.insert(op.font.height);
            EXPECT_EQ(heights.size() > 2, c.shrinks) << "the frame's font, the cells' and the smaller ones";
        }
}

TEST_F(PrinterFlowTest, QueueWhoseDocumentIsRefusedReportsOnceAndUnlocks)
{
    device.beginAnswer = false;
    const auto sheet = ScreenSheet("B");
    printer.Queue() = {Ref("A"), Ref("B")};
    printer.Print(cuiPrinter::Mode::Queue, sheet.get());
    scheduler.AdvanceBy(4 * cuiPrinter::kTickMs);

    EXPECT_FALSE(printer.IsRunning());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Print failed.");
    EXPECT_EQ(device.begins, 1);
    EXPECT_EQ(holds, 0);
}

TEST_F(PrinterFlowTest, PreviewClosedLeavesNoQueueBehind)
{
    pressPrint = false;
    const auto sheet = ScreenSheet("B");
    printer.Queue() = {Ref("A")};
    printer.Print(cuiPrinter::Mode::Queue, sheet.get());
    scheduler.AdvanceBy(4 * cuiPrinter::kTickMs);

    EXPECT_FALSE(printer.IsRunning());
    EXPECT_TRUE(printer.Queue().empty());
    EXPECT_EQ(device.begins, 0);
    EXPECT_EQ(holds, 0);
}

// The document ended, but its file could not be written (a full disk): the box says the
// file of that name is as it was, and why. A printer that refuses the end has no file.
TEST_F(PrinterFlowTest, ADocumentThatDidNotReachItsFileSaysTheFileIsKeptAndWhy)
{
    const struct {
        const char* name;
        const char* file;
        std::string box;
    } cases[] = {
        {"a PDF file", "/tmp/job.pdf",
         "Print failed.\n\nFile kept.\n\nReason: " + std::make_error_code(std::errc::file_too_large).message()},
        {"a printer", "", "Print failed."},
    };
    device.endAnswer = false;
    device.fault = std::make_error_code(std::errc::file_too_large);
    for (const auto& c : cases)
        for (const cuiPrinter::Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + (mode == cuiPrinter::Mode::Queue ? ", queue" : ", one sheet"));
            device.outputFile = c.file;
            device.ends = 0;
            prompter.boxes.clear();
            PrintToTheEnd(mode);
            EXPECT_EQ(device.ends, 1);
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].text, c.box);
            EXPECT_EQ(holds, 0);
            EXPECT_FALSE(dialogShown);
        }
}

// A box shown while the job still runs would run a loop in which the next tick ends the
// job and takes the printing dialog, and the box over it, away at once: the failure box
// comes only once the dialog is down and the window unlocked.
TEST_F(PrinterFlowTest, TheFailureBoxComesOnceTheJobIsOver)
{
    const struct {
        const char* name;
        bool begin, newPage, end;
    } cases[] = {
        {"document refused", false, true, true},
        {"page refused", true, false, true},
        {"file not written", true, true, false},
    };
    for (const auto& c : cases)
        for (const cuiPrinter::Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + (mode == cuiPrinter::Mode::Queue ? ", queue" : ", one sheet"));
            device.beginAnswer = c.begin;
            device.newPageAnswer = c.newPage;
            device.endAnswer = c.end;
            prompter.boxes.clear();
            boxesWhenDialogDown = boxesWhenUnlocked = 99;
            PrintToTheEnd(mode);
            EXPECT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(boxesWhenDialogDown, 0u);
            EXPECT_EQ(boxesWhenUnlocked, 0u);
        }
}

// A PDF file name that names a pipe, a device or a folder is refused before anything is
// laid out: a pipe would block the write until some reader came.
TEST_F(PrinterFlowTest, AFileNameThatIsNoFileIsRefusedBeforeThePreview)
{
    testing_support::TempFolder folder;
    for (const auto& kind : testing_support::kNotRegularFiles)
        for (const cuiPrinter::Mode mode : kModes) {
            SCOPED_TRACE(std::string(kind.name) + (mode == cuiPrinter::Mode::Queue ? ", queue" : ", one sheet"));
            const std::string path = folder.Path(std::string(kind.name) + ".pdf").string();
            if (!std::filesystem::exists(std::filesystem::symlink_status(path)) && !kind.make(path))
                continue; // a device node needs root
            device.outputFile = path;
            prompter.boxes.clear();
            previews = flagClears = 0;
            PrintToTheEnd(mode);
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].text, "No file: " + path);
            EXPECT_EQ(previews, 0);
            EXPECT_EQ(device.begins, 0);
            EXPECT_EQ(holds, 0);
            EXPECT_EQ(flagClears, 1);
            EXPECT_TRUE(printer.Queue().empty());
            EXPECT_TRUE(kind.unchanged(path));
        }
}

} // namespace
