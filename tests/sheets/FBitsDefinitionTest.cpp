// The flag-bit window's generated sheet: its headings per heading kind, its tick row,
// and a table that really builds a sheet.
#include "foundation/CellIds.h"
#include "sheets/FBitsDefinition.h"
#include "tests/sheets/InteractionFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::SheetFixture;

TEST(FBitsDefinitionTest, HeadingsByKind)
{
    struct Case {
        const char* name;
        int first;
        int last;
        int kind;
        const char* row;
    };
    // Every heading cell comes out as |{($iChI)}text|, one per number from first to last, and the
    // kinds differ only in the text. 0 to 7 give B7 down to B0. The ten-is-zero kind shows 10 as
    // 0. The digit-or-letter kind shows 10 to 16 as A to G and 17 as Z. Unknown kinds fall back to
    // decimal.
    const Case cases[] = {
        {"digits 1..8", 1, 8, kFBitsHeadingDigitTenIsZero,
         "|{($iChI)}1||{($iChI)}2||{($iChI)}3||{($iChI)}4||{($iChI)}5||{($iChI)}6||{($iChI)}7||{($iChI)}8|"},
        {"ten shown as 0", 9, 10, kFBitsHeadingDigitTenIsZero, "|{($iChI)}9||{($iChI)}0|"},
        {"bit numbers B7 down to B0", 0, 7, kFBitsHeadingBitNumber,
         "|{($iChI)}B7||{($iChI)}B6||{($iChI)}B5||{($iChI)}B4||{($iChI)}B3||{($iChI)}B2||{($iChI)}B1||{($iChI)}B0|"},
        {"digit or letter, 17 is Z", 9, 17, kFBitsHeadingDigitOrLetter,
         "|{($iChI)}9||{($iChI)}A||{($iChI)}B||{($iChI)}C||{($iChI)}D||{($iChI)}E||{($iChI)}F||{($iChI)}G||{($iChI)}Z|"},
        {"sentences; numbers past 5 add nothing", 1, 6, kFBitsHeadingSentences,
         "|{($iChI)}RMC||{($iChI)}GGA||{($iChI)}GLL||{($iChI)}GSA||{($iChI)}VTG|"},
        {"hexadecimal", 9, 11, kFBitsHeadingHex, "|{($iChI)}9||{($iChI)}A||{($iChI)}B|"},
        {"letters from 1", 1, 2, kFBitsHeadingLetter, "|{($iChI)}A||{($iChI)}B|"},
        {"kind 0 and kinds above 6 in decimal", 11, 12, 9, "|{($iChI)}11||{($iChI)}12|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FBitsHeadingRow(c.first, c.last, c.kind), c.row);
    }
}

TEST(FBitsDefinitionTest, TickRowHasPillarsBetweenTicks)
{
    // Three ticks give five cells. Each tick cell carries CL_FBits with its index 1 to 3, and a
    // $iQp pillar cell stands between neighbours, with none after the last.
    EXPECT_EQ(FBitsTickRow(3), "|{($eWh)^(%CL_FBits[1])}9|{($iQp)}|{($eWh)^(%CL_FBits[2])}9|{($iQp)}"
                               "|{($eWh)^(%CL_FBits[3])}9|");
}

TEST(FBitsDefinitionTest, TheWholeTableIs32LinesWithItsRowsInPlace)
{
    // Rows 1 to 3 with ten-is-zero headings. Only chosen lines are pinned, by their index among
    // the 32.
    const std::vector<std::string> lines = FBitsDefinition(1, 3, kFBitsHeadingDigitTenIsZero);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "#GI_Sheet_FBitsR_Style");
    EXPECT_EQ(lines[4], "#GI_Sheet_FBitsR_Cells");
    EXPECT_EQ(lines[6], FBitsHeadingRow(1, 3, kFBitsHeadingDigitTenIsZero));
    EXPECT_EQ(lines[8], FBitsTickRow(3));
    EXPECT_EQ(lines[23], "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}");
    EXPECT_EQ(lines[30], "#End_Of_Ovl");
}

class FBitsSheetBuildTest : public SheetFixture {};

// The table builds without a fatal (a fault in any of its lines would end the program)
// and its tick cells stand where the answer expects them: index k in column 2k - 1.
TEST_F(FBitsSheetBuildTest, TheGeneratedTableBuildsTheTickRow)
{
    // Each heading kind from 0 to 6 is built with eight ticks. In row 3, tick k must sit in column
    // 2k - 1 (1, 3, ..., 15), and column 2, between ticks 1 and 2, holds a CL_Misc_QuarterPillar.
    for (int kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        cmcGTex generated;
        generated.SetTable(FBitsDefinition(1, 8, kind));
        cuiSheet sheet(context, generated, kFBitsSheetKey);
        sheet.Build();
        // Row 3 can only be read when there are at least four rows.
        ASSERT_GE(sheet.Grid().RowCount(), 4);
        for (int k = 1; k <= 8; ++k) {
            const cmcCellObj& tick = sheet.GetCell(2 * k - 1, 3);
            EXPECT_EQ(tick.Label, CL_FBits);
            EXPECT_EQ(tick.Index, k);
            // Tick cells must be selectable so the cursor can reach them and they can take
            // commands.
            EXPECT_TRUE(sheet.IsSelectable(2 * k - 1, 3));
        }
        EXPECT_EQ(sheet.GetCell(2, 3).Label, CL_Misc_QuarterPillar);
    }
}

} // namespace
