/*
 * Checks the page-layout arithmetic of PrintLayout as pure functions on pixel rectangles and size
 * lists: margins read from millimetre text, the frame font size, the header and footer frame, the
 * access icons, the bands that split a table's columns and rows across pages, the font shrink and
 * the fitting of preview bands to the extent recorded on paper. Each test runs a table of cases
 * through one function and compares whole results, with SCOPED_TRACE naming the failing case. No
 * printer or window is involved; every input is a plain number, so each expected value can be
 * traced by hand.
 */
#include "app/PrintLayout.h"

#include "tests/support/PaintRectPrinter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace PrintLayout;

// A 600 dpi printable area a little smaller than A4, and the same at 300 dpi.
constexpr int kWidth = 4958;
constexpr int kHeight = 7017;

TEST(PrintLayout, MarginsComeFromMillimetresTrimmedAndClamped)
{
    struct Case {
        const char* line;
        int dpi, width, height;
        PaintRect expected;
    };
    // Margin text is left, top, right, bottom in millimetres, turned into pixels at the given dpi
    // and rounded: at 600 dpi 10 mm is 236.2, so 236; 5.5 mm is 129.9, so 130; 20 mm gives 472 and
    // 15 mm gives 354. Missing, unreadable, negative or trailing-garbage fields count as 0.
    const Case cases[] = {
        {"10,10,10,10", 600, kWidth, kHeight, {236, 236, kWidth - 236, kHeight - 236}},
        {" 5.5 , 0,20 ,15 ", 600, kWidth, kHeight, {130, 0, kWidth - 472, kHeight - 354}},
        {"10,10,10,10", 300, 2479, 3508, {118, 118, 2479 - 118, 3508 - 118}},
        {"10,10", 600, kWidth, kHeight, {236, 236, kWidth, kHeight}},
        {"a,b,c,d", 600, kWidth, kHeight, {0, 0, kWidth, kHeight}},
        {"-5,1e1x,10,10", 600, kWidth, kHeight, {0, 0, kWidth - 236, kHeight - 236}},
        {"", 600, kWidth, kHeight, {0, 0, kWidth, kHeight}},
        // Margins wider than the paper leave one pixel each way, inside the page.
        {"300,300,300,300", 600, kWidth, kHeight, {kWidth - 1, kHeight - 1, kWidth, kHeight}},
        {"0,0,300,300", 600, kWidth, kHeight, {0, 0, 1, 1}},
        {"1e300,0,0,0", 600, kWidth, kHeight, {kWidth - 1, 0, kWidth, kHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.line + "\" at " + std::to_string(c.dpi));
        EXPECT_EQ(MarginsFromText(c.line, c.dpi, c.width, c.height), c.expected);
    }
}

TEST(PrintLayout, FrameFontIsAWholeNumberOfPointsInRange)
{
    // Only whole numbers from 6 to 24 are kept; anything else, including a fraction or empty text,
    // falls back to kDefaultFramePoints.
    const std::pair<const char*, int> cases[] = {
        {"9", 9}, {" 12 ", 12}, {"6", 6}, {"24", 24},
        {"5", kDefaultFramePoints}, {"25", kDefaultFramePoints}, {"9.5", kDefaultFramePoints},
        {"x", kDefaultFramePoints}, {"", kDefaultFramePoints},
    };
    for (const auto& [line, points] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(FramePointsFromText(line), points);
    }
    // Points times dpi over 72, rounded: 10 x 600 / 72 = 83.3 gives 83, and 9 x 96 / 72 = 12
    // exactly.
    EXPECT_EQ(PointsToPixels(10, 600), 83);
    EXPECT_EQ(PointsToPixels(9, 96), 12);
}

TEST(PrintLayout, PageFramePutsHeaderAndFooterInsideTheMargins)
{
    const PaintRect margins{236, 236, kWidth - 236, kHeight - 236};
    // The gap here is 83 x 0.1 + 1 = 9.3, rounded to 9; the header bar starts one line and one gap
    // below the title top, 236 + 83 + 9 = 328, and is one gap high.
    const Frame frame = PageFrame(margins, PointsToPixels(10, 600));
    EXPECT_EQ(frame.lineHeight, 83);
    EXPECT_EQ(frame.gap, 9);
    EXPECT_EQ(frame.titleTop, 236);
    EXPECT_EQ(frame.headerBar, (PaintRect{236, 328, margins.right, 337}));
    EXPECT_EQ(frame.makerTop, margins.bottom - 84);
    EXPECT_EQ(frame.footerBar, (PaintRect{236, margins.bottom - 101, margins.right, margins.bottom - 92}));
    EXPECT_EQ(frame.inner, (PaintRect{236, 373, margins.right, margins.bottom - 137}));
    // Halves round away from zero: 75 x 0.1 + 1 = 8.5.
    EXPECT_EQ(PageFrame(margins, 75).gap, 9);
}

TEST(PrintLayout, HeaderIconsFollowTheTableFlags)
{
    using enum AccessIcon;
    // The cases expect bit 0x80 to show MakerHidden, bit 0x08 MakerLock, and 0x22 the admin pair;
    // once a maker bit is set, as in 0xA0, only maker icons appear.
    const std::pair<uint8_t, std::vector<AccessIcon>> cases[] = {
        {0x88, {MakerHidden, MakerLock}},
        {0x22, {AdminHidden, AdminLock}},
        {0xA0, {MakerHidden}},
        {0x0A, {MakerLock}},
        {0x00, {}},
    };
    for (const auto& [flags, icons] : cases) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(HeaderIcons(flags), icons);
    }
}

