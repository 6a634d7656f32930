// The bit-set editor through the cell procedure: the pattern it shows, the keys that
// toggle, set, clear and invert, the flag-bit window, and fields too narrow for the set.
#include "tests/cells/EditorFixture.h"

#include "cells/EditCellBits.h"
#include "tests/support/FatalCatcher.h"

#include <string>

using namespace editor_tests;

namespace {

class EditCellBitsTest : public EditorFixture {
protected:
    // Runs EditCellBits on an unsigned copy of the stored value, with no sheet key, and returns
    // whether it changed, so the fixture writes the copy back only then.
    void BindBits(int first, int last, int mode)
    {
        BindValue([first, last, mode](cmcCellCapsule& capsule, int32_t& value, CellAnswer& editorRequest) {
            auto bits = static_cast<uint32_t>(value);
            const bool changed = EditCellBits(capsule, bits, first, last, mode, "", editorRequest);
            value = static_cast<int32_t>(bits);
            return changed;
        });
    }
};

// Digits and letters toggle one number. Space sets all when none is set and clears all otherwise.
// Backspace inverts. Any change clears the bits outside the numbers, so 0x1F with '1' becomes
// 0x80.
TEST_F(EditCellBitsTest, KeysDisplayAndSelection)
{
    struct Case {
        const char* name;
        int first;
        int last;
        int mode;
        uint32_t before;
        int32_t command;
        uint32_t after;
        std::string shown;
        int changed;
        bool caretAfter; // else the first character is selected
    };
    // A cell shows one character per number: its symbol when the bit is set and '_' when it is
    // clear, then a newline. Mode 2 shows 10 as '0'. Mode 3 writes 10 to 16 as A to G, and writes
    // 17 as Z. Other modes write 11 to 16 as the ASCII characters that follow '0' by that count
    // (11 is ';'), and 17 as Z. In 1..10, number 10 is bit 0; in 1..25, number 1 is bit 24.
    const Case cases[] = {
        {"a byte from its top bit down", 1, 8, 0, 0x80, kCommandShow, 0x80, "1_______\n", 0, false},
        {"a digit toggles its number on", 1, 8, 0, 0x80, '8', 0x81, "1______8\n", 1, true},
        {"and off", 1, 8, 0, 0x81, '8', 0x80, "1_______\n", 1, true},
        {"a digit outside the range", 1, 8, 0, 0x80, '9', 0x80, "1_______\n", 0, true},
        {"a letter outside mode 3", 1, 8, 0, 0x80, 'a', 0x80, "1_______\n", 0, true},
        {"Space sets all when none is set", 1, 8, 0, 0x00, kCommandSpace, 0xFF, "12345678\n", 1, false},
        {"Space clears all otherwise", 1, 8, 0, 0x81, kCommandSpace, 0x00, "________\n", 1, false},
        {"Backspace inverts", 1, 8, 0, 0x81, kCommandBackspace, 0x7E, "_234567_\n", 1, false},
        {"bits outside the numbers are not shown", 1, 3, 0, 0x1F, kCommandShow, 0x1F, "___\n", 0, false},
        {"and a change drops them", 1, 3, 0, 0x1F, '1', 0x80, "1__\n", 1, true},
        {"the tenth shows as 0", 1, 10, 2, 0x3FF, kCommandShow, 0x3FF, "1234567890\n", 0, false},
        {"'0' toggles the tenth", 1, 10, 2, 0x000, '0', 0x001, "_________0\n", 1, true},
        {"mode 3 shows letters from 10 on", 1, 16, 3, 0xFFFF, kCommandShow, 0xFFFF, "123456789ABCDEFG\n", 0, false},
        {"a letter toggles its number", 1, 16, 3, 0x0000, 'g', 0x0001, "_______________G\n", 1, false},
        {"a letter past the range", 1, 16, 3, 0x0000, 'h', 0x0000, "________________\n", 0, false},
        {"'Z' stands for 17 with mode 3", 1, 17, 3, 0x00000, 'Z', 0x00001, "________________Z\n", 1, false},
        {"then 'H' stands for nothing", 1, 17, 3, 0x00000, 'H', 0x00000, "_________________\n", 0, false},
        {"other modes: '0' the tenth, 'Z' the 17th", 1, 17, 0, 0x1FFFF, kCommandShow, 0x1FFFF,
         "1234567890;<=>?@Z\n", 0, false},
        {"'z' toggles the 17th", 1, 17, 0, 0x00000, 'z', 0x00001, "________________Z\n", 1, false},
        {"25 numbers", 1, 25, 0, 0x1000000, '1', 0x0000000, "_________________________\n", 1, true},
    };
    // Each case rebinds the range and mode, so the cases share only the fixture's cell and image.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BindBits(c.first, c.last, c.mode);
        StoreValue(static_cast<int32_t>(c.before));
        const Answer answer = Send(c.command);
        EXPECT_EQ(static_cast<uint32_t>(StoredValue()), c.after);
        EXPECT_EQ(answer.shown, c.shown);
        EXPECT_EQ(answer.changed, c.changed);
        EXPECT_EQ(answer.request, CellAnswer::None) << "no key opens an editor";
        // selStart counts the newline too, so a caret after "1______8\n" is at 9.
        EXPECT_EQ(answer.selStart, c.caretAfter ? static_cast<int32_t>(c.shown.size()) : 0);
        EXPECT_EQ(answer.selLength, c.caretAfter ? 0 : 1);
        // None of these keys records a window.
        EXPECT_TRUE(host.popups.flagBits.empty());
    }
}

