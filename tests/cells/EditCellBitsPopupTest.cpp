// The bit-set editor that edits only in the flag-bit window: the left-aligned pattern it
// hands the window, and taking the window's answer.
#include "cells/EditCellBitsPopup.h"

#include "cells/cmcCellCapsule.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BitPatternTest, TheFirstNumberSitsAtBit25)
{
    struct Case {
        uint32_t value;
        int first;
        int last;
        uint32_t pattern;
    };
    const Case cases[] = {
        {0x80, 1, 8, 1u << 25},       // a byte reads from its top bit down
        {0x01, 1, 8, 1u << 18},
        {0xFF, 1, 8, 0xFFu << 18},
        {0xE0, 1, 3, 0x7u << 23},      // three numbers: the top three bits of the byte
        {0x8000, 1, 16, 1u << 25},     // sixteen numbers: `first` is bit 15
        {0x0001, 1, 16, 1u << 10},
        {0x1FFFFFF, 0, 24, 0x1FFFFFFu << 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BitsToPattern(c.value, c.first, c.last), c.pattern);
        EXPECT_EQ(PatternToBits(c.pattern, c.first, c.last), c.value);
    }
    // With 1..3 only the top three bits of the byte are numbers, so 0x1F, which sets bits 0 to 4,
    // gives an empty pattern.
    EXPECT_EQ(BitsToPattern(0x1F, 1, 3), 0u) << "bits outside the numbers are dropped";
    // Pattern bits outside 25..23 are ignored, leaving numbers 1..3 as 0xE0.
    EXPECT_EQ(PatternToBits(0xFFFFFFFF, 1, 3), 0xE0u);
    // For 1..40 only pattern bits 25 down to 1 are read, giving 0x1FFFFFF.
    EXPECT_EQ(PatternToBits(0xFFFFFFFF, 1, 40), 0x1FFFFFFu) << "at most 25 numbers";
}

class EditCellBitsPopupTest : public testing::Test {
protected:
    int Edit(uint32_t& value)
    {
        // Edits numbers 1..8 with mode 6 and the given sheet key; a request for the window is left
        // in `editorRequest`.
        return EditCellBitsPopup(capsule, value, 1, 8, 6, "GI_Sheet_Win_AccessRights", editorRequest);
    }

    testing_support::FakeCellHost host;
    cmcCellCapsule capsule;
    CellAnswer editorRequest = CellAnswer::None;
};

TEST_F(EditCellBitsPopupTest, EnterSpaceAndBackspaceOpenTheWindow)
{
    for (const int32_t key : {kCommandEnter, kCommandSpace, kCommandBackspace}) {
        SCOPED_TRACE(key);
        // The fixture lives across iterations, so the recorded windows and the request are reset
        // each time.
        host.popups.flagBits.clear();
        editorRequest = CellAnswer::None;
        capsule.Command = key;
        capsule.DisplayText = "kept";
        uint32_t value = 0x81;
        EXPECT_EQ(Edit(value), 0);
        EXPECT_EQ(value, 0x81u);
        EXPECT_EQ(editorRequest, CellAnswer::Popup);
        EXPECT_EQ(capsule.DisplayText, "kept");
        ASSERT_EQ(host.popups.flagBits.size(), 1u);
        // 0x81 sets numbers 1 and 8, which land on pattern bits 25 and 18.
        EXPECT_EQ(host.popups.flagBits[0].pattern, 0x81u << 18);
        // The window is opened as if by Enter, whichever of the three keys came in.
        EXPECT_EQ(host.popups.flagBits[0].opener.Command, kCommandEnter);
    }
}

TEST_F(EditCellBitsPopupTest, OnlyTheWindowsAnswerChangesTheValue)
{
    struct Case {
        const char* name;
        int32_t command;
        CellEditMode editMode;
        std::string typed;
        int changed;
        uint32_t value;
    };
    // An answer is the decimal text of a pattern with EditMode Answer, and it is taken only when
    // it is wholly a number. A digit key or a typed text changes nothing here.
    const Case cases[] = {
        {"the window's answer", kCommandShow, CellEditMode::Answer, std::to_string(0x42u << 18), 1, 0x42},
        {"an answer with a key left", kCommandEnter, CellEditMode::Answer, std::to_string(0x03u << 18), 1, 0x03},
        {"an answer that is no number", kCommandEnter, CellEditMode::Answer, "x1", 0, 0x81},
        {"an answer with a number and more", kCommandShow, CellEditMode::Answer, std::to_string(0x42u << 18) + "ab", 0, 0x81},
        {"a typed character", '5', CellEditMode::None, "", 0, 0x81},
        {"a typed text", kCommandShow, CellEditMode::Typed, "66", 0, 0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.popups.flagBits.clear();
        editorRequest = CellAnswer::None;
        capsule.Command = c.command;
        capsule.EditMode = c.editMode;
        capsule.TypedText = c.typed;
        uint32_t value = 0x81;
        EXPECT_EQ(Edit(value), c.changed);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(host.popups.flagBits.empty());
        EXPECT_EQ(editorRequest, CellAnswer::None);
        // Whether taken or refused, an answer leaves Command set to Show, even when it arrived
        // with Enter.
        if (c.editMode == CellEditMode::Answer) {
            EXPECT_EQ(capsule.Command, kCommandShow) << "the answer is no key";
        }
    }
}

TEST_F(EditCellBitsPopupTest, ANarrowFieldTakesOnlyTheSetsItHolds)
{
    uint8_t flags = 0x81;
    capsule.EditMode = CellEditMode::Answer;
    capsule.TypedText = std::to_string(0x42u << 18);
    // The editor takes a uint8_t field too; the same answer sets 0x42 in it.
    EXPECT_EQ(EditCellBitsPopup(capsule, flags, 1, 8, 6, "", editorRequest), 1);
    EXPECT_EQ(flags, 0x42);

    // Fatal reports are caught here, so the range checks can be asserted.
    testing_support::FatalCatcher catcher;
    EXPECT_FATAL(EditCellBitsPopup(capsule, flags, 1, 9, 6, "", editorRequest), "1..9 does not fit a field of 8 bits");
    uint16_t wide = 0;
    // 0..16 is 17 numbers, one more than a uint16_t holds.
    EXPECT_FATAL(EditCellBitsPopup(capsule, wide, 0, 16, 6, "", editorRequest), "0..16");
}

} // namespace