TEST(PrintLayout, IconsStartOneIconWidthAfterTheTitle)
{
    // H = 83: icons 76 wide and 66 high, 7 apart, centred on the line.
    const std::vector<PaintRect> boxes = IconBoxes(1000, 236, 83, 2);
    ASSERT_EQ(boxes.size(), 2u);
    // The first box starts 76 after the title's end at 1000; its top 244 is 236 plus (83 - 66) / 2
    // truncated to 8, and the second box follows 7 pixels after the first one's right edge.
    EXPECT_EQ(boxes[0], (PaintRect{1076, 244, 1152, 310}));
    EXPECT_EQ(boxes[1], (PaintRect{1159, 244, 1235, 310}));
}

TEST(PrintLayout, ColumnBandsBreakOnlyInFrontOfFreeColumns)
{
    struct Case {
        const char* name;
        BandInput columns;
        int width;
        std::vector<int> expected;
    };
    // Results count the free columns of each band; fixed columns repeat on every band and take
    // their width from each, so 5 columns with 1 fixed on a 300 page give bands of 2 and 2. A
    // chained ('+') column stays with the one before, which is why four 100-wide columns with the
    // third chained break as 1, 2, 1. A column that fits nowhere still gets a band of its own, and
    // no free columns still yield one band.
    const Case cases[] = {
        {"all columns fit", {{50, 50, 50}}, 250, {3}},
        {"overflow breaks in front of the first overflowing column", {{100, 100, 100, 100}}, 250, {2, 2}},
        {"a '+' column never starts a band", {{100, 100, 100, 100}, 0, {false, false, true, false}}, 250, {1, 2, 1}},
        {"every column chained", {{100, 100, 100, 100}, 0, {false, true, true, true}}, 250, {4}},
        {"a column wider than the page", {{100, 5000, 100}}, 250, {1, 1, 1}},
        {"fixed columns count on every band", {{100, 100, 100, 100, 100}, 1}, 300, {2, 2}},
        {"fixed columns wider than the page", {{400, 10, 10}, 1}, 300, {1, 1}},
        {"only fixed columns", {{100, 100}, 2}, 300, {1}},
        {"no columns", {{}}, 300, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnBands(c.columns, c.width), c.expected);
    }
}

