#include "cells/HexDumpCells.h"

#include "tests/cells/CellFrameFixture.h"
#include "tests/support/RecordingPainter.h"

#include <string>
#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;

// The dump compares the fake host's current image with its template image.
class HexDumpCellsTest : public CellFrameFixture {
protected:
    HexDumpCellsTest() { RegisterHexDumpCells(host.cases, host.current, host.templateImage); }

    // Paints byte cell `column` of row `index`: its text and whether it is marked.
    std::pair<std::string, bool> Paint(int column, int32_t index)
    {
        testing_support::RecordingPainter painter;
        SetCell(CT_Null, CL_EeDebugWin_0 + column, index);
        capsule.Canvas = &painter;
        Run(CellNotify::Quiet);
        capsule.Canvas = nullptr; // the painter goes now
        return {capsule.DisplayText, painter.FontColor() == kHexDumpChangedColour};
    }
};

TEST_F(HexDumpCellsTest, AddressCellShowsTheRowsFirstAddress)
{
    const struct {
        int32_t index;
        const char* shown;
    } cases[] = {{0, "0000"}, {1, "0010"}, {0x12, "0120"}, {4094, "FFE0"}};
    for (const auto& c : cases) {
        SetCell(CT_Null, CL_EeDebugWin_Adr, c.index);
        Run(CellNotify::Quiet);
        EXPECT_EQ(capsule.DisplayText, c.shown) << c.index;
    }
}

TEST_F(HexDumpCellsTest, ByteCellsShowTheImageAndMarkOnlyChangedBytes)
{
    host.current.SetByte(0x0123, 0xA5);
    host.templateImage.SetByte(0x0123, 0x5A);
    host.current.SetByte(0x0124, 0x07);
    host.templateImage.SetByte(0x0124, 0x07);
    EXPECT_EQ(Paint(3, 0x12), std::make_pair(std::string("A5"), true));
    EXPECT_EQ(Paint(4, 0x12), std::make_pair(std::string("07"), false));
    // Shown text alone, without a canvas, marks nothing and fails nothing.
    SetCell(CT_Null, CL_EeDebugWin_3, 0x12);
    Run(CellNotify::Quiet);
    EXPECT_EQ(capsule.DisplayText, "A5");
}

// A row past the image (the loop is one row too long for an odd size) shows nothing.
TEST_F(HexDumpCellsTest, BytesOutsideTheImageShowNothing)
{
    const int rows = host.current.Size() / kHexDumpBytesPerRow;
    EXPECT_EQ(Paint(0, rows + 1).first, "");
    EXPECT_EQ(Paint(0, -1).first, "");
    EXPECT_FALSE(HexDumpByteChanged(host.current, host.current, 0));
    EXPECT_TRUE(HexDumpByteChanged(host.current, cmcEeprom(16), 16)) << "the base lacks the byte";
}

} // namespace
