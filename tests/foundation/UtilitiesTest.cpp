/*
 * Tests foundation helpers: the code page setting and its lead-byte rule, byte-string utilities
 * that step over double-byte characters when the code page has lead bytes, the colour name table,
 * FontSpec's size conversion and description parser, rectangle placement, and multi-line measuring
 * through a TextMeasurer. The code page is one setting that every later call sees, so each case
 * sets it through CodePageScope, which puts the earlier value back when the case ends. Each test
 * walks a table of cases under SCOPED_TRACE so a failure names its case.
 */
#include "foundation/CodePage.h"
#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"
#include "foundation/MeasureMultiLineText.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowPlacement.h"
#include "platform/TextMeasurer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets a code page for the scope's life.
class CodePageScope {
public:
    // Reads the current page before setting the new one, so the destructor restores whatever was
    // active, even when scopes nest.
    explicit CodePageScope(int codePage) : previous_(CurrentCodePage()) { SetCodePage(codePage); }
    ~CodePageScope() { SetCodePage(previous_); }

private:
    int previous_;
};

// "ポ" in Shift-JIS (code page 932): its second byte is "|".
const std::string kPo = "\x83\x7C";

} // namespace

// Found by argument lookup, so failures show rectangles as numbers.
static void PrintTo(const Rect& r, std::ostream* out)
{
    *out << '{' << r.left << ',' << r.top << ',' << r.width << ',' << r.height << '}';
}

// ---- code page -------------------------------------------------------------

TEST(CodePage, LeadBytesFollowTheCodePage)
{
    struct Case {
        int codePage;
        uint8_t byte;
        bool lead;
    };
    // The edges of each range are checked: for 932, 0x80, 0xA0, 0xDF and 0xFD sit just outside the
    // bytes that count as leads, and 65001 and 1252 answer false even for 0x81.
    const Case cases[] = {
        {65001, 0x81, false}, {65001, 0xE3, false}, {1252, 0x81, false}, {932, 0x80, false},
        {932, 0x81, true},    {932, 0x9F, true},    {932, 0xA0, false},  {932, 0xDF, false},
        {932, 0xE0, true},    {932, 0xFC, true},    {932, 0xFD, false},  {936, 0x80, false},
        {936, 0x81, true},    {949, 0xFE, true},    {950, 0xFF, false},  {950, 0x41, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " byte " << int(c.byte));
        CodePageScope scope(c.codePage);
        EXPECT_EQ(IsDbcsLeadByte(c.byte), c.lead);
    }
}

TEST(CodePage, TheDefaultIsUtf8)
{
    EXPECT_EQ(CurrentCodePage(), kCodePageUtf8);
}

TEST(CodePage, EnvironmentSetsANumberAndIgnoresAnythingElse)
{
    // InitCodePageFromEnvironment changes the page directly; this scope puts it back when the test
    // ends.
    CodePageScope scope(kCodePageUtf8);
    // The variable's earlier value is kept and put back at the end, so the test leaves the
    // environment as it found it.
    const char* saved = std::getenv("R5520_CODEPAGE");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* value; // nullptr: not set
        int codePage;
    };
    // The rows run in order: after "932" sets 932, a value with trailing text, an empty value and
    // an unset variable each leave 932 in place, and only "65001" changes the page again.
    const Case cases[] = {{"932", 932}, {"936x", 932}, {"", 932}, {nullptr, 932}, {"65001", 65001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("R5520_CODEPAGE", c.value, 1);
        else
            unsetenv("R5520_CODEPAGE");
        InitCodePageFromEnvironment();
        EXPECT_EQ(CurrentCodePage(), c.codePage);
    }
    if (previous)
        setenv("R5520_CODEPAGE", previous->c_str(), 1);
    else
        unsetenv("R5520_CODEPAGE");
}

// ---- tokens and blanks -----------------------------------------------------