// With mode 3 and numbers 1..16, the value 0x8001 holds numbers 1 and 16, which the window gets at
// pattern bits 25 and 10.
TEST_F(EditCellBitsTest, EnterOpensTheWindowAndItsAnswerIsTaken)
{
    BindValue([](cmcCellCapsule& capsule, int32_t& value, CellAnswer& editorRequest) {
        auto bits = static_cast<uint32_t>(value);
        const bool changed = EditCellBits(capsule, bits, 1, 16, 3, "GI_Test_Bits", editorRequest);
        value = static_cast<int32_t>(bits);
        return changed;
    });
    StoreValue(0x8001);
    const Answer opened = Send(kCommandEnter);
    EXPECT_EQ(opened.request, CellAnswer::Popup);
    EXPECT_EQ(opened.changed, 0);
    EXPECT_EQ(opened.shown, "1______________G\n");
    ASSERT_EQ(host.popups.flagBits.size(), 1u);
    const FlagBitsRequest& request = host.popups.flagBits[0];
    EXPECT_EQ(request.pattern, (1u << 25) | (1u << 10));
    EXPECT_EQ(request.first, 1);
    EXPECT_EQ(request.last, 16);
    // The editor's mode is handed on as the heading kind, and the display mode is 1 here.
    EXPECT_EQ(request.headingKind, 3);
    EXPECT_EQ(request.displayMode, 1);
    EXPECT_EQ(request.sheetKey, "GI_Test_Bits");
    EXPECT_FALSE(request.modelRules) << "the generic window";
    EXPECT_EQ(request.opener.Cell, &cell);

    // Pattern bits 24 and 23 are numbers 2 and 3. In a 16-number field these are value bits 14 and
    // 13, that is 0x6000.
    const Answer answered = Send(kCommandEnter, CellEditMode::Answer, std::to_string((1u << 24) | (1u << 23)));
    EXPECT_EQ(answered.changed, 1);
    EXPECT_EQ(answered.request, CellAnswer::None) << "an answer is no key";
    EXPECT_EQ(StoredValue(), 0x6000);
    EXPECT_EQ(answered.shown, "_23_____________\n");
    // Taking the answer opens no second window.
    EXPECT_EQ(host.popups.flagBits.size(), 1u);

    // An answer that is not wholly a number is refused, and the value is kept.
    EXPECT_EQ(Send(kCommandShow, CellEditMode::Answer, "12x").changed, 0);
    EXPECT_EQ(StoredValue(), 0x6000);
}

// A one-byte field is edited in place; Space on 0x00 sets all eight numbers.
TEST_F(EditCellBitsTest, ANarrowFieldTakesOnlyTheSetsItHolds)
{
    BindField(1, [](cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest) {
        return EditCellBits(capsule, field[0], 1, 8, 0, "", editorRequest);
    });
    SetField({0x00});
    EXPECT_EQ(Send(kCommandSpace).changed, 1);
    EXPECT_EQ(FieldCopy(1), Bytes{0xFF});

    // Fatal reports are caught, so each bad range can be asserted. The three ranges are nine
    // numbers in a byte, 26 numbers where at most 25 are taken, and a range whose first number is
    // past its last.
    testing_support::FatalCatcher catcher;
    BindField(1, [](cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest) {
        return EditCellBits(capsule, field[0], 1, 9, 0, "", editorRequest);
    });
    EXPECT_FATAL(Send(kCommandShow), "1..9 does not fit a field of 8 bits");
    BindBits(1, 26, 0);
    EXPECT_FATAL(Send(kCommandShow), "1..26");
    BindBits(5, 4, 0);
    EXPECT_FATAL(Send(kCommandShow), "5..4");
}

} // namespace
