/*
 * Checks how cmcCellObj parses cell markup: splitting at an unescaped '|', escapes, brace groups
 * of format characters, and parenthesised commands for flags, colours, fonts, pop-up menus, image
 * indices, addresses, channel variables and nested cell models. The fixture installs a text table
 * of model sections from ModelLines and a FatalCatcher, so EXPECT_FATAL can check the messages of
 * fatal markup faults, while ParseStrict is checked to collect problems and still return the rest
 * after the split. Further tests time the limits on model uses, switch to code page 932 for
 * double-byte characters, and check inheritance from a parent, resetting, deep copies and flags by
 * number.
 */
#include "foundation/CellIds.h"
#include "cells/CellMarkupParser.h"
#include "cells/cmcCellObj.h"
#include "foundation/CodePage.h"
#include "tests/cells/InstalledTextTable.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Model sections are a "#CellModel_<name>" line followed by the model's markup; Self and Ping/Pong
// use themselves directly or through each other, and Outer reaches its content only through Inner.
std::vector<std::string> ModelLines()
{
    std::vector<std::string> lines = {
        "#CellModel_Basic",
        "<-(Color=clWindow)(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)(PopupMenu=GI_PMenu_Edit)",
        "#CellModel_Outer",
        "S($Inner)",
        "#CellModel_Inner",
        "W(Color=clRed)(%CT_Mch.CL_Mch_No)",
        "#CellModel_Self",
        "($Self)",
        "#CellModel_Ping",
        "X($Pong)",
        "#CellModel_Pong",
        "($Ping)",
    };
    // D1 .. D16 nest sixteen models deep, the most allowed; D0 adds a seventeenth.
    for (int i = 0; i < 16; ++i)
        lines.insert(lines.end(), {"#CellModel_D" + std::to_string(i), "($D" + std::to_string(i + 1) + ")"});
    // D16, the last of the chain, sets flag T; the table ends with "#End_Of_Ovl".
    lines.insert(lines.end(), {"#CellModel_D16", "T", "#End_Of_Ovl"});
    return lines;
}

// Ten distinct values, so each case can tell which @chN was read: @ch0 reads 100, @ch9 reads 109.
constexpr ChannelVariables kInitialVariables = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

// What a parse should leave in the cell; a case changes only what it is about.
struct Expected {
    // Defaults are what a parse of empty markup leaves: no category or label, index 0, colour
    // clWindow, image index -1 and no font of its own.
    int32_t category = kCategoryNone;
    int32_t label = kLabelNone;
    int32_t index = 0;
    std::string param;
    std::string text;
    uint8_t first = 0;
    uint8_t second = 0;
    uint8_t third = 0;
    uint32_t colour = clWindow;
    std::string popup;
    int32_t imageIndex = -1;
    std::optional<FontSpec> font;
    std::string rest;
    ChannelVariables chVars = kInitialVariables;
};

// A markup string and a function that changes only the Expected fields the case is about.
struct MarkupCase {
    const char* markup;
    std::function<void(Expected&)> expect;
};

// A font with only colour, height and style set, as the font commands under test produce them.
FontSpec Font(uint32_t colour, int height, int style = 0)
{
    FontSpec font;
    font.colour = colour;
    font.height = height;
    font.style = style;
    return font;
}

