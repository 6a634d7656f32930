#include "sheets/SheetPainter.h"

#include "tests/support/RecordingPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::RecordingPainter;

// Several lines in one cell, on the screen and on a printer three times as fine: each
// line placed on its own by the alignment, stacked by their heights, and a line wider
// than the cell starting at the cell's left edge, never left of it.
TEST(SheetPainter, LinesOfACellStackAndAWideLineNeverStartsLeftOfTheCell)
{
    struct Case {
        const char* what;
        int horz;
        int vert;
        double scale;
        std::vector<platform::PaintPoint> starts;
    };
    // "ab" is 14 wide, "abcdefgh" 56, both 13 high, in a 40 x 40 cell at (10, 20).
    const Case cases[] = {
        {"right, centred", 2, 1, 1.0, {{33, 27}, {10, 40}}},
        {"centred, top", 1, 0, 1.0, {{23, 21}, {10, 34}}},
        {"left, bottom, printed", 0, 2, 3.0, {{22, 31}, {22, 44}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmcCellObj cell;
        cell.FirstFlags = static_cast<uint8_t>(c.horz | (c.vert << 2));
        RecordingPainter painter;
        const auto lines = SheetPainter::LayOutText(CellRect{.left = 10, .top = 20, .right = 50, .bottom = 60}, cell,
                                                    "ab\nabcdefgh", c.scale, painter);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "ab");
        EXPECT_EQ(lines[1].text, "abcdefgh");
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ((platform::PaintPoint{lines[i].x, lines[i].y}), c.starts[i]) << "line " << i;
    }
}

} // namespace
