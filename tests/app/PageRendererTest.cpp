#include "app/PageRenderer.h"

#include "foundation/cmcGTex.h"
#include "sheets/AccessIcons.h"
#include "sheets/cuiSheet.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/ScopedEnviron.h"

#include "tests/support/PaintRectPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::PaintRect;
using testing_support::FakePrintDevice;
using testing_support::PaintOp;
using testing_support::RecordingPainter;

constexpr int kFontPoints = 10;
constexpr int kRows = 500; // 25 pixels each on paper: three pages

// A sheet "S" with a title, one fixed row and column, a header whose third column
// continues the second ('+'), and `rows` data rows.
std::vector<std::string> SheetLines(const std::string& key, int rows, const std::string& style = "")
{
    return {"#" + key + "_Style", "(FixedRows=1)(FixedCols=1)(TitleString=Channel List)" + style,
            "#" + key + "_BasicCell", "{WH}",
            "#" + key + "_Cells", "No.|Frequency|{+}Mode|Name",
            ":(LoopFrom " + std::to_string(rows) + ")", "r|f|m|n", ":(LoopTo)", "#"};
}

// The page engine over the fake 600 dpi printer, building sheets from a memory table
// and noting the default-cell heights it builds them with.
class PageRendererTest : public testing::Test {
protected:
    PageRendererTest()
    {
        mainTexts.SetTable({"#GI_CellWidthRegList", "#"});
        environ->FontSizePercentage = 100;
        std::vector<std::string> lines = SheetLines("S", kRows);
        const std::vector<std::string> unprintable = SheetLines("P", kRows, "(NoPrint)");
        lines.insert(lines.end(), unprintable.begin(), unprintable.end());
        table.SetTable(lines);
    }

    PageRenderer Renderer(uint8_t tableFlags = 0)
    {
        PageTexts texts;
        texts.framePoints = 10;
        texts.titleRev = "R5520 Rev. 1.00";
        texts.maker = "QARN Inc";
        return PageRenderer(
            [this](const PaperSheetRequest& request) {
                heights.push_back(request.fontHeight);
                auto sheet = std::make_unique<cuiSheet>(SheetContext{mainTexts, *environ, request.measurer}, table, key);
                if (request.preview) {
                    sheet->SetPrintTarget();
                } else {
                    sheet->SetPrinterCanvas(request.dpi, 96);
                }
                sheet->SetFontHeight(-request.fontHeight);
                sheet->Build();
                return sheet;
            },
            [tableFlags](const cuiSheet&) { return tableFlags; }, texts);
    }

    PageRenderer::Result Render(PageRenderer& renderer, PageRenderer::Output output,
                                std::vector<PageRecord>* records = nullptr, std::function<bool()> aborted = {})
    {
        return renderer.RenderPage(device, "[St_Test]S,", margins, kFontPoints, output, records, aborted, pagePrinted);
    }

    // The built sheet the renderer sees, for geometry.
    std::unique_ptr<cuiSheet> BuiltSheet()
    {
        auto sheet = std::make_unique<cuiSheet>(SheetContext{mainTexts, *environ, device.measurer}, table, "S");
        sheet->SetPrinterCanvas(600, 96);
        sheet->Build();
        return sheet;
    }

    static std::vector<std::string> Texts(const RecordingPainter& page)
    {
        std::vector<std::string> texts;
        for (const PaintOp& op : page.OpsOf(PaintOp::Text))
            texts.push_back(op.text);
        return texts;
    }
    static const PaintOp* FindText(const RecordingPainter& page, const std::string& text)
    {
        for (const PaintOp& op : page.ops)
            if (op.kind == PaintOp::Text && op.text == text)
                return &op;
        return nullptr;
    }

    testing_support::ScopedEnviron environ;
    cmcGTex mainTexts;
    cmcGTex table;
    FakePrintDevice device;
    PaintRect margins{236, 236, 4958 - 236, 7017 - 236};
    bool pagePrinted = false;
    std::vector<int> heights;
    std::string key = "S"; // the sheet the renderer builds
};

