// The number editors through the cell procedure: what a value shows and how it is
// aligned, Space and Backspace at both ends, typed values inside, outside and malformed,
// and which keys open the in-place editor.
#include "tests/cells/EditorFixture.h"

#include "cells/NumberEditors.h"
#include "tests/support/FatalCatcher.h"

#include <string>
#include <vector>

using namespace editor_tests;

namespace {

// Numbers stand right-aligned, selected for the in-place editor.
class NumberEditorsTest : public EditorFixture {
protected:
    NumberEditorsTest() { expectedAlignment = kAlignRight; }
};

// Each row gives: name, stored value, command, edit mode, typed text, expected stored value and
// expected text, then two numbers. The first of these is 2 in every row that opens the in-place
// editor. The second is 1 in every row whose input the cell took, including the empty text that
// keeps 0x0A. A typed "E0" clamps to 0xDF, and "00AB" keeps its first three digits, "00A", so it
// stores 0x0A.
TEST_F(NumberEditorsTest, HexNumber)
{
    // Two digits, 0x01..0xDF: the remote-control address.
    RunCases([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellHexNumber(c, v, 1, 0xDF, 2, r); },
             {
                 {"shown with two digits", 0x0A, kShow, 0, "", 0x0A, "0A", 0, 0},
                 {"a typed value", 0x0A, kShow, kTyped, " 1f ", 0x1F, "1F", 0, 1},
                 {"above the range", 0x0A, kShow, kTyped, "E0", 0xDF, "DF", 0, 1},
                 {"below the range", 0x0A, kShow, kTyped, "0", 0x01, "01", 0, 1},
                 {"cut to three digits", 0x20, kShow, kTyped, "00AB", 0x0A, "0A", 0, 1},
                 {"not hexadecimal", 0x0A, kShow, kTyped, "G1", 0x0A, "0A", 0, 0},
                 {"empty keeps the value", 0x0A, kShow, kTyped, "", 0x0A, "0A", 0, 1},
                 {"Enter", 0x0A, kEnter, 0, "", 0x0A, "0A", 2, 0},
                 {"Space is Enter", 0x0A, kSpace, 0, "", 0x0A, "0A", 2, 0},
                 {"a hexadecimal key", 0x0A, 'c', 0, "", 0x0A, "c", 2, 0},
                 {"another key", 0x0A, 'g', 0, "", 0x0A, "0A", 0, 0},
             });
}

TEST_F(NumberEditorsTest, NumberWrapsAtTheEnds)
{
    // The range is 0..50 and wraps: 50 plus Space gives 0, and 0 minus Backspace gives 50. Letters
    // around the digits are dropped, so "x2y1" becomes 21, "-3" clamps to 0, and "12.5" rounds to
    // 13; '-' opens nothing because the range has no negative values.
    RunCases([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumber(c, v, 0, 50, r); },
             {
                 {"shown", 7, kShow, 0, "", 7, "7", 0, 0},
                 {"Space steps up", 7, kSpace, 0, "", 8, "8", 0, 1},
                 {"Backspace steps down", 7, kBack, 0, "", 6, "6", 0, 1},
                 {"Space at the top wraps", 50, kSpace, 0, "", 0, "0", 0, 1},
                 {"Backspace at the bottom wraps", 0, kBack, 0, "", 50, "50", 0, 1},
                 {"a typed value", 7, kShow, kTyped, "12", 12, "12", 0, 1},
                 {"rounded half away from zero", 7, kShow, kTyped, "12.5", 13, "13", 0, 1},
                 {"above the range", 7, kShow, kTyped, "70", 50, "50", 0, 1},
                 {"below the range", 7, kShow, kTyped, "-3", 0, "0", 0, 1},
                 {"letters around the digits", 7, kShow, kTyped, "x2y1", 21, "21", 0, 1},
                 {"no digit", 7, kShow, kTyped, "abc", 7, "7", 0, 0},
                 {"Enter", 7, kEnter, 0, "", 7, "7", 2, 0},
                 {"a digit key", 7, '4', 0, "", 7, "4", 2, 0},
                 {"'-' with no negative values", 7, '-', 0, "", 7, "7", 0, 0},
                 {"a letter", 7, 'x', 0, "", 7, "7", 0, 0},
             });
}

TEST_F(NumberEditorsTest, NumberStopsAtTheEnds)
{
    // The range is the same, but Space at 50 and Backspace at 0 leave the value where it is, and
    // the last column is still 1.
    RunCases([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumberStop(c, v, 0, 50, r); },
             {
                 {"Space at the top stays", 50, kSpace, 0, "", 50, "50", 0, 1},
                 {"Backspace at the bottom stays", 0, kBack, 0, "", 0, "0", 0, 1},
                 {"Space inside", 49, kSpace, 0, "", 50, "50", 0, 1},
             });
}

TEST_F(NumberEditorsTest, NumberWithStepAndNegativeRange)
{
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            // The range is -50..50 with a step of 5. A typed value is first rounded to a whole
            // number, then moved to the nearer multiple of 5: 12 is 2.4 steps and stores 10, 13 is
            // 2.6 steps and stores 15, and "-2.5" rounds to -3, which is nearer -5 than 0.
            return EditCellNumberEx(c, v, -50, 50, 0, 5, {}, false, false, r);
        },
        {
            {"12 to the nearer step", 0, kShow, kTyped, "12", 10, "10", 0, 1},
            {"13 to the nearer step", 0, kShow, kTyped, "13", 15, "15", 0, 1},
            {"-12 to the nearer step", 0, kShow, kTyped, "-12", -10, "-10", 0, 1},
            {"decimals rounded before the step", 0, kShow, kTyped, "-2.5", -5, "-5", 0, 1},
            {"Space adds a step", 10, kSpace, 0, "", 15, "15", 0, 1},
            {"Space at the top wraps", 50, kSpace, 0, "", -50, "-50", 0, 1},
            {"Backspace at the bottom wraps", -50, kBack, 0, "", 50, "50", 0, 1},
            {"'-' opens the editor", 10, '-', 0, "", 10, "-", 2, 0},
        });
}