TEST(StringUtils, GetTokenSplitsAtSingleByteSeparators)
{
    struct Case {
        int codePage;
        std::string text;
        const char* separators;
        int n;
        std::optional<std::string> token;
    };
    // Field n counts from 0; a field past the last one, or a negative n, gives no value, while an
    // empty text still has one empty field 0.
    const Case cases[] = {
        {65001, "abc,,de", ",", 0, "abc"},
        {65001, "abc,,de", ",", 1, ""},
        {65001, "abc,,de", ",", 2, "de"},
        {65001, "abc,,de", ",", 3, std::nullopt},
        {65001, "abc,,de", ",", -1, std::nullopt},
        {65001, "", ",", 0, ""},
        {65001, "", ",", 1, std::nullopt},
        {65001, "a,", ",", 1, ""},
        {65001, "a b\tc", " \t", 2, "c"},
        {65001, "a b\tc", " \t", 1, "b"},
        // Under UTF-8 nothing is a lead byte, so the byte "|" always splits.
        {65001, "A" + kPo + "B|C", "|", 0, "A\x83"},
        {932, "A" + kPo + "B|C", "|", 0, "A" + kPo + "B"},
        {932, "A" + kPo + "B|C", "|", 1, "C"},
        {932, "A" + kPo + "B|C", "|", 2, std::nullopt},
        {932, kPo + "|", "|,", 1, ""},
        {932, "A\x83", "|", 0, "A\x83"}, // a lead byte at the very end stands alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " '" << c.text << "' field " << c.n);
        CodePageScope scope(c.codePage);
        // Under 932 the '|' that is kPo's second byte belongs to that character and does not
        // split, so field 0 runs on to the later '|'.
        EXPECT_EQ(GetTokenAny(c.text, c.separators, c.n), c.token);
        // GetToken takes one separator character, so it is compared only where GetTokenAny was
        // given exactly one, and both must agree.
        if (std::string_view(c.separators).size() == 1) {
            EXPECT_EQ(GetToken(c.text, c.separators[0], c.n), c.token);
        }
    }
}

TEST(StringUtils, BlanksAreSkippedTrimmedAndRemoved)
{
    struct Case {
        int codePage;
        std::string text;
        std::string skipped;
        std::string trimmed;
        std::string removed;
    };
    // SkipBlanks returns the text without leading blanks, TrimBlanks drops trailing ones in place
    // and RemoveBlanks drops them all; a text of blanks only becomes empty under each.
    const Case cases[] = {
        {65001, " \t a b \t", "a b \t", "a b", "ab"},
        {65001, "   ", "", "", ""},
        {65001, "", "", "", ""},
        {65001, "x", "x", "x", "x"},
        {65001, "x\x81 ", "x\x81 ", "x\x81", "x\x81"},
        // Under 932 a blank after a lead byte is that character's second byte.
        {932, " x\x81 ", "x\x81 ", "x\x81 ", "x\x81"},
        {932, kPo + "  ", kPo + "  ", kPo, kPo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " '" << c.text << "'");
        CodePageScope scope(c.codePage);
        EXPECT_EQ(SkipBlanks(c.text), c.skipped);
        std::string trimmed = c.text;
        TrimBlanks(trimmed);
        EXPECT_EQ(trimmed, c.trimmed);
        std::string removed = c.text;
        RemoveBlanks(removed);
        EXPECT_EQ(removed, c.removed);
    }
}

