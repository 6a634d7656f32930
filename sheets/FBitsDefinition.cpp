/*
 * Builds, as text lines, the default flag-bit sheet: a style section, a cell section with one
 * heading row over one tick row, then the cell models and the two pop-up menu bodies those cells
 * name. Heading turns one bit number into a heading piece by the chosen heading kind,
 * FBitsHeadingRow joins the pieces for first..last, and FBitsTickRow writes one tick cell per bit.
 */
#include "sheets/FBitsDefinition.h"

#include <array>

namespace {

constexpr int kLastLetterDigit = 17; // with the digit-or-letter headings, 17 is 'Z'
constexpr std::array<const char*, 5> kSentences{"RMC", "GGA", "GLL", "GSA", "VTG"};

std::string Piece(const std::string& heading) { return "|{($iChI)}" + heading + "|"; }

// Writes n in upper-case hexadecimal by recursion on n / 16: 26 gives HexText(1) + 'A', that is
// "1A". Heading only calls it with n of 0 or more.
std::string HexText(int n)
{
    constexpr const char* kDigits = "0123456789ABCDEF";
    if (n < 16)
        return std::string(1, kDigits[n & 15]);
    return HexText(n / 16) + kDigits[n % 16];
}

// The heading of bit n; nothing for a number the kind does not name.
std::string Heading(int n, int last, int headingKind)
{
    switch (headingKind) {
    case kFBitsHeadingHex: return Piece(n >= 0 ? HexText(n) : std::to_string(n));
    case kFBitsHeadingDigitTenIsZero: return Piece(n == 10 ? "0" : std::to_string(n));
    case kFBitsHeadingDigitOrLetter:
        if (n < 10)
            return Piece(std::to_string(n));
        // From 10 on, a letter by ASCII offset, so 10 to 16 give A to G; 17 is written as Z
        // instead.
        return Piece(n == kLastLetterDigit ? "Z" : std::string(1, static_cast<char>(n + 55)));
    case kFBitsHeadingLetter: return Piece(std::string(1, static_cast<char>(n + 64)));
    case kFBitsHeadingSentences:
        // Numbers 1 to 5 name the five sentences in order; any other number gives an empty string,
        // so that bit adds no heading piece.
        return n >= 1 && n <= static_cast<int>(kSentences.size()) ? Piece(kSentences[static_cast<size_t>(n - 1)]) : "";
    // Counts down from the last bit: with first 1 and last 25, bit 1 is headed B24 and bit 25 B0.
    case kFBitsHeadingBitNumber: return Piece("B" + std::to_string(last - n));
    default: return Piece(std::to_string(n));
    }
}

} // namespace

std::string FBitsHeadingRow(int first, int last, int headingKind)
{
    std::string row;
    for (int n = first; n <= last; ++n)
        row += Heading(n, last, headingKind);
    return row;
}

std::string FBitsTickRow(int count)
{
    std::string row;
    for (int k = 1; k <= count; ++k) {
        row += "|{($eWh)^(%CL_FBits[" + std::to_string(k) + "])}9|";
        if (k < count)
            row += "{($iQp)}";
    }
    return row;
}

std::vector<std::string> FBitsDefinition(int first, int last, int headingKind)
{
    const std::string key = kFBitsSheetKey;
    return {
        "#" + key + "_Style",
        "(FixedCols=1)(FixedRows=1)",
        "#" + key + "_BasicCell",
        "{($Basic)(PopupMenu=GI_PMenu_NoItem)}",
        "#" + key + "_Cells",
        "",
        FBitsHeadingRow(first, last, headingKind),
        "",
        FBitsTickRow(last - first + 1),
        "",
        "",
        "#",
        "#CellModel_iChI",
        "^-WH(Color=clGray)(Font=,,clWhite,,,fsBold,)",
        "#CellModel_eWh",
        "S<_WHB",
        "#CellModel_iQp",
        "(%CT_Null.CL_Misc_QuarterPillar)",
        "#CellModel_Basic",
        "<-(Color=clWindow)(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)(PopupMenu=GI_PMenu_Edit)",
        "#GI_PMenu_NoItem_BasicCell",
        "{($Basic)}",
        "#GI_PMenu_NoItem_Body",
        "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}",
        "#",
        "#GI_PMenu_Edit_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#GI_PMenu_Edit_Body",
        "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
        "#",
        "#End_Of_Ovl",
        "",
    };
}