TEST(PrintLayout, RowBandsRepeatTheFixedRows)
{
    struct Case {
        const char* name;
        BandInput rows;
        int height;
        std::vector<int> expected;
    };
    // With one fixed row of 100 on a 300 page, 200 is left for free rows, so the three free rows
    // split 2, then 1.
    const Case cases[] = {
        {"all rows fit", {{100, 100}}, 250, {2}},
        {"overflow", {{100, 100, 100}}, 250, {2, 1}},
        {"fixed rows count on every band", {{100, 100, 100, 100}, 1}, 300, {2, 1}},
        {"a row taller than the page", {{500, 100}}, 250, {1, 1}},
        {"fixed rows taller than the page", {{500, 100, 100}, 1}, 250, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowBands(c.rows, c.height), c.expected);
    }
}

TEST(PrintLayout, ShrinkScalesTheFontByTheOverflowAndKeepsAtLeastOnePixel)
{
    const PaintRect inner{0, 0, 1000, 1000};
    // A box fits only when it is no larger than the inner rectangle each way; equal size counts as
    // fitting.
    EXPECT_FALSE(FitsInside({0, 0, 1500, 800}, inner));
    EXPECT_TRUE(FitsInside({0, 0, 1000, 1000}, inner));
    // 1.5 times too wide: 60 x (1 / 1.5).
    EXPECT_EQ(ShrinkHeight(60, inner, {0, 0, 1500, 800}), 40);
    // The smaller factor wins; 17 x 0.5 = 8.5 rounds up.
    EXPECT_EQ(ShrinkHeight(17, inner, {0, 0, 1200, 2000}), 9);
    // Far too large would round to 0, which means "no fixed height".
    EXPECT_EQ(ShrinkHeight(3, inner, {0, 0, 100000, 10}), 1);
}

TEST(PrintLayout, PrinterRectanglesScaleToTheScreenByTruncation)
{
    // 236 x 96 / 600 = 37.76 and 6781 x 96 / 600 = 1084.96 both truncate down, to 37 and 1084.
    EXPECT_EQ(ScaleRect({236, 236, 4722, 6781}, 600, 96), (PaintRect{37, 37, 755, 1084}));
}

TEST(PrintLayout, PreviewBandsFitTheExtentRecordedOnPaper)
{
    struct Case {
        const char* name;
        bool columns;
        std::vector<int> sizes;
        int measured, recorded, margin;
        std::vector<int> expected;
    };
    // Across the cases, zero sizes never change and non-zero sizes never drop below 1; for rows
    // the difference is spread evenly, so 106 recorded against 100 measured raises three rows of
    // 20 by 2 each, and 18 against 60 lowers four rows of 15 to 4, 4, 5, 5, which sum to 18.
    const Case cases[] = {
        {"measured wider than recorded", true, {100, 100}, 202, 200, 200, {99, 99}},
        {"measured wider keeps a tenth of the room as slack", true, {100, 100}, 230, 200, 300, {87, 93}},
        {"measured narrower widens to the edge", true, {100, 100}, 190, 200, 300, {107, 103}},
        {"zero-width columns stay hidden", true, {0, 100, 100}, 202, 200, 200, {0, 99, 99}},
        {"only zero-width columns: the loop ends", true, {0, 0}, 300, 200, 200, {0, 0}},
        {"a step larger than a column keeps it at 1", true, {2, 2}, 100, 50, 50, {1, 1}},
        {"widening one-pixel columns reaches the edge, no further", true, {1, 1, 1}, 41, 90, 755, {27, 15, 10}},
        {"rows are raised alike", false, {20, 20, 20}, 100, 106, 0, {22, 22, 22}},
        {"rows are lowered alike to the recorded edge", false, {15, 15, 15, 15}, 60, 18, 0, {4, 4, 5, 5}},
        {"rows are lowered, never below 1", false, {0, 20}, 110, 100, 0, {0, 10}},
        {"rows at 1 stay", false, {1, 1}, 200, 100, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FitColumns and FitRows change the list in place, so each case works on its own copy.
        std::vector<int> sizes = c.sizes;
        if (c.columns)
            FitColumns(sizes, c.measured, c.recorded, c.margin);
        else
            FitRows(sizes, c.measured, c.recorded);
        EXPECT_EQ(sizes, c.expected);
    }
}

} // namespace
