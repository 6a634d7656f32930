// The print commands of the controller over the shipped data: Print prints the open
// sheet, Print All every sheet of the tree in tree order, both through the preview, and
// neither touches the document.
#include "sheets/TreeNodes.h"
#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_Mch.h"
#include "tests/app/MainFixture.h"
#include "tests/support/FakePrintDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::FakePrintDevice;
using testing_support::MainFixture;
using testing_support::PaintOp;

class PrintCommands : public MainFixture {
protected:
    PrintCommands()
    {
        view.printDevice = &device;
        view.onPreview = [this](const MainView::PrintPreview& preview) {
            shown = preview;
            previewPages = static_cast<int>(preview.layout().size());
            return pressPrint;
        };
    }
    // The printer goes with the window, before the device it prints on.
    ~PrintCommands() override { main.OnClose(); }

    // The title each printed sheet of paper starts with: the frame's first text.
    std::vector<std::string> PageTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& page : device.pages) {
            const auto texts = page.OpsOf(PaintOp::Text);
            titles.push_back(texts.empty() ? "" : texts.front().text);
        }
        return titles;
    }
    // The title of the sheet `reference` on paper; nullopt when it does not print.
    std::optional<std::string> PaperTitle(const std::string& reference)
    {
        const auto sheet = main.MakePaperSheet({reference, device.measurer, device.dpi, 83});
        if (!sheet->CanPrint() || !sheet->IsPrintable())
            return std::nullopt;
        return sheet->GetTitle();
    }

    // The titles of the sheets a queue of `references` prints, one per run of pages.
    std::vector<std::string> ExpectedTitles(const std::vector<std::string>& references)
    {
        std::vector<std::string> expected;
        for (const std::string& reference : references)
            if (const auto title = PaperTitle(reference); title && (expected.empty() || expected.back() != *title))
                expected.push_back(*title);
        return expected;
    }
    // Runs a job's steps until the lock goes; answers the steps it took.
    int RunJob()
    {
        int steps = 0;
        while (view.locked && steps < 10'000) {
            Settle(cuiPrinter::kStepMs);
            ++steps;
        }
        return steps;
    }
    // The titles of the sheets printed, one per run of pages.
    std::vector<std::string> PrintedTitles() const
    {
        std::vector<std::string> printed;
        for (const std::string& title : PageTitles())
            if (printed.empty() || printed.back() != title)
                printed.push_back(title);
        return printed;
    }

    FakePrintDevice device;
    bool pressPrint = true;
    int previewPages = -1;
    MainView::PrintPreview shown;
};

TEST_F(PrintCommands, PrintSendsTheOpenSheetThroughThePreviewAndLeavesTheDocumentAlone)
{
    BuildWindow();
    ASSERT_NE(main.Navigation().OpenSheetObject(), nullptr);
    const std::string reference = main.Navigation().OpenSheetObject()->GetSheetRef();
    const std::vector<uint8_t> before(main.CurrentImage().Bytes().begin(), main.CurrentImage().Bytes().end());

    main.PrintCurrentSheet();
    RunJob();

    EXPECT_EQ(view.previews, 1);
    EXPECT_GT(previewPages, 1) << "the channel list of 500 rows takes several pages";
    EXPECT_EQ(static_cast<int>(device.pages.size()), previewPages);
    EXPECT_EQ(device.ends, 1);
    EXPECT_EQ(shown.title, AppTitle());
    EXPECT_EQ(shown.pageWidth, device.pageSize.x * 96 / 600);
    EXPECT_EQ(shown.pageHeight, device.pageSize.y * 96 / 600);
    const auto title = PaperTitle(reference);
    ASSERT_TRUE(title);
    for (const std::string& pageTitle : PageTitles())
        EXPECT_EQ(pageTitle, *title);
    EXPECT_TRUE(std::ranges::equal(main.CurrentImage().Bytes(), before));
    EXPECT_FALSE(main.Document().ModifiedFlag());
    EXPECT_FALSE(view.locked);
    EXPECT_FALSE(main.Model().PrintFlag);
}

