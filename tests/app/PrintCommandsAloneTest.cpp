// The print commands alone, over a window that answers the preview as the test says and a
// printer that records its pages: a job is previewed, printed only when Print is pressed,
// and always gives the lock and the print flag back.
#include "app/PrintCommands.h"

#include "foundation/cmcGTex.h"
#include "sheets/cuiSheet.h"
#include "tests/sheets/SheetFixture.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ShippedTexts.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the window: it hands out a fake device, records each preview's page count and
// answers as if Print were pressed when pressPrint is true.
class AnsweringPrintView final : public PrintView {
public:
    platform::PrintDevice* PrintDevice() override { return &device; }
    int ScreenDpi() const override { return 96; }
    bool ShowPrintPreview(const PrintPreview& preview) override
    {
        previewPages.push_back(static_cast<int>(preview.layout().size()));
        return pressPrint;
    }
    // The printing dialog is ignored and its callback never runs.
    void ShowPrintingDialog(bool, std::function<void()>) override {}

    testing_support::FakePrintDevice device;
    bool pressPrint = true;
    std::vector<int> previewPages; // the pages of each preview shown
};

class PrintCommandsAlone : public testing::Test {
protected:
    // Builds the sheet table: a cell-width list header followed by sheet "P" of 120 one-cell rows,
    // each showing its own text.
    PrintCommandsAlone()
    {
        std::vector<std::string> lines = {"#GI_CellWidthRegList", "#"};
        for (int row = 0; row < 120; ++row)
            definition.cells.push_back("{(%CT_Null.Flex0)}Row " + std::to_string(row));
        definition.style = "(TitleString=Paper)";
        const std::vector<std::string> sheet = definition.Lines("P");
        lines.insert(lines.end(), sheet.begin(), sheet.end());
        sheets.SetTable(lines);
    }

    std::unique_ptr<cuiSheet> MakeSheet(const PaperSheetRequest* request)
    {
        auto sheet = std::make_unique<cuiSheet>(SheetContext{sheets, *settings, measurer}, sheets, "P");
        // Each cell shows its own text: no cell procedure of the program is needed.
        sheet->SetNotify([](cmcCellCapsule& capsule, CellNotify) {
            capsule.DisplayText = capsule.Cell->Text();
            return CellAnswer::None;
        });
        // A preview request draws to the print target, any other request draws on a printer canvas
        // at its dpi against a 96 dpi screen, and a null request gives the on-screen open sheet.
        if (request && request->preview)
            sheet->SetPrintTarget();
        else if (request)
            sheet->SetPrinterCanvas(request->dpi, 96);
        sheet->Build();
        return sheet;
    }

    testing_support::ManualScheduler scheduler; // the printer's task draws the job
    testing_support::ScopedEnviron settings;
    testing_support::ShippedTexts shipped;
    cmcGTex& texts = shipped.texts;
    testing_support::ScriptedPrompter prompter;
    testing_support::FixedTextMeasurer measurer;
    testing_support::SheetDefinition definition;
    cmcGTex sheets;
    AnsweringPrintView view;
    bool locked = false;
    int lockChanges = 0;
    bool printFlag = true;
    // The second group of callbacks makes sheets through MakeSheet, records each lock hold or
    // release and counts them, and clears the print flag when it is called.
    PrintCommands commands{
        {texts, *settings, prompter, measurer},
        {[this](const PaperSheetRequest& request) { return MakeSheet(&request); }, [](const cuiSheet&) { return 0; },
         [] {},
         [this](bool hold) {
             locked = hold;
             ++lockChanges;
         },
         [this] { printFlag = false; }}};
};

TEST_F(PrintCommandsAlone, WithoutAWindowThereIsNoPrinterAndAJobDoesNothing)
{
    // Commands that were never attached have no printer, so the job shows no preview and begins no
    // device page.
    EXPECT_EQ(commands.Printer(), nullptr);
    const std::unique_ptr<cuiSheet> open = MakeSheet(nullptr);
    commands.PrintJob(cuiPrinter::Mode::Sheet, open.get());
    EXPECT_TRUE(view.previewPages.empty());
    EXPECT_EQ(view.device.begins, 0);
}

TEST_F(PrintCommandsAlone, ASheetJobPrintsWhatThePreviewShowedOnlyWhenPrintIsPressed)
{
    commands.Attach(view);
    ASSERT_NE(commands.Printer(), nullptr);
    const std::unique_ptr<cuiSheet> open = MakeSheet(nullptr);
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "Print pressed" : "preview closed");
        view.pressPrint = press;
        printFlag = true;
        // Pages are cleared on each pass so that the count only reflects this job.
        view.device.pages.clear();
        commands.PrintJob(cuiPrinter::Mode::Sheet, open.get());
        // The printer's task runs only when the manual scheduler steps it, so the test steps it
        // until the printer stops, bounded by 10'000.
        scheduler.RunUntil([this] { return !commands.Printer()->IsRunning(); }, 10'000);
        ASSERT_FALSE(view.previewPages.empty());
        EXPECT_GT(view.previewPages.back(), 0);
        // Printing happens only after Print is pressed, and then exactly the previewed page count
        // reaches the device.
        EXPECT_EQ(static_cast<int>(view.device.pages.size()), press ? view.previewPages.back() : 0);
        EXPECT_FALSE(locked) << "the lock is given back";
        EXPECT_FALSE(printFlag) << "the print flag is cleared";
    }
    // Each of the two jobs takes the lock and gives it back, so there are at least four changes.
    EXPECT_GE(lockChanges, 4);
    commands.Detach();
    EXPECT_EQ(commands.Printer(), nullptr);
}

} // namespace
