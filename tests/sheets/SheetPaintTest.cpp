/*
 * Checks what cuiSheet::DrawCell paints, recorded by a RecordingPainter. The checks cover
 * background and text colours by focus, selection and popup state, text placed by the cell's
 * alignment, lines from cell flags, mark images, continuation cells and printed output. PaintAll
 * and PaintOne call DrawCell with the grid's own cell rectangle, and FirstOf picks out the first
 * recorded operation of a kind. Most tests set `answer` to stand for the frame's reply, which
 * supplies the display text and extra capsule flags during the paint.
 */
#include "tests/sheets/InteractionFixture.h"

#include "cells/FlexCells.h"
#include "cells/MiscCells.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "tests/support/RecordingPainter.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testing_support::InteractionFixture;
using testing_support::PaintOp;
using testing_support::RecordingPainter;

class SheetPaint : public InteractionFixture {
protected:
    // Paints what the grid would: every cell in view, as the grid widget does.
    void PaintAll(RecordingPainter& painter)
    {
        for (const int row : sheet->Grid().VisibleRows())
            for (const int col : sheet->Grid().VisibleCols())
                PaintOne(col, row, painter);
    }
    void PaintOne(int col, int row, RecordingPainter& painter)
    {
        sheet->DrawCell(col, row, sheet->Grid().GetCellRect(col, row), painter);
    }
    // When no operation of the kind was recorded, this returns a ClearClip op, so a later check on
    // its kind fails instead of reading an empty list.
    static PaintOp FirstOf(const RecordingPainter& painter, PaintOp::Kind kind)
    {
        const auto ops = painter.OpsOf(kind);
        return ops.empty() ? PaintOp{PaintOp::ClearClip} : ops.front();
    }
};

TEST_F(SheetPaint, SelectionColoursBlendTheDesktopsTextAndWindowColours)
{
    // The blend works per 8-bit channel. From black text to white window, unfocused is 0xBF, three
    // quarters of the way to the window colour, and the current row is 0xDF, seven eighths of the
    // way.
    const auto colours = cuiSheet::CalcSelectionColors(0x000000, 0xFFFFFF);
    EXPECT_EQ(colours.unfocused, 0xBFBFBFu);
    EXPECT_EQ(colours.row, 0xDFDFDFu);
    // Channel by channel: no carry from one into the next.
    const auto mixed = cuiSheet::CalcSelectionColors(0x0000FF, 0xFF0000);
    // Low byte FF toward 00 gives 0x40, and high byte 00 toward FF gives 0xBF. If one channel
    // carried into the next, these would not match.
    EXPECT_EQ(mixed.unfocused, 0xBF0040u);
}

TEST_F(SheetPaint, PaintingAsksTheFrameOncePerVisibleRealCellWithNotifyZeroAndChangesNothing)
{
    RegisterFlexCells(host.cases);
    RegisterMiscCells(host.cases);
    Shown();
    std::map<const cmcCellObj*, int> callsPerCell;
    int changeReports = 0;
    int nonZeroNotifies = 0;
    // Real cases from RegisterFlexCells and RegisterMiscCells answer through indActiveCell::Proc.
    // The wrapper counts the calls per cell and any change reports the cases make.
    sheet->SetNotify([&](cmcCellCapsule& capsule, CellNotify notify) {
        ++callsPerCell[capsule.Cell];
        nonZeroNotifies += notify != CellNotify::Quiet;
        capsule.OnChange = [&](cmcCellCapsule&, CellChange) { ++changeReports; };
        return indActiveCell::Proc(capsule, notify);
    });
    // The host's bytes are copied before painting so the test can show that painting wrote nothing
    // to them.
    const std::vector<uint8_t> before(host.current.Bytes().begin(), host.current.Bytes().end());
    host.modifiedRefreshes = 0;
    RecordingPainter painter;
    PaintAll(painter);
    size_t realCells = 0;
    for (const int row : sheet->Grid().VisibleRows())
        for (const int col : sheet->Grid().VisibleCols())
            if (sheet->GetCell(col, row).Label != kLabelNone) {
                ++realCells;
                EXPECT_EQ(callsPerCell[&sheet->GetCell(col, row)], 1) << col << "," << row;
            }
    EXPECT_EQ(callsPerCell.size(), realCells);
    EXPECT_EQ(nonZeroNotifies, 0);
    EXPECT_EQ(changeReports, 0);
    EXPECT_EQ(host.modifiedRefreshes, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), host.current.Bytes().begin()));
    // Moving the scheduler on shows whether painting left any timed repaint behind.
    host.scheduler.AdvanceBy(100);
    EXPECT_EQ(display.invalidated.size(), 0u) << "nothing painted asks for another paint";
}