// FlagN below 4 is bit 7-N of SecondFlags and FlagN from 4 is bit N-4 of ThirdFlags: Flag0 and
// Flag3 give 0x80|0x10 = 0x90, Flag4 and Flag8 give 0x01|0x10 = 0x11. In a group the last
// placement and vertical characters win. A substituted variable is cut to six characters: 1234567
// shows "123456", -12345678 shows "-12345".
const MarkupCase kMarkupCases[] = {
    // Splitting and the display text.
    {"", [](Expected&) {}},
    {"plain", [](Expected& e) { e.text = "plain"; }},
    {" \t padded text \t ", [](Expected& e) { e.text = "padded text"; }},
    {R"(A\|B|C)", [](Expected& e) { e.text = "A|B"; e.rest = "C"; }},
    {"A|", [](Expected& e) { e.text = "A"; }},
    {"{S}A|{T}B|C", [](Expected& e) { e.text = "A"; e.second = kCellFlagS; e.rest = "{T}B|C"; }},
    {R"(A\\|B)", [](Expected& e) { e.text = "A\\"; e.rest = "B"; }},
    {R"(Line1\nLine2\NLine3)", [](Expected& e) { e.text = "Line1\nLine2\nLine3"; }},
    {R"(a\_b\)\(@ch0)\x)", [](Expected& e) { e.text = "a b)100x"; }},
    {R"(end\)", [](Expected& e) { e.text = "end"; }},
    {R"(a\{X}b)", [](Expected& e) { e.text = "ab"; e.second = 1; }}, // braces cannot be escaped
    {"a{X}b{S}c", [](Expected& e) { e.text = "abc"; e.second = 1 | kCellFlagS; }},
    {"ab{X", [](Expected& e) { e.text = "ab"; e.second = 1; }}, // the rest of the cell is format
    {"a}b", [](Expected& e) { e.text = "ab"; }},
    // Format characters.
    {"{<}", [](Expected&) {}},
    {"{^}", [](Expected& e) { e.first = 1; }},
    {"{>}", [](Expected& e) { e.first = 2; }},
    {"{~}", [](Expected&) {}},
    {"{-}", [](Expected& e) { e.first = 1 << 2; }},
    {"{_}", [](Expected& e) { e.first = 2 << 2; }},
    {"{>_<~^}", [](Expected& e) { e.first = 1; }},
    {"{WH+B}", [](Expected& e) { e.first = kCellFlagW | kCellFlagH | kCellFlagPlus | kCellFlagB; }},
    {"{ST}", [](Expected& e) { e.second = kCellFlagS | kCellFlagT; }},
    {"{X}", [](Expected& e) { e.second = 1; }},
    {"{Q}", [](Expected& e) { e.second = 2; }},
    {"{XQ}", [](Expected& e) { e.second = 2; }},
    {"{S}{X}{!S}", [](Expected& e) { e.second = 1; }},
    {"{Q!X}", [](Expected&) {}},
    {"{!(Color=clRed)S}", [](Expected& e) { e.second = kCellFlagS; e.colour = 0x0000FF; }},
    {"{S!SW}", [](Expected& e) { e.first = kCellFlagW; }}, // "!" negates exactly the next byte
    {"{WHB+!W!H!B!+}", [](Expected&) {}},
    {"{ST!S!T}", [](Expected&) {}},
    {R"({S!\xS})", [](Expected&) {}}, // an escaped byte does not use up the "!"
    {"{S!ZS}", [](Expected& e) { e.second = kCellFlagS; }}, // an unknown one does
    {"{!^}", [](Expected& e) { e.first = 1; }},              // placement ignores "!"
    {"{Z?}", [](Expected&) {}},
    // Flag commands.
    {"{(Flag5=1)}", [](Expected& e) { e.third = 0x02; }},
    {"{(Flag0=1)(Flag3=1)}", [](Expected& e) { e.second = 0x90; }},
    {"{(Flag4=1)(Flag8=1)}", [](Expected& e) { e.third = 0x11; }},
    {"{(Flag6=1)(Flag6=0)}", [](Expected&) {}},
    {"{(Flag9=1)(Flag2=x)(Flag1)(Flag-=1)}", [](Expected&) {}},
    // Colours, pop-up menu, image index, fonts.
    {"{(Color=clRed)}", [](Expected& e) { e.colour = 0x0000FF; }},
    {"{(Color=clBtnFace)}", [](Expected& e) { e.colour = clBtnFace; }},
    {"{(Color=clRedd)(Color)}", [](Expected&) {}},
    {"{(Color=clRed}", [](Expected&) {}}, // a command that never closes is dropped
    {"{(PopupMenu=GI_PMenu_Edit)}", [](Expected& e) { e.popup = "GI_PMenu_Edit"; }},
    {"{(ImageIndex=7)}", [](Expected& e) { e.imageIndex = 7; }},
    {"{(ImageIndex)}", [](Expected&) {}},
    {"{(Font=,,clRed,-20,,fsBold,)}", [](Expected& e) { e.font = Font(0x0000FF, -20, fsBold); }},
    {"{(Font=,,,-20,,,)(Font=,,clRed,,,,)}", [](Expected& e) { e.font = Font(0x0000FF, -20); }},
    {"{(Bogus)(%)}", [](Expected&) {}},
    // Addresses.
    {"{(%CT_ChannelList.CL_ChL_Name[12]:x)}Name",
     [](Expected& e) {
         // Category, label, an index in brackets, and the text after ':' as the parameter; the
         // display text follows the group.
         e.category = CT_ChannelList;
         e.label = CL_ChL_Name;
         e.index = 12;
         e.param = "x";
         e.text = "Name";
     }},
    {R"({(%CT_Mch.CL_Null[@ch0]:a\\b)})",
     [](Expected& e) {
         e.category = CT_Mch;
         e.label = CL_Null;
         // The index [@ch0] is resolved from the channel variables at parse time, giving 100; the
         // escaped backslash stays one backslash in the parameter.
         e.index = 100;
         e.param = "a\\b";
     }},
    {"{(%CT_PopupMenu.)}", [](Expected& e) { e.category = CT_PopupMenu; }},
    {"{(%CL_PMenu_Edit)}", [](Expected& e) { e.label = CL_PMenu_Edit; }},
    {R"({(%CL_ChL_Name:a\.b\)c)})", [](Expected& e) { e.label = CL_ChL_Name; e.param = "a.b)c"; }},
    {"{(%CT_Mch.CL_Mch_No[7)}", [](Expected& e) { e.category = CT_Mch; e.label = CL_Mch_No; e.index = 7; }},
    {"{(%CL_Mch_No:p[1])}", [](Expected& e) { e.label = CL_Mch_No; e.param = "p[1]"; }},
    {"{(%CL_Mch_No[-3]:)}", [](Expected& e) { e.label = CL_Mch_No; e.index = -3; }},
    // Channel variables.
    {R"({(@ch3=7)}No. \(@ch3+1))", [](Expected& e) { e.text = "No. 8"; e.chVars[3] = 7; }},
    {R"({(@ch2++)}\(@ch2))", [](Expected& e) { e.text = "103"; e.chVars[2] = 103; }},
    {R"({(@ch1 = 5)}\(@ch1 + 2 ))", [](Expected& e) { e.text = "7"; e.chVars[1] = 5; }},
    {R"({(@ch1=1234567)}\(@ch1))", [](Expected& e) { e.text = "123456"; e.chVars[1] = 1234567; }},
    {R"({(@ch0=-12345678)}\(@ch0))", [](Expected& e) { e.text = "-12345"; e.chVars[0] = -12345678; }},
    {R"(\(@ch4-1))", [](Expected& e) { e.text = "104"; }}, // only "+k" adds
    {"{(@ch5)(@ch5+)}", [](Expected&) {}},
    {"{(@ch9++)(%CL_Mch_No[@ch9])}", [](Expected& e) { e.label = CL_Mch_No; e.index = 110; e.chVars[9] = 110; }},
    // Cell models.
    {"{($Basic)}",
     [](Expected& e) {
         // Basic's "<-" sets vertical bits 1<<2; its font command fills colour clWindowText and
         // height -17 only, and its colour command sets clWindow.
         e.first = 1 << 2;
         e.popup = "GI_PMenu_Edit";
         e.font = Font(clWindowText, -17);
     }},
    {"{($Outer)}",
     [](Expected& e) {
         // S comes from Outer itself; W, the red colour and the address come from Inner, which
         // Outer uses.
         e.first = kCellFlagW;
         e.second = kCellFlagS;
         e.colour = 0x0000FF;
         e.category = CT_Mch;
         e.label = CL_Mch_No;
     }},
    {"{($D1)}", [](Expected& e) { e.second = kCellFlagT; }},
};

