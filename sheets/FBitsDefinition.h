#pragma once
#include <string>
#include <vector>

// The sheet the flag-bit window shows when it is given no sheet key of its own: a heading
// row over a row of tick cells, one per bit number first..last, written as a definition
// into the window's own text table together with the cell models and pop-up menus it
// uses, so it needs nothing from the overlays.
inline constexpr const char* kFBitsSheetKey = "GI_Sheet_FBitsR";

// How the column headings name the bits (the window's heading kind).
enum FBitsHeadingKind : int {
    kFBitsHeadingDecimal = 0,
    kFBitsHeadingHex = 1,
    kFBitsHeadingDigitTenIsZero = 2,
    kFBitsHeadingDigitOrLetter = 3,
    kFBitsHeadingLetter = 4,
    kFBitsHeadingSentences = 5, // the position sentences; at most 3 of them at once
    kFBitsHeadingBitNumber = 6,
};

// The heading row: one piece per bit number, each between '|' so that an empty cell
// stands over every pillar cell of the tick row.
std::string FBitsHeadingRow(int first, int last, int headingKind);
// The tick row: an empty fixed cell, then `count` tick cells (indexes 1..count) with a
// quarter-pillar cell between each two.
std::string FBitsTickRow(int count);
// The whole generated table, 32 lines.
std::vector<std::string> FBitsDefinition(int first, int last, int headingKind);