TEST_F(PageRendererTest, FrameDrawsTitleRevisionBarsAndMakerInsideTheMargins)
{
    PageRenderer renderer = Renderer();
    auto sheet = BuiltSheet();
    RecordingPainter page;
    const PaintRect inner = renderer.DrawPageFrame(&page, *sheet, margins, 600);
    EXPECT_EQ(inner, (PaintRect{236, 373, margins.right, margins.bottom - 137}));

    const PaintOp* title = FindText(page, "Channel List");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->points[0], (platform::PaintPoint{236, 236}));
    EXPECT_EQ(title->font.height, -83);
    EXPECT_EQ(title->colour, 0x000000u);
    const PaintOp* rev = FindText(page, "R5520 Rev. 1.00");
    ASSERT_NE(rev, nullptr);
    EXPECT_EQ(rev->points[0].x + page.charWidth * 15, margins.right - 1);
    EXPECT_EQ(rev->points[0].y, 236);
    const PaintOp* maker = FindText(page, "QARN Inc");
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(maker->points[0], (platform::PaintPoint{margins.right - 1 - page.charWidth * 8, margins.bottom - 84}));

    std::vector<PaintRect> bars;
    for (const PaintOp& op : page.OpsOf(PaintOp::FillRect))
        bars.push_back(op.rect);
    EXPECT_EQ(bars, (std::vector<PaintRect>{{236, 328, margins.right, 337},
                                            {236, margins.bottom - 101, margins.right, margins.bottom - 92}}));
    EXPECT_TRUE(page.OpsOf(PaintOp::Stretch).empty());

    // Measuring alone draws nothing and gives the same inner area.
    EXPECT_EQ(renderer.DrawPageFrame(nullptr, *sheet, margins, 600), inner);
}

TEST_F(PageRendererTest, HeaderShowsTheTablesAccessIconsAfterTheTitle)
{
    PageRenderer renderer = Renderer(0x88);
    auto sheet = BuiltSheet();
    RecordingPainter page;
    renderer.DrawPageFrame(&page, *sheet, margins, 600);
    const int titleRight = 236 + page.charWidth * 12;
    const auto stretched = page.OpsOf(PaintOp::Stretch);
    ASSERT_EQ(stretched.size(), 2u);
    EXPECT_EQ(stretched[0].id, static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryHidden_Print));
    EXPECT_EQ(stretched[1].id, static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryLock_Print));
    EXPECT_EQ(stretched[0].rect, (PaintRect{titleRight + 76, 244, titleRight + 152, 310}));
    EXPECT_EQ(stretched[1].rect.left, titleRight + 152 + 7);
    // Each on a white ground.
    const auto fills = page.OpsOf(PaintOp::FillRect);
    EXPECT_EQ(fills[0].rect, stretched[0].rect);
    EXPECT_EQ(fills[0].colour, 0xFFFFFFu);
}

TEST_F(PageRendererTest, PagesRepeatTheFixedRowsAndColumnsAndCoverEveryRowOnce)
{
    PageRenderer renderer = Renderer();
    const int counted = Render(renderer, PageRenderer::Output::Count).pages;
    std::vector<PageRecord> records;
    EXPECT_EQ(Render(renderer, PageRenderer::Output::Record, &records).pages, counted);
    ASSERT_EQ(static_cast<int>(records.size()), counted);
    ASSERT_EQ(counted, 3);

    ASSERT_TRUE(device.Begin());
    const PageRenderer::Result printed = Render(renderer, PageRenderer::Output::Print);
    device.End();
    EXPECT_EQ(printed.pages, counted);
    EXPECT_FALSE(printed.deviceFailed);
    ASSERT_EQ(static_cast<int>(device.pages.size()), counted);
    EXPECT_EQ(device.newPages, counted - 1);
    for (const RecordingPainter& page : device.pages) {
        const std::vector<std::string> texts = Texts(page);
        for (const char* fixed : {"Channel List", "R5520 Rev. 1.00", "QARN Inc", "No.", "Frequency"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), fixed), texts.end()) << fixed;
    }

    // The bands tile the data rows in order, each page within the inner area.
    int nextRow = 1;
    for (const PageRecord& record : records) {
        SCOPED_TRACE(record.band.firstRow);
        EXPECT_EQ(record.band.firstRow, nextRow);
        EXPECT_GE(record.band.rows, 1);
        EXPECT_LE(record.extent.bottom, 7017 - 236 - 137);
        EXPECT_EQ(record.margins, margins);
        nextRow += record.band.rows;
    }
    EXPECT_EQ(nextRow, kRows + 1);
    // Each height asked for is the font size in printer pixels: nothing overflowed.
    EXPECT_TRUE(std::all_of(heights.begin(), heights.end(), [](int h) { return h == 83; }));
}