TEST_F(SheetPaint, TheBackgroundShowsTheSelectionTheFocusAndTheCurrentRow)
{
    struct Case {
        const char* what;
        bool popup;
        bool focused;
        GridCoord cell;
        uint32_t background;
        uint32_t text;
    };
    // A popup's current cell stays highlighted without focus, and its current row takes no row
    // colour. In a plain sheet the unfocused cell and the current row take the blended 0xBFBFBF
    // and 0xDFDFDF, while the fixed column keeps the window colour.
    const Case cases[] = {
        {"another row", false, true, {kFreqR, 4}, clWindow, clWindowText},
        {"the current cell, focused", false, true, {kFreqR, 2}, clHighlight, clHighlightText},
        {"the current cell, unfocused", false, false, {kFreqR, 2}, 0xBFBFBF, clWindowText},
        {"the current row", false, true, {kMode, 2}, 0xDFDFDF, clWindowText},
        {"the current row's fixed column", false, true, {0, 2}, clWindow, clWindowText},
        {"a pop-up's current cell, unfocused", true, false, {kFreqR, 2}, clHighlight, clHighlightText},
        {"a pop-up's current row", true, true, {kMode, 2}, clWindow, clWindowText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown("(FixedCols=1)(FixedRows=1)(MultiSelect=Line)(ColorSelectLine)", c.popup);
        Put(kFreqR, 2);
        display.gridFocus = c.focused;
        answer = [](cmcCellCapsule& capsule) {
            capsule.DisplayText = "abc";
            return CellAnswer::None;
        };
        RecordingPainter painter;
        PaintOne(c.cell.col, c.cell.row, painter);
        EXPECT_EQ(FirstOf(painter, PaintOp::FillRect).colour, c.background);
        EXPECT_EQ(FirstOf(painter, PaintOp::Text).colour, c.text);
        EXPECT_EQ(FirstOf(painter, PaintOp::Text).text, "abc");
    }
}

TEST_F(SheetPaint, TextIsPlacedByTheAlignmentTheCellHasAfterTheCall)
{
    struct Case {
        int horz;
        int vert;
        int dx;
        int dy;
    };
    // "abc" is 21 x 13 in a 40 x 20 cell.
    const Case cases[] = {{0, 0, 4, 1}, {1, 0, 10, 1}, {2, 0, 16, 1}, {0, 1, 4, 4}, {0, 2, 4, 6}, {2, 2, 16, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.horz << "," << c.vert);
        Shown();
        // The frame's cases may change a cell's placement while it is painted.
        answer = [&c](cmcCellCapsule& capsule) {
            // Horizontal placement sits in the low bits, and vertical placement sits two bits up.
            capsule.Cell->FirstFlags = static_cast<uint8_t>((capsule.Cell->FirstFlags & ~(kCellHorzMask | kCellVertMask)) |
                                                            c.horz | (c.vert << 2));
            capsule.DisplayText = "abc";
            return CellAnswer::None;
        };
        RecordingPainter painter;
        PaintOne(kFreqR, 4, painter);
        const CellRect rect = sheet->Grid().GetCellRect(kFreqR, 4);
        const PaintOp text = FirstOf(painter, PaintOp::Text);
        ASSERT_EQ(text.kind, PaintOp::Text);
        EXPECT_EQ(text.points[0], (platform::PaintPoint{rect.left + c.dx, rect.top + c.dy}));
        // The text is clipped to the cell's own rectangle.
        EXPECT_EQ(text.rect, (platform::PaintRect{rect.left, rect.top, rect.right, rect.bottom}));
    }
}

TEST_F(SheetPaint, LinesAndTheirColoursFollowTheFlagsAndTheCellColour)
{
    struct Case {
        const char* what;
        uint8_t first;
        uint8_t second;
        uint32_t cellColour;
        int dx1, dy1, dx2, dy2; // from the cell's top-left
        uint32_t lineColour;
    };
    // B draws along the bottom at y 19 over the full width, and X draws down the right edge at x
    // 39 over the full height. Q draws only the lower part of the right edge, from 14 to 20. Lines
    // are grey on window-coloured cells and white on a coloured cell.
    const Case cases[] = {
        {"B on a window cell", kCellFlagB, 0, clWindow, 0, 19, 40, 19, 0x808080},
        {"X on a window cell", 0, 1, clWindow, 39, 0, 39, 20, 0x808080},
        {"Q on a coloured cell", 0, 2, clBtnFace, 39, 14, 39, 20, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown();
        cmcCellObj& cell = sheet->GetCell(kFreqR, 4);
        cell.FirstFlags |= c.first;
        cell.SecondFlags = static_cast<uint8_t>((cell.SecondFlags & ~kCellXQMask) | c.second);
        cell.Color = c.cellColour;
        RecordingPainter painter;
        PaintOne(kFreqR, 4, painter);
        const CellRect r = sheet->Grid().GetCellRect(kFreqR, 4);
        const auto lines = painter.OpsOf(PaintOp::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points[0], (platform::PaintPoint{r.left + c.dx1, r.top + c.dy1}));
        EXPECT_EQ(lines[0].points[1], (platform::PaintPoint{r.left + c.dx2, r.top + c.dy2}));
        EXPECT_EQ(lines[0].colour, c.lineColour);
    }
}

TEST_F(SheetPaint, GreyTextOnTheUnfocusedSelectionTurnsWindowColoured)
{
    Shown();
    Put(kFreqR, 2);
    display.gridFocus = false;
    answer = [](cmcCellCapsule& capsule) {
        capsule.Canvas->SetFontColor(clGrayText);
        capsule.DisplayText = "locked";
        return CellAnswer::None;
    };
    RecordingPainter painter;
    PaintOne(kFreqR, 2, painter);
    // On the unfocused current cell, grey text turns to the window colour.
    EXPECT_EQ(FirstOf(painter, PaintOp::Text).colour, clWindow);
    // Elsewhere the case's colour stands.
    RecordingPainter other;
    PaintOne(kFreqR, 4, other);
    EXPECT_EQ(FirstOf(other, PaintOp::Text).colour, clGrayText);
}

TEST_F(SheetPaint, AContinuationIsDrawnOnceWithItsOrigin)
{
    Shown();
    RecordingPainter painter;
    PaintOne(kFreqR, 0, painter); // "Freq" runs on over column 4
    const CellRect origin = sheet->Grid().GetCellRect(kFreqR, 0);
    EXPECT_EQ(FirstOf(painter, PaintOp::FillRect).rect,
              (platform::PaintRect{origin.left, origin.top, origin.right + 40, origin.bottom}));
    RecordingPainter continuation;
    PaintOne(kFreqT, 0, continuation);
    EXPECT_TRUE(continuation.ops.empty()) << "its origin in view paints it";
    // The only notify call was for the origin, so painting the continuation asks the frame
    // nothing.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SheetPaint, MarksSitByTheirPosition)
{
    struct Case {
        int markWord;
        int horz;
        std::string text;
        int dx; // from the cell's left
    };
    // A 16-pixel image in a 40-pixel cell; "a" ends at 4 + 7.
    const Case cases[] = {
        {1, 0, "a", 2},       {2, 0, "a", 40 - 17}, {3, 0, "a", 11},
        {3, 0, "abc", 40 - 17}, {0, 0, "a", 11},    {0, 2, "a", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.markWord << " " << c.text);
        Shown();
        sheet->GetCell(kFreqR, 4).FirstFlags =
            static_cast<uint8_t>((sheet->GetCell(kFreqR, 4).FirstFlags & ~kCellHorzMask) | c.horz);
        answer = [&c](cmcCellCapsule& capsule) {
            capsule.Flags |= kCapsuleWarning;
            capsule.MarkWord = c.markWord;
            capsule.DisplayText = c.text;
            return CellAnswer::None;
        };
        RecordingPainter painter;
        PaintOne(kFreqR, 4, painter);
        const CellRect r = sheet->Grid().GetCellRect(kFreqR, 4);
        const PaintOp image = FirstOf(painter, PaintOp::ListImage);
        ASSERT_EQ(image.kind, PaintOp::ListImage);
        EXPECT_EQ(image.id, 10);
        // Image 10 is the warning mark, drawn from the cell's bottom less one.
        EXPECT_EQ(image.points[0], (platform::PaintPoint{r.left + c.dx, r.bottom - 1}));
    }
}

TEST_F(SheetPaint, PrintingPaintsWhiteOrGreyWithBlackLinesAndDrawnMarks)
{
    cuiSheet& made = Make(Definition());
    // The print target, the notify and Build are set up by hand, in this order, rather than
    // through Shown().
    made.SetPrintTarget();
    made.SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return Called(capsule, notify); });
    made.Build();
    sheet = &made;
    made.Grid().SetClientSize(400, 300);
    for (int col = 0; col < made.Grid().ColCount(); ++col)
        made.Grid().SetColWidth(col, 40);
    for (int row = 0; row < made.Grid().RowCount(); ++row)
        made.Grid().SetRowHeight(row, 20);
    answer = [](cmcCellCapsule& capsule) {
        capsule.Flags |= kCapsuleError;
        capsule.DisplayText = "x";
        // Every capsule asked while printing is expected to carry kCapsuleSheetState.
        EXPECT_TRUE(capsule.Flags & kCapsuleSheetState);
        return CellAnswer::None;
    };
    made.GetCell(kFreqR, 4).FirstFlags |= kCellFlagB;
    made.GetCell(kMode, 4).Color = clBtnFace;
    RecordingPainter paper;
    PaintOne(kFreqR, 4, paper);
    EXPECT_EQ(FirstOf(paper, PaintOp::FillRect).colour, 0xFFFFFFu);
    EXPECT_EQ(FirstOf(paper, PaintOp::Line).colour, 0x000000u);
    EXPECT_EQ(FirstOf(paper, PaintOp::Text).colour, 0x000000u);
    EXPECT_TRUE(paper.OpsOf(PaintOp::ListImage).empty());
    // On paper the error mark is drawn as one 12-point polygon rather than a list image.
    ASSERT_EQ(paper.OpsOf(PaintOp::Polygon).size(), 1u);
    EXPECT_EQ(FirstOf(paper, PaintOp::Polygon).points.size(), 12u);
    RecordingPainter greyed;
    PaintOne(kMode, 4, greyed);
    // A coloured cell prints as a 0x606060 fill with white text.
    EXPECT_EQ(FirstOf(greyed, PaintOp::FillRect).colour, 0x606060u);
    EXPECT_EQ(FirstOf(greyed, PaintOp::Text).colour, 0xFFFFFFu);
}

} // namespace