TEST_F(PrintCommands, PrintAllPrintsEveryTreeSheetInTreeOrderAndHoldsTheLockToTheEnd)
{
    BuildWindow();
    const std::vector<uint8_t> before(main.CurrentImage().Bytes().begin(), main.CurrentImage().Bytes().end());
    const std::vector<std::string> expected = ExpectedTitles(view.TreeSheetReferences(TreeNodes::kAllNodes));

    main.PrintAllSheets();
    EXPECT_TRUE(view.locked);
    EXPECT_TRUE(view.printingDialogShown);
    EXPECT_GT(RunJob(), previewPages) << "at most one page a step";

    EXPECT_FALSE(view.locked);
    EXPECT_FALSE(view.printingDialogShown);
    EXPECT_EQ(static_cast<int>(device.pages.size()), previewPages);
    EXPECT_EQ(device.begins, 1);
    EXPECT_EQ(device.ends, 1);
    EXPECT_EQ(PrintedTitles(), expected);
    EXPECT_TRUE(std::ranges::equal(main.CurrentImage().Bytes(), before));
    EXPECT_FALSE(main.Document().ModifiedFlag());
}

// The bank group, the job of an LTR bank sheet (no model here has the option, so only
// this test reaches it): the sheets of the first three tree nodes, and no repeater sites
// while their list is empty.
TEST_F(PrintCommands, TheBankGroupPrintsTheSheetsOfTheFirstThreeTreeNodes)
{
    BuildWindow();
    const std::vector<std::string> group = view.TreeSheetReferences(indMain::kBankGroupNodes);
    ASSERT_FALSE(group.empty());
    EXPECT_LT(group.size(), view.TreeSheetReferences(TreeNodes::kAllNodes).size());
    const std::vector<std::string> expected = ExpectedTitles(group);

    main.PrintBankGroup();
    RunJob();
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(PrintedTitles(), expected);
    EXPECT_FALSE(main.Model().PrintFlag);
}

TEST_F(PrintCommands, AbortStopsAfterTheSheetThatPrints)
{
    BuildWindow();
    main.PrintAllSheets();
    ASSERT_TRUE(view.abortPrinting);
    Settle(cuiPrinter::kTickMs);
    const size_t pagesAfterFirstTick = device.pages.size();
    view.abortPrinting();
    Settle(5 * cuiPrinter::kTickMs);
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(device.ends, 1) << "the pages printed so far still come out";
    EXPECT_LE(device.pages.size(), pagesAfterFirstTick + 1);
    EXPECT_LT(static_cast<int>(device.pages.size()), previewPages);
}

TEST_F(PrintCommands, TheMultipleTableStandsForItsSixteenTablesBuiltForPaper)
{
    std::vector<std::string> queue;
    main.Model().PrintPosition = 4;
    main.AddMultipleTableSheets(queue);
    EXPECT_EQ(main.Model().PrintPosition, 0) << "each sheet names its table";
    ASSERT_EQ(queue.size(), 16u);
    EXPECT_EQ(queue.front(), "GI_Sheet_MultipleTable,M P,0");
    EXPECT_EQ(queue.back(), "GI_Sheet_MultipleTable,M P,15");
    EXPECT_TRUE(main.Model().PrintFlag);
    // Any end of a job clears it: here the preview is closed.
    BuildWindow();
    pressPrint = false;
    main.PrintCurrentSheet();
    EXPECT_FALSE(main.Model().PrintFlag);
    EXPECT_TRUE(device.pages.empty());
}

// The controller's site sheet for paper, whose reference names no site, shows the site
// the print job stands at; the same sheet on screen outside a job shows the first.
TEST_F(PrintCommands, APaperSiteSheetShowsTheSiteThePrintJobStandsAt)
{
    BuildWindow();
    constexpr const char* kSiteSheet = "GI_Sheet_RptSetWin,R 9,";
    main.Model().PrintBases = {0, 3};
    main.Model().PrintPosition = 7;
    for (const bool printing : {true, false}) {
        SCOPED_TRACE(printing ? "printing" : "no print job");
        main.Model().PrintFlag = printing;
        const auto sheet = main.MakePaperSheet({kSiteSheet, device.measurer, device.dpi, 83});
        const auto* site = dynamic_cast<const iuiSh_Mch*>(sheet.get());
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->SiteNumber(), printing ? 4 : 0);
        EXPECT_TRUE(sheet->GetTitle().ends_with(printing ? ":  5)" : ":  1)")) << sheet->GetTitle();
    }
}

TEST_F(PrintCommands, WithoutAPrinterDeviceNothingHappens)
{
    view.printDevice = nullptr;
    BuildWindow();
    main.PrintCurrentSheet();
    main.PrintAllSheets();
    EXPECT_EQ(view.previews, 0);
    EXPECT_FALSE(view.locked);
}

} // namespace
