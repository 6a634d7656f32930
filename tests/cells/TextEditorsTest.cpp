// The text editors through the cell procedure, one table per encoding: the field before
// and after the event, what it shows, the editor request and the change.
#include "tests/cells/EditorFixture.h"

#include "cells/TextEditors.h"
#include "tests/support/FatalCatcher.h"

#include <string>
#include <vector>

using namespace editor_tests;

namespace {

// Cast to int32_t so the pop-up answer mode fits the same column of a case row as kTyped.
constexpr auto kAnswer = static_cast<int32_t>(CellEditMode::Answer);

// Blanks pads a text to the field size with spaces and Empty pads it with 0xFF, the two fills the
// editors store after a text.
Bytes Blanks(std::string_view text, size_t size) { return FieldBytes(text, size, ' '); }
Bytes Empty(std::string_view text, size_t size) { return FieldBytes(text, size, 0xFF); }

// Texts stand left-aligned, selected for the in-place editor.
class TextEditorsTest : public EditorFixture {
protected:
    TextEditorsTest() { expectedAlignment = kAlignLeft; }
};

TEST_F(TextEditorsTest, BlankPaddedText)
{
    // Two letters, an unprintable 0x01, a third letter and four blank pads; the 0x01 shows as a
    // blank, giving "AB C".
    const Bytes stray = Concat({Bytes{'A', 'B', 0x01, 'C'}, Blanks("", 4)});
    // Each row reads: name, field before, event, edit mode, text, field after, shown text, editor
    // request and change count. Enter, Space and Backspace request 2 without changing the field, a
    // printable key does too with its character as text, and DEL (127) or a function key request
    // nothing.
    RunCases(8, EditCellText,
             {
                 {"shown without its trailing blanks", Blanks(" AB", 8), kShow, 0, "", Blanks(" AB", 8), " AB", 0, 0},
                 {"an unprintable byte shows as a blank", stray, kShow, 0, "", stray, "AB C", 0, 0},
                 {"a typed text", stray, kShow, kTyped, "Hello", Blanks("Hello", 8), "Hello", 0, 1},
                 {"cut to the field", stray, kShow, kTyped, "Hello, World", Blanks("Hello, W", 8), "Hello, W", 0, 1},
                 {"a typed unprintable becomes one stand-in", stray, kShow, kTyped, "a\tb", Blanks("a?b", 8), "a?b", 0, 1},
                 {"a UTF-8 letter is one character", stray, kShow, kTyped, "Caf\xC3\xA9 Net", Blanks("Caf? Net", 8),
                  "Caf? Net", 0, 1},
                 {"a pop-up's text", stray, kShow, kAnswer, "XY", Blanks("XY", 8), "XY", 0, 1},
                 {"Enter", stray, kEnter, 0, "", stray, "AB C", 2, 0},
                 {"Space is Enter", stray, kSpace, 0, "", stray, "AB C", 2, 0},
                 {"Backspace is Enter", stray, kBack, 0, "", stray, "AB C", 2, 0},
                 {"a printable key", stray, 'q', 0, "", stray, "q", 2, 0},
                 {"DEL is no character", stray, 127, 0, "", stray, "AB C", 0, 0},
                 {"a function key", stray, KeyCommand(112), 0, "", stray, "AB C", 0, 0},
             });
}

TEST_F(TextEditorsTest, EmptyPaddedText)
{
    // The 0x80 at index 2 ends the shown text, so only "AB" shows.
    const Bytes stray = Concat({Bytes{'A', 'B', 0x80, 'C', 'D'}, Empty("", 3)});
    // Leading blanks stay but a text of blanks only stores nothing. Eight blanks before "xy" fill
    // the field, so "xy" is cut off and the field empties. Five two-byte letters count as five
    // characters, so only "abc" of "abcd" still fits. In the broken sequence the lone 0xC3 and
    // 0xA9 each become one '?'.
    RunCases(8, EditCellTextFF,
             {
                 {"shown up to the first 0xFF", Empty("  AB  ", 8), kShow, 0, "", Empty("  AB  ", 8), "  AB  ", 0, 0},
                 {"an unprintable byte ends the text", stray, kShow, 0, "", stray, "AB", 0, 0},
                 {"a typed text", stray, kShow, kTyped, "Hi", Empty("Hi", 8), "Hi", 0, 1},
                 {"leading blanks stay", stray, kShow, kTyped, " x", Empty(" x", 8), " x", 0, 1},
                 {"blanks only empty the field", stray, kShow, kTyped, "   ", Empty("", 8), "", 0, 1},
                 {"nothing typed empties the field", stray, kShow, kTyped, "", Empty("", 8), "", 0, 1},
                 {"blanks inside the field only", stray, kShow, kTyped, "        xy", Empty("", 8), "", 0, 1},
                 // What is stored is what the cell shows and the CSV export writes: a byte
                 // left unprintable would end the shown text and hide the rest from it.
                 {"a typed unprintable becomes one stand-in", stray, kShow, kTyped, "a\x80" "b", Empty("a?b", 8), "a?b",
                  0, 1},
                 {"a TAB and a CR too", stray, kShow, kTyped, "a\tb\rc", Empty("a?b?c", 8), "a?b?c", 0, 1},
                 {"a UTF-8 letter inside", stray, kShow, kTyped, "Caf\xC3\xA9 Net", Empty("Caf? Net", 8), "Caf? Net", 0, 1},
                 {"a UTF-8 letter first", stray, kShow, kTyped, "\xC3\x89" "cole", Empty("?cole", 8), "?cole", 0, 1},
                 {"letters of three and four bytes", stray, kShow, kTyped, "\xE2\x82\xAC" "5 \xF0\x9F\x93\xBB",
                  Empty("?5 ?", 8), "?5 ?", 0, 1},
                 {"a Latin-1 letter typed in place", stray, kShow, kTyped, "Caf\xE9", Empty("Caf?", 8), "Caf?", 0, 1},
                 {"UTF-8 letters count once against the length", stray, kShow, kTyped,
                  "\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C" "abcd", Empty("?????abc", 8), "?????abc", 0, 1},
                 {"a broken sequence is one stand-in a byte", stray, kShow, kTyped, "\xC3" "A\xA9", Empty("?A?", 8), "?A?",
                  0, 1},
                 {"Enter", stray, kEnter, 0, "", stray, "AB", 2, 0},
             });
}

TEST_F(TextEditorsTest, SixBitText)
{
    // The backquote is 0x60, above 0x5F, so the shown text stops at "AB".
    const Bytes lower = Empty("AB`c", 8);
    // Typed letters are upper-cased and '~', outside the set, becomes a blank, giving "HELLO "; a
    // key opening the editor passes its character unchanged, still lower case.
    RunCases(8, EditCellSixBit,
             {
                 {"bytes above 0x5F end the text", lower, kShow, 0, "", lower, "AB", 0, 0},
                 {"typed letters upper-cased", lower, kShow, kTyped, "hello~", Empty("HELLO ", 8), "HELLO ", 0, 1},
                 {"a UTF-8 letter is one stand-in", lower, kShow, kTyped, "caf\xC3\xA9!", Empty("CAF?!", 8), "CAF?!", 0, 1},
                 {"blanks only empty the field", lower, kShow, kTyped, "  ", Empty("", 8), "", 0, 1},
                 {"a lower-case key opens the editor", lower, 'x', 0, "", lower, "x", 2, 0},
             });
}

TEST_F(TextEditorsTest, DigitStrings)
{
    // A 0xFF between digits shows as a blank; typed digits are packed to the front and every other
    // character dropped.
    const Bytes gap = Concat({Bytes{'1', 0xFF, '2'}, Empty("", 5)});
    RunCases(8, EditCellDigits,
             {
                 {"0xFF shows as a blank", gap, kShow, 0, "", gap, "1 2", 0, 0},
                 {"digits packed to the front", gap, kShow, kTyped, "1a2 b3", Empty("123", 8), "123", 0, 1},
                 {"no digits empty the field", gap, kShow, kTyped, "abc", Empty("", 8), "", 0, 1},
                 {"Enter", gap, kEnter, 0, "", gap, "1 2", 2, 0},
             });
    // The short variant keeps at most ten digits in a sixteen-byte field and writes 0xFF over
    // every byte after them, even where the field held '9's.
    const Bytes pin = Empty("0000", 16);
    RunCases(
        16, EditCellDigitsShort,
        {
            {"the PIN code", pin, kShow, 0, "", pin, "0000", 0, 0},
            {"digits and twelve 0xFF", pin, kShow, kTyped, "12a34", Empty("1234", 16), "1234", 0, 1},
            {"ten digits at most", pin, kShow, kTyped, "123456789012", Empty("1234567890", 16), "1234567890", 0, 1},
            {"the tail becomes 0xFF", FieldBytes("1", 16, '9'), kShow, kTyped, "7", Empty("7", 16), "7", 0, 1},
        });
}

TEST_F(TextEditorsTest, BcdDigitStrings)
{
    // Two digits a byte, high nibble first: 0x01, 0x23 shows "0123", and the 0xAF byte in odd
    // shows as two blanks, hence "12  34".
    const Bytes id = Concat({Bytes{0x01, 0x23}, Empty("", 6)});
    const Bytes odd = Concat({Bytes{0x12, 0xAF, 0x34}, Empty("", 5)});
    // An odd count of digits ends on an F nibble: "123" stores 0x12, 0x3F. Only the first sixteen
    // typed characters are read, two for each of the eight bytes, so of fifteen letters and "12"
    // only the '1' gets in, as 0x1F.
    RunCases(8, EditCellBcd,
             {
                 {"shown without the F nibbles", id, kShow, 0, "", id, "0123", 0, 0},
                 {"other nibbles show as blanks", odd, kShow, 0, "", odd, "12  34", 0, 0},
                 {"typed digits from the front", odd, kShow, kTyped, "0123", id, "0123", 0, 1},
                 {"other characters dropped", odd, kShow, kTyped, "1-2 3", Concat({Bytes{0x12, 0x3F}, Empty("", 6)}),
                  "123", 0, 1},
                 {"digits among the first sixteen characters", odd, kShow, kTyped, "abcdefghijklmno12",
                  Concat({Bytes{0x1F}, Empty("", 7)}), "1", 0, 1},
                 {"a key opens the editor", id, '5', 0, "", id, "5", 2, 0},
             });
    // Three bytes hold the six shown digits and the last two are never shown; a typed text keeps
    // six digits and the bytes after them become 0xFF.
    const Bytes shortId = Bytes{0x12, 0x34, 0x56, 0x00, 0x00};
    RunCases(5, EditCellBcdShort,
             {
                 {"the last two bytes are not shown", shortId, kShow, 0, "", shortId, "123456", 0, 0},
                 {"six digits, then 0xFF", shortId, kShow, kTyped, "987654321", Bytes{0x98, 0x76, 0x54, 0xFF, 0xFF},
                  "987654", 0, 1},
                 {"fewer digits", shortId, kShow, kTyped, "12", Bytes{0x12, 0xFF, 0xFF, 0xFF, 0xFF}, "12", 0, 1},
             });
}

TEST_F(TextEditorsTest, UpperCaseIdentifier)
{
    const Bytes id = Empty("AB1", 8);
    // Letters are upper-cased, '-' and blanks dropped, while '@' and '?' are kept: "ab-c9@?z"
    // stores "ABC9@?Z".
    RunCases(8, EditCellUpperAlnum,
             {
                 {"shown", id, kShow, 0, "", id, "AB1", 0, 0},
                 {"upper-cased and packed", id, kShow, kTyped, "ab-c9@?z", Empty("ABC9@?Z", 8), "ABC9@?Z", 0, 1},
                 {"blanks dropped", id, kShow, kTyped, "x y", Empty("XY", 8), "XY", 0, 1},
             });
}

// A typed text that loses characters says which on the status line, each once; one that loses none, or loses them only past the field's end, says
// nothing.
TEST_F(TextEditorsTest, TheReplacedCharactersAreNamedOnTheStatusLine)
{
    // A valid UTF-8 character is named as typed, a control character or a byte that is no UTF-8,
    // such as 0xE9 alone, by its U+ code. "Hello, W" already fills eight bytes, so the letter
    // after it is cut off and nothing is named.
    const struct {
        const char* name;
        FieldEditor editor;
        std::string typed;
        const char* named; // nullptr: no word
    } cases[] = {
        {"an accent", EditCellTextFF, "Caf\xC3\xA9", "Replaced: \xC3\xA9"},
        {"each character once, in order", EditCellTextFF, "Zo\xC3\xAB \xC3\x86\xC3\xAB", "Replaced: \xC3\xAB \xC3\x86"},
        {"blank-padded text", EditCellText, "\xE2\x82\xAC" "5", "Replaced: \xE2\x82\xAC"},
        {"six-bit text", EditCellSixBit, "caf\xC3\xA9", "Replaced: \xC3\xA9"},
        {"a control character by its code", EditCellTextFF, "a\tb", "Replaced: U+0009"},
        {"a Latin-1 byte by its code", EditCellTextFF, "Caf\xE9", "Replaced: U+00E9"},
        {"plain text", EditCellTextFF, "Cafe", nullptr},
        {"six-bit's blank for a character outside its set is no stand-in", EditCellSixBit, "a~", nullptr},
        {"cut off before the field holds it", EditCellTextFF, "Hello, W\xC3\xA9", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case binds a fresh eight-byte field and clears the events, so only this send's
        // messages are counted.
        BindField(8, c.editor);
        events.clear();
        Send(kShow, CellEditMode::Typed, c.typed);
        Tick();
        std::vector<std::string> said;
        // Only posted status messages count, and the expected vector holds at most one, so a
        // second message for one text fails.
        for (const auto& event : events)
            if (event.id == EV_StatusMessage && event.mode == cmcEvMode::Posted)
                said.push_back(event.text);
        EXPECT_EQ(said, c.named ? std::vector<std::string>{c.named} : std::vector<std::string>{});
    }
}

TEST_F(TextEditorsTest, FieldsTooShortForTheirTailAreFatal)
{
    // The catcher stays in scope for both checks; each expected fatal message names the editor
    // that refused the field.
    testing_support::FatalCatcher catcher;
    // Six bytes is too short for EditCellDigitsShort, which used sixteen above, and two too short
    // for EditCellBcdShort, which used five.
    BindField(6, EditCellDigitsShort);
    EXPECT_FATAL(Send(kShow), "EditCellDigitsShort");
    BindField(2, EditCellBcdShort);
    EXPECT_FATAL(Send(kShow), "EditCellBcdShort");
}

} // namespace