// With an offset of 1, a stored 0 shows "1", and a typed "5" stores 4. A typed "11" means 10
// stored, which is above 9, so 9 is stored and "10" shown.
TEST_F(NumberEditorsTest, NumberWithOffsetFixedTextAndClamp)
{
    // Shown one higher than stored.
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumberEx(c, v, 0, 9, 1, 1, {}, false, false, r); },
        {
            {"shown with the offset", 0, kShow, 0, "", 0, "1", 0, 0},
            {"typed with the offset", 0, kShow, kTyped, "5", 4, "5", 0, 1},
            {"typed above the range", 0, kShow, kTyped, "11", 9, "10", 0, 1},
        });
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            // The fixed text replaces the number whatever the stored value is, here 3; Enter opens
            // the editor with that text trimmed to "all".
            return EditCellNumberEx(c, v, 0, 9, 0, 1, " all ", false, false, r);
        },
        {
            {"the fixed text", 3, kShow, 0, "", 3, " all ", 0, 0},
            {"Enter opens it trimmed", 3, kEnter, 0, "", 3, "all", 2, 0},
        });
    // With the eighth argument true, showing leaves an out-of-range 60 as it is; only the Enter
    // event pulls it down to 9.
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumberEx(c, v, 0, 9, 0, 1, {}, true, false, r); },
        {
            {"shown as stored", 60, kShow, 0, "", 60, "60", 0, 0},
            {"brought inside on an event", 60, kEnter, 0, "", 9, "9", 2, 1},
        });
}

TEST_F(NumberEditorsTest, DecimalWithTheAutoWord)
{
    // The preamble time: whole numbers 1..61, where 61 is "auto".
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            // Whole numbers 1..61 at scale 1, where the word value 61 shows "AUTO". The word is
            // read whatever its case. A typed 70 clamps to 61 and so shows the word, "12.7" loses
            // its decimals, and "off" is refused just like "xyz".
            return EditCellDecimal(c, v, 1, 1, 61, kDecimalWordAuto, 61, 0, r);
        },
        {
            {"the word value shows the word", 61, kShow, 0, "", 61, "AUTO", 0, 0},
            {"another value its number", 30, kShow, 0, "", 30, "30", 0, 0},
            {"the typed word", 30, kShow, kTyped, "Auto", 61, "AUTO", 0, 1},
            {"above the range", 30, kShow, kTyped, "70", 61, "AUTO", 0, 1},
            {"below the range", 30, kShow, kTyped, "0", 1, "1", 0, 1},
            {"decimals are cut", 30, kShow, kTyped, "12.7", 12, "12", 0, 1},
            {"no number and no word", 30, kShow, kTyped, "xyz", 30, "30", 0, 0},
            {"the other word", 30, kShow, kTyped, "off", 30, "30", 0, 0},
            {"Space at the top wraps", 61, kSpace, 0, "", 1, "1", 0, 1},
            {"Backspace at the bottom wraps", 1, kBack, 0, "", 61, "61", 0, 1},
            {"Enter opens the number", 61, kEnter, 0, "", 61, "61", 2, 0},
            {"'a' opens the editor", 30, 'a', 0, "", 30, "a", 2, 0},
            {"'.' does not", 30, '.', 0, "", 30, "30", 0, 0},
            {"'o' does not", 30, 'o', 0, "", 30, "30", 0, 0},
        });
}

