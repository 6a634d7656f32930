/*
 * Drives the miscellaneous cells through the fixture's cell procedure. The number labels of a list
 * sheet show a row's index counted from zero or from one, and the quarter pillar cell paints one
 * coloured band only once it has both a canvas and a rectangle. QuarterPillarRect is also checked
 * on its own: it takes the full width and the bottom three tenths of the height, rounded down.
 */
#include "cells/MiscCells.h"

#include "tests/cells/CellFrameFixture.h"
#include "tests/support/RecordingPainter.h"

#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;

class MiscCellsTest : public CellFrameFixture {
protected:
    // Registering in the constructor puts the cases into host.cases before any test body calls
    // Run.
    MiscCellsTest() { RegisterMiscCells(host.cases); }
};

TEST_F(MiscCellsTest, RowNumbersCountFromZeroOrOne)
{
    struct Case {
        int32_t label;
        int32_t index;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {CL_Misc_ChNo_0Base, 0, "0"},   {CL_Misc_ChNo_0Base, 499, "499"},
        {CL_Misc_ChNo_1Base, 0, "1"},   {CL_Misc_ChNo_1Base, 499, "500"},
        {CL_Misc_ChNo_1Base, 4999, "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.label) + " index " + std::to_string(c.index));
        // A list sheet's number column: a row with no entry still shows its number.
        SetCell(CT_Null, c.label, c.index);
        Run(CellNotify::Quiet);
        EXPECT_EQ(capsule.DisplayText, c.shown);
    }
}

TEST_F(MiscCellsTest, TheQuarterPillarPaintsOnlyWhenItHasACanvasAndARectangle)
{
    testing_support::RecordingPainter painter;
    SetCell(CT_Null, CL_Misc_QuarterPillar);
    // The first two runs must paint nothing, because exactly one fill is counted below.
    Run(CellNotify::Quiet); // neither
    capsule.Canvas = &painter;
    Run(CellNotify::Quiet); // no rectangle
    capsule.Rect = CellRect{10, 20, 110, 40};
    Run(CellNotify::Quiet);
    const auto fills = painter.OpsOf(testing_support::PaintOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.left, 10);
    // The cell spans 20..40, so it is 20 high; three tenths of that is 6, and the band starts at
    // 40 - 6 = 34.
    EXPECT_EQ(fills[0].rect.top, 34);
    EXPECT_EQ(fills[0].rect.right, 110);
    EXPECT_EQ(fills[0].rect.bottom, 40);
    EXPECT_EQ(fills[0].colour, kQuarterPillarColour);
    EXPECT_EQ(capsule.DisplayText.find("*Yet*"), std::string::npos); // the case ran
}

TEST(QuarterPillar, FillsTheBottomThreeTenthsOverTheFullWidth)
{
    struct Case {
        CellRect cell;
        CellRect band;
    };
    const std::vector<Case> cases = {
        {{0, 0, 50, 20}, {0, 14, 50, 20}},
        {{10, 5, 40, 16}, {10, 13, 40, 16}}, // 11 rows: three tenths round down to 3
        {{3, 7, 9, 9}, {3, 9, 9, 9}},        // too low for a band
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarterPillarRect(c.cell), c.band);
}

} // namespace