TEST(StringUtils, EscapeAmpersandDoublesSingleByteAmpersands)
{
    struct Case {
        int codePage;
        std::string text;
        std::string escaped;
    };
    // Under 932 the ampersand right after the lead byte 0x81 is that character's second byte and
    // stays single; only the ampersands after it are doubled, so "\x81&&" gains one.
    const Case cases[] = {
        {65001, "Save & Exit", "Save && Exit"},
        {65001, "&&", "&&&&"},
        {65001, "", ""},
        {65001, "\x81&", "\x81&&"},
        {932, "\x81&", "\x81&"},
        {932, "\x81&&", "\x81&&&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " '" << c.text << "'");
        CodePageScope scope(c.codePage);
        EXPECT_EQ(EscapeAmpersand(c.text), c.escaped);
    }
}

TEST(StringUtils, CharacterClasses)
{
    struct Case {
        int c;
        bool printable;
        bool upperAlnum;
        bool sixBit;
    };
    // Each boundary is tried from both sides: 0x1F and 0x7F are not printable, '_' is six-bit and
    // '`' is not, and -1 and 0xC0 fall in no class.
    const Case cases[] = {
        {0x1F, false, false, false}, {' ', true, false, true},   {'0', true, true, true},
        {'9', true, true, true},     {'?', true, true, true},    {'@', true, true, true},
        {'A', true, true, true},     {'Z', true, true, true},    {'_', true, false, true},
        {'`', true, false, false},   {'a', true, false, false},  {'~', true, false, false},
        {0x7F, false, false, false}, {0xC0, false, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(IsPrintableChar(c.c), c.printable);
        EXPECT_EQ(IsUpperAlnumChar(c.c), c.upperAlnum);
        EXPECT_EQ(IsSixBitChar(c.c), c.sixBit);
    }
    EXPECT_TRUE(InRange(5, 5, 9));
    EXPECT_TRUE(InRange(9, 5, 9));
    EXPECT_FALSE(InRange(4, 5, 9));
    EXPECT_FALSE(InRange(10, 5, 9));
}

// ---- colours and fonts -----------------------------------------------------

TEST(ColorNames, LookupAnswersZeroAndTheValueOrOne)
{
    struct Case {
        const char* name;
        int result;
        uint32_t colour;
    };
    // A sentinel that shows whether a failed lookup left the colour alone.
    constexpr uint32_t kUntouched = 0x12345678;
    // Names must match exactly, case and trailing blanks included. A match gives 0 and stores the
    // value; an unknown name gives 1 and leaves the colour untouched. Both spellings of the
    // highlight-text name give the same value.
    const Case cases[] = {
        {"clRed", 0, 0x0000FF},
        {"clNavy", 0, 0x800000},
        {"clBlack", 0, 0x000000},
        {"clWindowText", 0, 0xFF000008},
        {"clBtnHighlight", 0, 0xFF000014},
        {"clHightlightText", 0, 0xFF00000E},
        {"clHighlightText", 0, 0xFF00000E},
        {"clred", 1, kUntouched},
        {"clRed ", 1, kUntouched},
        {"clScrollBar", 1, kUntouched},
        {"", 1, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t colour = kUntouched;
        EXPECT_EQ(LookupColorName(c.name, colour), c.result);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(FontSpec, SizeAndHeightConvertThroughThePixelsPerInch)
{
    struct Case {
        int height;
        int pixelsPerInch;
        int size;
    };
    // The cases fit points = -height × 72 / pixelsPerInch, rounded to the nearest: -11 at 96 is
    // 8.25 and gives 8, -11 at 120 is 6.6 and gives 7, and -2 at 96 is 1.5 and gives 2.
    const Case cases[] = {
        {-11, 96, 8}, {-16, 96, 12}, {-2, 96, 2}, {2, 96, -2}, {-11, 120, 7}, {0, 96, 0},
        // Heights set by hand, beyond what a description can give, convert without overflow.
        {std::numeric_limits<int>::min(), 1, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), 1, -std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.pixelsPerInch);
        EXPECT_EQ((FontSpec{.height = c.height, .pixelsPerInch = c.pixelsPerInch}.Size()), c.size);
    }
    FontSpec font{.pixelsPerInch = 120};
    // SetSize goes the other way: 8 points at 120 is 8 × 120 / 72 = 13.3, stored as -13; at 96 it
    // is 10.67, stored as -11.
    font.SetSize(8);
    EXPECT_EQ(font.height, -13);
    font.pixelsPerInch = 96;
    font.SetSize(8);
    EXPECT_EQ(font.height, -11);
    // The largest sizes give the largest height, never a wrapped or negated one.
    for (int points : {1610612736, std::numeric_limits<int>::max()}) {
        font.SetSize(points);
        EXPECT_EQ(font.height, -FontSpec::kMaxHeight) << points;
        font.SetSize(-points);
        EXPECT_EQ(font.height, FontSpec::kMaxHeight) << -points;
    }
}

TEST(FontSpec, ParseAppliesTheFieldsInOrder)
{
    struct Case {
        const char* description;
        FontSpec before;
        FontSpec after;
    };
    // A description has up to seven comma-separated fields in this order: charset, face, colour,
    // height, size, style and pitch. An empty or unreadable field leaves its member as it was, and
    // blanks around a value are ignored.
    const Case cases[] = {
        {"SHIFTJIS_CHARSET,Face", {}, {.charset = 128, .face = "Face"}},
        {",Face", {.charset = 0}, {.charset = 0, .face = "Face"}},
        {",  Arial Narrow", {}, {.face = "Arial Narrow"}},
        {",,,%50", {.height = -11}, {.height = -5}},
        {",,,%1", {.height = 12}, {.height = 1}},
        {",,, -13", {}, {.height = -13}},
        {",,,abc", {.height = -20}, {.height = -20}},
        {",,,,12", {}, {.height = -16}},
        {",,,,%200", {.height = -11}, {.height = -21}},
        {",,,,,fsBold+fsItalic", {.style = fsUnderline}, {.style = fsBold | fsItalic}},
        {",,,,, fsStrikeOut + nonsense ", {.style = fsBold}, {.style = fsStrikeOut}},
        {",,,,,fsHeavy", {.style = fsUnderline}, {.style = fsUnderline}},
        {",,,,,fsBoldItalic", {.style = fsUnderline}, {.style = fsUnderline}},
        {",,,,,, fpFixed ", {}, {.pitch = fpFixed}},
        {"ANSI_CHARSETX", {.charset = 128}, {.charset = 128}},
        {" GREEK_CHARSET ", {}, {.charset = 161}},
        {",,clNoSuchColour", {.colour = 0x00FF00}, {.colour = 0x00FF00}},
        {",,clWhite,,,fsBold,", {.style = fsItalic}, {.colour = 0xFFFFFF, .style = fsBold}},
        {"DEFAULT_CHARSET,,clWindowText,-17,,,",
         {.charset = 128, .face = "Keep", .colour = 0x0000FF},
         {.charset = 1, .face = "Keep", .colour = clWindowText, .height = -17}},
        {"", {.face = "Keep"}, {.face = "Keep"}},
        {",,,,,,,fsBold", {}, {}}, // an eighth field is not read
        // Huge numbers end at the largest height, with their sign.
        {",,,%1000000000000000000", {.height = -11}, {.height = -FontSpec::kMaxHeight}},
        {",,,%1000000000000000000", {.height = 12}, {.height = FontSpec::kMaxHeight}},
        {",,,-99999999999", {}, {.height = -FontSpec::kMaxHeight}},
        {",,,99999999999", {}, {.height = FontSpec::kMaxHeight}},
        {",,,,1610612736", {}, {.height = -FontSpec::kMaxHeight}},
        {",,,,-1610612736", {}, {.height = FontSpec::kMaxHeight}},
        {",,,,%1000000000000000000", {.height = -11}, {.height = -FontSpec::kMaxHeight}},
        {",,,,99999999999999999999999", {.height = -11}, {.height = -FontSpec::kMaxHeight}}, // beyond 64 bits
    };
    // A percentage in the height field scales the current height, so 50% of -11 gives -5. In the
    // size field it scales the current size: -11 is 8 points, 200% makes 16, stored as -21. A
    // plain size of 12 gives -16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        FontSpec font = c.before;
        // Style names joined by '+' replace the whole style when at least one name is known; a
        // field of unknown names only, such as fsHeavy, leaves the style as it was.
        ParseFontSpec(c.description, font);
        EXPECT_EQ(font.charset, c.after.charset);
        EXPECT_EQ(font.face, c.after.face);
        EXPECT_EQ(font.colour, c.after.colour);
        EXPECT_EQ(font.height, c.after.height);
        EXPECT_EQ(font.style, c.after.style);
        EXPECT_EQ(font.pitch, c.after.pitch);
    }
}

TEST(FontSpec, CopyFontDoesNothingWithANullSide)
{
    const FontSpec source{.face = "Source", .height = -20};
    FontSpec destination{.face = "Destination"};
    // The destination comes first; with either pointer null nothing changes, and with both the
    // destination becomes equal to the source.
    CopyFont(&destination, nullptr);
    EXPECT_EQ(destination.face, "Destination");
    CopyFont(nullptr, &source);
    CopyFont(&destination, &source);
    EXPECT_EQ(destination, source);
}

// ---- window placement and measuring ------------------------------------------

TEST(WindowPlacement, KeepRectInWorkAreaMovesWithoutResizing)
{
    struct Case {
        const char* name;
        Rect form;
        Rect area;
        Rect expected;
    };
    const Rect area{0, 0, 1000, 800};
    // An edge that overflows is pulled back inside without resizing: 900 + 200 ends at 1100, past
    // 1000, so left becomes 800. A form larger than the area is put at the area's top-left corner,
    // and areas at negative coordinates work the same way (-100 + 300 passes 0, so left becomes
    // -300).
    const Case cases[] = {
        {"inside stays", {100, 100, 200, 150}, area, {100, 100, 200, 150}},
        {"overflow right and below", {900, 700, 200, 150}, area, {800, 650, 200, 150}},
        {"overflow left and above", {-50, -20, 200, 150}, area, {0, 0, 200, 150}},
        {"larger than the area", {100, 100, 1200, 900}, area, {0, 0, 1200, 900}},
        {"larger, off to the left", {-900, -900, 1200, 900}, area, {0, 0, 1200, 900}},
        {"area left of the primary", {-100, 10, 300, 200}, {-1280, 0, 1280, 1024}, {-300, 10, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepRectInWorkArea(c.form, c.area), c.expected);
    }
}

TEST(WindowPlacement, CenterRectOnRectRoundsTowardZero)
{
    // Odd differences of either sign: +201/2 = 100 and -201/2 = -100.
    EXPECT_EQ(CenterRectOnRect({0, 0, 100, 50}, {100, 100, 301, 201}), (Rect{200, 175, 100, 50}));
    // Left is 100 + (100 - 301) / 2 = 0 and top is 100 + (100 - 201) / 2 = 50, so a larger rect
    // spills out on both sides.
    EXPECT_EQ(CenterRectOnRect({0, 0, 301, 201}, {100, 100, 100, 100}), (Rect{0, 50, 301, 201}));
}

namespace {

// Every byte 7 pixels wide; every line as high as the font's character height.
class FixedMeasurer final : public platform::TextMeasurer {
public:
    int TextWidth(const FontSpec&, std::string_view text) override { return static_cast<int>(text.size()) * 7; }
    int TextHeight(const FontSpec& font, std::string_view text) override
    {
        // Records each line it is asked to measure, so the test can see how the text was split at
        // newlines.
        lines.emplace_back(text);
        return -font.height;
    }
    std::vector<std::string> lines;
};

} // namespace

TEST(MeasureMultiLineText, WidestLineAndSumOfHeights)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // A trailing newline adds one more, empty line, and an empty text is still one line; at 11 per
    // line "ab\n" is 22 high and 14 wide.
    const Case cases[] = {
        {"ab\nabcd\nc", 28, {"ab", "abcd", "c"}},
        {"single", 42, {"single"}},
        {"", 0, {""}},
        {"ab\n", 14, {"ab", ""}},
    };
    const FontSpec font{.height = -11};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FixedMeasurer measurer;
        // Both start at -1 so a call that never sets them fails every case.
        int width = -1;
        int height = -1;
        MeasureMultiLineText(measurer, font, c.text, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, 11 * static_cast<int>(c.lines.size()));
        EXPECT_EQ(measurer.lines, c.lines);
    }
}