TEST_F(NumberEditorsTest, DecimalWithTheOffWord)
{
    // Thousandths shown with up to three trailing zeros trimmed; 0 is "off".
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            // Values are thousandths in 0..99000, the word sits at 0, and up to three trailing
            // zeros are trimmed: 1500 is 1.500 and shows "1.5", 2000 shows "2". In these rows the
            // whole part is padded on the left to three characters. A typed "1.2346" is 1234.6
            // thousandths and stores 1235, and "1,5" loses its comma, so it reads as 15.
            return EditCellDecimal(c, v, 1000, 0, 99000, kDecimalWordOff, 0, 3, r);
        },
        {
            {"1.5", 1500, kShow, 0, "", 1500, "  1.5", 0, 0},
            {"2 without its point", 2000, kShow, 0, "", 2000, "  2", 0, 0},
            {"no zero to trim", 1234, kShow, 0, "", 1234, "  1.234", 0, 0},
            {"a zero before the point stays", 10000, kShow, 0, "", 10000, " 10", 0, 0},
            {"the word value", 0, kShow, 0, "", 0, "OFF", 0, 0},
            {"a typed number", 0, kShow, kTyped, "12.5", 12500, " 12.5", 0, 1},
            {"cut after the third decimal", 0, kShow, kTyped, "1.2346", 1235, "  1.235", 0, 1},
            {"a comma is no decimal point", 0, kShow, kTyped, "1,5", 15000, " 15", 0, 1},
            {"the typed word", 1500, kShow, kTyped, "OFF", 0, "OFF", 0, 1},
            {"Space steps by one", 1500, kSpace, 0, "", 1501, "  1.501", 0, 1},
            {"Enter opens the number", 2000, kEnter, 0, "", 2000, "2", 2, 0},
            {"'.' opens the editor", 2000, '.', 0, "", 2000, ".", 2, 0},
            {"'O' opens the editor", 2000, 'O', 0, "", 2000, "O", 2, 0},
            {"'a' does not", 2000, 'a', 0, "", 2000, "  2", 0, 0},
        });
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            // At most two of three decimals are trimmed, so 2000 (2.000) shows "2.0". With
            // kDecimalNoWord, 0 shows as a number and a typed "off" is refused.
            return EditCellDecimal(c, v, 1000, 0, 9000, kDecimalNoWord, 0, 2, r);
        },
        {
            {"two zeros trimmed", 2000, kShow, 0, "", 2000, "  2.0", 0, 0},
            {"no word for its value", 0, kShow, 0, "", 0, "  0.0", 0, 0},
            {"no word typed", 1000, kShow, kTyped, "off", 1000, "  1.0", 0, 0},
        });
}

TEST_F(NumberEditorsTest, BadParametersAreFatal)
{
    testing_support::FatalCatcher catcher;
    // Each binding has one invalid parameter: a minimum above its maximum, a step of 0, or a scale
    // of 0. The first event must report fatal with a message that names it.
    BindValue([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumber(c, v, 5, 4, r); });
    EXPECT_FATAL(Send(kShow), "range 5..4");
    BindValue(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumberEx(c, v, 0, 9, 0, 0, {}, false, false, r); });
    EXPECT_FATAL(Send(kShow), "step 0");
    BindValue(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellDecimal(c, v, 0, 0, 9, kDecimalNoWord, 0, 0, r); });
    EXPECT_FATAL(Send(kShow), "scale 0");
}

// Qt sets the process locale; a locale with a decimal comma must not change what is read.
TEST_F(NumberEditorsTest, TypedNumbersIgnoreTheProcessLocale)
{
    // Where the comma locale cannot be set, the test is skipped rather than passing without it.
    DecimalCommaLocale locale;
    if (!locale.IsSet())
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    // Under that locale, "145.500" still reads as 145500 thousandths and shows "145.5" unpadded,
    // since its whole part already has three digits.
    RunCases(
        [](cmcCellCapsule& c, int32_t& v, CellAnswer& r) {
            return EditCellDecimal(c, v, 1000, 0, 999000, kDecimalNoWord, 0, 3, r);
        },
        {{"145.500", 0, kShow, kTyped, "145.500", 145500, "145.5", 0, 1}});
    RunCases([](cmcCellCapsule& c, int32_t& v, CellAnswer& r) { return EditCellNumber(c, v, 0, 50, r); },
             {{"12.5", 0, kShow, kTyped, "12.5", 13, "13", 0, 1}});
}

} // namespace