TEST_F(PageRendererTest, BandThatStillOverflowsAfterThreeShrinksIsPrintedAsItIs)
{
    // Margins leaving too little room for even one row and the fixed column.
    margins = {236, 236, 400, 800};
    PageRenderer renderer = Renderer();
    heights.clear();
    const int pages = Render(renderer, PageRenderer::Output::Count).pages;
    ASSERT_GE(pages, 1);
    // The first page: four layouts with three smaller heights; later pages keep the
    // last height and shrink it further, never below 1.
    ASSERT_GE(heights.size(), 4u);
    EXPECT_EQ(heights[0], 83);
    EXPECT_LT(heights[1], heights[0]);
    EXPECT_LT(heights[2], heights[1]);
    EXPECT_LE(heights[3], heights[2]);
    EXPECT_TRUE(std::all_of(heights.begin(), heights.end(), [](int h) { return h >= 1; }));

    // The next sheet starts from the printer font size again.
    heights.clear();
    Render(renderer, PageRenderer::Output::Count);
    EXPECT_EQ(heights.front(), 83);
}

TEST_F(PageRendererTest, PreviewPageIsTheRecordedPageAtScreenScale)
{
    PageRenderer renderer = Renderer();
    std::vector<PageRecord> records;
    ASSERT_EQ(Render(renderer, PageRenderer::Output::Record, &records).pages, 3);

    RecordingPainter screen;
    testing_support::FixedTextMeasurer screenMeasurer;
    renderer.RenderPreviewPage(screen, screenMeasurer, 96, 600, kFontPoints, records[1]);
    // The frame at screen scale: 10 points at 96 dpi is 13 pixels, the margins 37.
    const PaintOp* title = FindText(screen, "Channel List");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->points[0], (platform::PaintPoint{37, 37}));
    // Every cell lies inside the scaled margins, and the band's cells end where
    // they ended on paper.
    const PaintRect margins{37, 37, (4958 - 236) * 96 / 600, (7017 - 236) * 96 / 600};
    const PaintRect extent = PrintLayout::ScaleRect(records[1].extent, 600, 96);
    for (const PaintOp& op : screen.OpsOf(PaintOp::FillRect)) {
        EXPECT_GE(op.rect.left, margins.left);
        EXPECT_LE(op.rect.right, margins.right);
        EXPECT_LE(op.rect.bottom, margins.bottom);
    }
    int right = 0, bottom = 0;
    for (const PaintOp& op : screen.OpsOf(PaintOp::Text)) {
        if (op.text == "n") { // the last column's data cells
            right = std::max(right, op.rect.right);
            bottom = std::max(bottom, op.rect.bottom);
        }
    }
    // A band wider on screen may keep a tenth of the room the paper left beside it.
    EXPECT_GE(right, extent.right - 2);
    EXPECT_LE(right, extent.right + (margins.right - extent.right) / 10 + 2);
    EXPECT_NEAR(bottom, extent.bottom, 2);
}

TEST_F(PageRendererTest, SheetThatIsNotPrintableOrAnAbortGivesNoPages)
{
    PageRenderer renderer = Renderer();
    EXPECT_EQ(Render(renderer, PageRenderer::Output::Count, nullptr, [] { return true; }).pages, 0);
    key = "P";
    EXPECT_EQ(Render(renderer, PageRenderer::Output::Count).pages, 0);
}

TEST_F(PageRendererTest, RefusedNewPageStopsTheSheetAndSaysSo)
{
    PageRenderer renderer = Renderer();
    ASSERT_TRUE(device.Begin());
    device.newPageAnswer = false;
    const PageRenderer::Result result = Render(renderer, PageRenderer::Output::Print);
    EXPECT_TRUE(result.deviceFailed);
    EXPECT_EQ(result.pages, 1);
    EXPECT_EQ(device.pages.size(), 1u);
}

} // namespace