class CellObjTest : public ::testing::Test {
protected:
    void ExpectCell(const cmcCellObj& cell, const Expected& e)
    {
        // Compares every parsed field with the expectation.
        EXPECT_EQ(cell.Category, e.category);
        EXPECT_EQ(cell.Label, e.label);
        EXPECT_EQ(cell.Index, e.index);
        EXPECT_EQ(cell.Param, e.param);
        EXPECT_EQ(cell.Text(), e.text);
        EXPECT_EQ(cell.FirstFlags, e.first);
        EXPECT_EQ(cell.SecondFlags, e.second);
        EXPECT_EQ(cell.ThirdFlags, e.third);
        EXPECT_EQ(cell.Color, e.colour);
        EXPECT_EQ(cell.PopupMenu, e.popup);
        EXPECT_EQ(cell.ImageIndex, e.imageIndex);
        EXPECT_EQ(cell.Font, e.font);
    }

    // Installed for each test; a test that builds its own InstalledTextTable supplies the models
    // it parses.
    InstalledTextTable texts{ModelLines()};
    ChannelVariables chVars = kInitialVariables;
    testing_support::FatalCatcher fatal;
};

// Switches the double-byte rules to code page 932 for the scope's life.
class CodePage932 {
public:
    // Keeps the current code page so the destructor restores it; later tests rely on UTF-8 being
    // back.
    CodePage932() : previous_(CurrentCodePage()) { SetCodePage(932); }
    ~CodePage932() { SetCodePage(previous_); }

private:
    int previous_;
};

} // namespace

TEST_F(CellObjTest, MarkupTable)
{
    for (const auto& c : kMarkupCases) {
        SCOPED_TRACE(c.markup);
        Expected expected;
        // A fresh Expected and freshly reset variables per case, so no case sees another's
        // changes.
        c.expect(expected);
        chVars = kInitialVariables;
        cmcCellObj cell;
        // The return value is the markup left after the first unescaped '|'.
        const std::string_view rest = cell.Parse(c.markup, &chVars);
        EXPECT_EQ(rest, expected.rest);
        ExpectCell(cell, expected);
        EXPECT_EQ(chVars, expected.chVars);
    }
}

TEST_F(CellObjTest, FaultsInTheMarkupAreFatal)
{
    // A variable needs a lowercase "@ch" and one digit 0..9 and fails whenever the cell is parsed
    // without variables; "\(" must hold a variable. D0 fails on the seventeenth level and the
    // message names D16.
    const struct {
        const char* markup;
        bool withVariables;
        const char* text;
    } cases[] = {
        {"{(@ch)}", true, "Ch No. Error"},
        {"{(@ch12=1)}", true, "Ch No. Error"},
        {"{(@CH1=1)}", true, "Ch No. Error"},
        {"{(@ch1=1)}", false, "Ch No. Error"},
        {R"(\(@ch1))", false, "Ch No. Error"},
        {"{(%CL_Mch_No[@ch1])}", false, "Ch No. Error"},
        {R"(\(5))", true, "Ch No. Error"},
        {R"(No. \())", true, "Illegal Ch No."},
        {"{(%CT_Nope.CL_Null)}", true, "Cannot use the specified category.\n'CT_Nope'"},
        {"{(%CT_Mch.CT_Mch)}", true, "Cannot use the specified cell.\n'CT_Mch'"},
        {"{(%CL_Nope)}", true, "Cannot use the specified cell.\n'CL_Nope'"},
        // Without a category part, a dot in the parameter must be escaped.
        {"{(%CL_ChL_Name:a.b)}", true, "Cannot use the specified category.\n'CL_ChL_Name:a'"},
        {"{($Missing)}", true, "'CellModel_Missing' was not found"},
        {"{($Self)}", true, "CellModel recursion.\n'CellModel_Self'"},
        {"{($Ping)}", true, "CellModel recursion."},
        {"{($D0)}", true, "CellModel recursion.\n'CellModel_D16'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        cmcCellObj cell;
        EXPECT_FATAL(cell.Parse(c.markup, c.withVariables ? &chVars : nullptr), c.text);
    }
}

TEST_F(CellObjTest, StrictParseReportsWhatTheProgramIgnores)
{
    // Each markup is followed by "|next", so a return of "next" shows the strict parse still
    // reaches the split after a problem; exactly one problem must be recorded, matched by
    // substring. The first row uses each feature correctly and must record none.
    const struct {
        const char* markup;
        const char* problem; // nullptr: none
    } cases[] = {
        {"{S(Color=clRed)(%CT_Mch.CL_Mch_No[@ch1]:p)($Basic)(Flag8=1)(ImageIndex=3)}Text \\(@ch1+1)", nullptr},
        {"{Z}", "unknown format character 'Z'"},
        {"{(Bogus)}", "unknown command '(Bogus)'"},
        {"{(Color=clRedd)}", "unknown colour 'clRedd'"},
        {"{(Color)}", "'(Color)' has no '='"},
        {"{(Flag9=1)}", "bad flag command '(Flag9=1)'"},
        {"{(Flag2=x)}", "bad flag command"},
        {"{(Color=clRed}", "unclosed '('"},
        {"{X", "unclosed '{'"},
        {"X}", "unbalanced '}'"},
        {"{X{S}", "unbalanced '{'"},
        {R"(\(@ch1-1))", "may only add '+k'"},
        {R"(\(@ch1)", "unclosed '\\('"},
        {"{(ImageIndex=x)}", "is not a number (image index)"},
        {"{(@ch1=x)}", "is not a number (channel variable)"},
        {"{(@ch1)}", "neither counts nor sets"},
        {"{(%CL_Mch_No[3)}", "missing ']'"},
        {"{(%CL_Mch_No[3]x)}", "unexpected 'x' after the index"},
        {"{(%CL_Nope)}", "Cannot use the specified cell.\n'CL_Nope'"},
        {"{($Missing)}", "CellModel_Missing"},
        {"{($Self)}", "CellModel recursion."},
        {"{(@ch12=1)}", "Ch No. Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        CellMarkupProblems problems;
        cmcCellObj cell;
        EXPECT_EQ(cell.ParseStrict(std::string(c.markup) + "|next", &chVars, nullptr, problems), "next");
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
    // The strict parse gave the fatal errors back: they end the parse again.
    cmcCellObj cell;
    // After the strict parses a plain Parse must still end in a fatal error.
    EXPECT_FATAL(cell.Parse("{(%CL_Nope)}"), "CL_Nope");
}

// Models that each use the next one several times: `fanOut` uses per level, `depth`
// levels below Tree0; the last level counts its uses in @ch1.
std::vector<std::string> ModelTree(int fanOut, int depth)
{
    // Tree0 .. Tree(depth-1) each use the next level `fanOut` times; the last level sets W and
    // counts with @ch1++, so a cell reaches fanOut^depth last-level uses, for example 2^7 = 128
    // for ModelTree(2, 7).
    std::vector<std::string> lines;
    for (int level = 0; level < depth; ++level) {
        std::string uses;
        for (int i = 0; i < fanOut; ++i)
            uses += "($Tree" + std::to_string(level + 1) + ")";
        lines.insert(lines.end(), {"#CellModel_Tree" + std::to_string(level), uses});
    }
    // The final level, then the end marker that closes the table.
    lines.insert(lines.end(), {"#CellModel_Tree" + std::to_string(depth), "W(@ch1++)", "#End_Of_Ovl"});
    return lines;
}

// The CPU time this thread spent, so that other programs' load on the machine (a
// parallel test run) cannot make a sound parser look slow.
std::chrono::duration<double> ThreadCpuTime()
{
    timespec now{};
    // POSIX per-thread CPU clock, turned into a duration from its seconds and nanoseconds.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Parses `count` cells of the markup; answers the CPU time they took.
template <typename Parse>
std::chrono::duration<double> TimeCells(int count, Parse parse)
{
    // The CPU time spent on all `count` parses together.
    const auto start = ThreadCpuTime();
    for (int i = 0; i < count; ++i)
        parse();
    return ThreadCpuTime() - start;
}

TEST_F(CellObjTest, ModelsUpToTheLimitOfUsesAreAllApplied)
{
    // One model using a counting model as often as the limit allows, with itself.
    constexpr int kLimit = CellMarkupParser::kMaxModelUses;
    // Tree0 plus kLimit-1 uses of Tree1 make exactly kLimit uses, so @ch1 grows by kLimit-1.
    const InstalledTextTable wide{ModelTree(kLimit - 1, 1)};
    // Twenty cells in a row must each succeed, so uses counted for one cell cannot carry over to
    // the next.
    for (int cells = 0; cells < 20; ++cells) {
        chVars = kInitialVariables;
        cmcCellObj cell;
        cell.Parse("{($Tree0)}", &chVars);
        ASSERT_EQ(chVars[1], kInitialVariables[1] + kLimit - 1);
        ASSERT_EQ(cell.FirstFlags, kCellFlagW);
    }
    // A full binary tree of 255 uses, eight levels deep, gives what it always gave.
    static_assert(kLimit >= 255);
    // Uses are 1+2+4+...+128 = 255 over eight levels, and 128 of them are last-level uses that
    // each add one to @ch1.
    const InstalledTextTable binary{ModelTree(2, 7)};
    chVars = kInitialVariables;
    cmcCellObj cell;
    // The cell's own S stays beside the W the models set.
    cell.Parse("{S($Tree0)}", &chVars);
    EXPECT_EQ(chVars[1], kInitialVariables[1] + 128);
    EXPECT_EQ(cell.FirstFlags, kCellFlagW);
    EXPECT_EQ(cell.SecondFlags, kCellFlagS);
}

TEST_F(CellObjTest, ACellUsingModelsBeyondTheLimitIsAFaultFoundAtOnce)
{
    // Uses grow tenfold per level; seven levels are well within the depth limit, but
    // a cell would use ten million models.
    const InstalledTextTable deep{ModelTree(10, 7)};
    CellMarkupProblems problems;
    // Fifty cells, each parsed normally and strictly, must take under one second of CPU time
    // between them.
    const auto elapsed = TimeCells(50, [&] {
        cmcCellObj cell;
        EXPECT_FATAL(cell.Parse("{($Tree0)}", &chVars), "Too many cell models.\n'CellModel_Tree");
        problems.clear();
        cell.ParseStrict("{($Tree0)}", &chVars, nullptr, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find("Too many cell models."), std::string::npos) << problems.front();
    });
    EXPECT_LT(elapsed.count(), 1.0) << "50 cells took " << elapsed.count() << " s";

    // One use past the limit, in one level.
    const InstalledTextTable wide{ModelTree(CellMarkupParser::kMaxModelUses, 1)};
    cmcCellObj cell;
    EXPECT_FATAL(cell.Parse("{($Tree0)}", &chVars), "Too many cell models.\n'CellModel_Tree1'");
}

TEST_F(CellObjTest, DoubleByteCharactersAreNeverSyntax)
{
    // Under code page 932 a lead byte takes the next byte into the same character, so that byte
    // never acts as markup: no escape, split, brace or "!" use.
    const struct {
        const char* markup;
        const char* text;
        uint8_t second;
        const char* rest;
    } cases[] = {
        {"\x83\x5C|B", "\x83\x5C", 0, "B"},         // trail byte "\" escapes nothing
        {"\x83\x7C|B", "\x83\x7C", 0, "B"},         // trail byte "|" splits nothing
        {"\x83\x7BX\x83\x7D", "\x83\x7BX\x83\x7D", 0, ""}, // trail bytes "{" "}" open nothing
        {"{X\x83\x7DS}", "", 1 | kCellFlagS, ""},   // nor close a format group
        {"\x83\x5Cn", "\x83\x5Cn", 0, ""},          // no line break
        {"\\\x83\x5C", "\x83\x5C", 0, ""},          // an escaped double-byte character stays whole
        {" \x83\x5C ", "\x83\x5C", 0, ""},
        {"{S!\x83\x53S}", "", 0, ""},                // it does not use up the "!"
    };
    // Restores the earlier code page when the test ends.
    CodePage932 sjis;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        cmcCellObj cell;
        EXPECT_EQ(cell.Parse(c.markup, &chVars), c.rest);
        EXPECT_EQ(cell.Text(), c.text);
        EXPECT_EQ(cell.SecondFlags, c.second);
    }
    cmcCellObj cell;
    // In a parameter the double-byte character stays whole, and the escape before 'x' is still
    // dropped.
    cell.Parse("{(%CT_Mch.CL_Mch_No:\x83\x5C\\x)}", &chVars);
    EXPECT_EQ(cell.Param, "\x83\x5Cx");
}

TEST_F(CellObjTest, WithoutLeadBytesTheSameBytesAreSyntax)
{
    // Requires the code page restored by the earlier test's CodePage932.
    ASSERT_EQ(CurrentCodePage(), kCodePageUtf8);
    cmcCellObj cell;
    // Without a lead byte the second byte is read as markup: it escapes the '|', so the whole
    // string is text and nothing is left.
    EXPECT_EQ(cell.Parse("\x83\x5C|B"), "");
    EXPECT_EQ(cell.Text(), "\x83|B");
}

TEST_F(CellObjTest, ChildInheritsFromItsParentWithoutSharing)
{
    // The parent sets S, a colour, an address with parameter, a pop-up menu, a font height, an
    // image index and Flag6.
    cmcCellObj parent;
    parent.Parse("{S(Color=clRed)(%CT_ChannelList.CL_ChL_Name[5]:pp)(PopupMenu=GI_Menu)(Font=,,,-20,,,)"
                 "(ImageIndex=4)(Flag6=1)}Parent",
                 &chVars);
    cmcCellObj child;
    // The child's own W and font colour are applied on top of what it inherits from the parent.
    child.Parse("{W(Font=,,clRed,,,,)}", &chVars, &parent);

    EXPECT_EQ(child.Parent, &parent);
    EXPECT_EQ(child.Address(), (CellAddress{CT_ChannelList, CL_ChL_Name, 5}));
    EXPECT_EQ(child.Param, "pp");
    EXPECT_EQ(child.Text(), "") << "a parse drops the inherited text";
    EXPECT_EQ(child.SecondFlags, kCellFlagS);
    EXPECT_EQ(child.FirstFlags, kCellFlagW);
    EXPECT_TRUE(child.Flag(6));
    EXPECT_EQ(child.Color, 0x0000FFu);
    EXPECT_EQ(child.ImageIndex, 4);
    // The child holds no menu name of its own; PopupMenuName() falls back to the parent's.
    EXPECT_EQ(child.PopupMenu, "");
    EXPECT_EQ(child.PopupMenuName(), "GI_Menu");
    EXPECT_EQ(child.Font, Font(0x0000FF, -20)) << "a font command starts from the parent's font";

    // Changing the child's text, parameter and font must leave the parent as it was.
    child.SetText("child");
    child.Param = "cc";
    child.Font->height = -30;
    EXPECT_EQ(parent.Text(), "Parent");
    EXPECT_EQ(parent.Param, "pp");
    EXPECT_EQ(parent.Font, Font(clWindowText, -20));
    EXPECT_EQ(parent.FirstFlags, 0);

    // Reparsed with a menu of its own and no font command, the child again has no font of its own.
    child.Parse("{(PopupMenu=GI_Own)}", &chVars, &parent);
    EXPECT_EQ(child.PopupMenuName(), "GI_Own");
    EXPECT_EQ(child.Font, std::nullopt) << "the font stays the parent's own";
}

TEST_F(CellObjTest, ResetKeepsCategoryAndIndexOfAnEarlierParse)
{
    cmcCellObj cell;
    // The first parse sets category CT_Mch and index 4; the second gives only a label.
    cell.Parse("{S(%CT_Mch.CL_Mch_No[4]:p)(Flag7=1)}T");
    // Bit 0x80 of ThirdFlags is no FlagN, so a parse's reset must not clear it.
    cell.ThirdFlags |= 0x80; // outside Flag4 .. Flag8
    cell.Parse("{(%CL_Mch_Atr)}");
    EXPECT_EQ(cell.Address(), (CellAddress{CT_Mch, CL_Mch_Atr, 4}));
    EXPECT_EQ(cell.Param, "");
    EXPECT_EQ(cell.SecondFlags, 0);
    EXPECT_EQ(cell.ThirdFlags, 0x80);
    EXPECT_EQ(cell.Text(), "");
}

TEST_F(CellObjTest, SplitOnlyResetsWithoutParsing)
{
    cmcCellObj cell;
    cell.Parse("{S(Color=clRed)}old");
    // A fourth argument of true resets the cell and returns what follows the '|', but applies no
    // format from the markup before it.
    EXPECT_EQ(cell.Parse("{T}A|B", nullptr, nullptr, true), "B");
    EXPECT_EQ(cell.SecondFlags, 0);
    EXPECT_EQ(cell.Color, clWindow);
    EXPECT_EQ(cell.Text(), "");
}

TEST_F(CellObjTest, AssignMakesADeepCopy)
{
    cmcCellObj parent;
    cmcCellObj source;
    source.Parse("{(%CT_Mch.CL_Mch_No[3]:p)(Font=,,,-20,,,)(PopupMenu=GI_Menu)(Flag2=1)}Text", nullptr, &parent);
    cmcCellObj copy;
    // Copies the parent pointer and every field; afterwards the font, menu and text are the copy's
    // own.
    copy.Assign(source);
    EXPECT_EQ(copy.Parent, &parent);
    EXPECT_EQ(copy.Address(), source.Address());
    EXPECT_EQ(copy.Text(), "Text");
    EXPECT_TRUE(copy.Flag(2));
    copy.Font->height = -9;
    copy.PopupMenu = "GI_Other";
    copy.SetText("other");
    EXPECT_EQ(source.Font->height, -20);
    EXPECT_EQ(source.PopupMenu, "GI_Menu");
    EXPECT_EQ(source.Text(), "Text");
}

TEST_F(CellObjTest, FlagsByNumber)
{
    cmcCellObj cell;
    // Flags 0 .. kCellFlagCount-1 set every bit of FlagN: the top four of SecondFlags and the low
    // five of ThirdFlags.
    for (int n = 0; n < kCellFlagCount; ++n) {
        cell.SetFlag(n, true);
        EXPECT_TRUE(cell.Flag(n)) << n;
    }
    EXPECT_EQ(cell.SecondFlags, 0xF0);
    EXPECT_EQ(cell.ThirdFlags, 0x1F);
    // Numbers outside that range are ignored by SetFlag and read as false by Flag.
    cell.SetFlag(9, true);
    cell.SetFlag(-1, true);
    EXPECT_FALSE(cell.Flag(9));
    EXPECT_EQ(cell.ThirdFlags, 0x1F);
    cell.SetFlag(4, false);
    EXPECT_EQ(cell.ThirdFlags, 0x1E);
}
