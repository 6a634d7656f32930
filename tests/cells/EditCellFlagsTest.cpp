// The flag-byte editor through the cell procedure: the letters it shows, the chooser it
// opens, each choice and the refresh events of a change.
#include "tests/cells/EditorFixture.h"

#include "cells/EditCellFlags.h"

#include <string>
#include <vector>

using namespace editor_tests;
using cell_frame_tests::Posted;
using cell_frame_tests::SeenEvent;

namespace {

class EditCellFlagsTest : public EditorFixture {
protected:
    // Each test edits the first byte of the fixture's text field, with the list key the chooser is
    // opened on.
    EditCellFlagsTest()
    {
        BindField(1, [](cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest) {
            return EditCellFlags(capsule, "GI_Sheet_Sel_Mch_Atr", field[0], editorRequest);
        });
    }
};

TEST_F(EditCellFlagsTest, ShowsTheLettersOfItsBits)
{
    struct Case {
        uint8_t flags;
        const char* shown;
    };
    // Bits 0, 1 and 2 show as A, B and E, and bits 3 to 5 show nothing. With bit 3 set beside bit
    // 2, as in 0x0C, the E is not shown either.
    const Case cases[] = {
        {0x00, ""}, {0x01, "A"}, {0x02, "B"}, {0x04, "E"}, {0x08, ""}, {0x0C, ""}, {0x07, "ABE"}, {0x30, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        SetField({c.flags});
        const Answer answer = Send(kCommandShow);
        EXPECT_EQ(answer.shown, c.shown);
        EXPECT_EQ(answer.changed, 0);
        // Showing must leave the byte as it was.
        EXPECT_EQ(FieldCopy(1), Bytes{c.flags});
    }
}

TEST_F(EditCellFlagsTest, EnterOpensTheChooser)
{
    SetField({0x05});
    // Neither Space nor a typed letter opens the chooser.
    EXPECT_EQ(Send(kCommandSpace).request, CellAnswer::None);
    EXPECT_EQ(Send('a').request, CellAnswer::None);
    EXPECT_TRUE(host.popups.choosers.empty());

    const Answer answer = Send(kCommandEnter);
    EXPECT_EQ(answer.request, CellAnswer::Popup);
    EXPECT_EQ(answer.shown, "AE");
    ASSERT_EQ(host.popups.choosers.size(), 1u);
    const ChooserRequest& request = host.popups.choosers[0];
    EXPECT_EQ(request.listKey, "GI_Sheet_Sel_Mch_Atr");
    EXPECT_EQ(request.listId, Flex0);
    // The chooser starts at entry 0, even though 0x05 has bits set.
    EXPECT_EQ(request.current, 0);
    EXPECT_FALSE(request.reference);
    EXPECT_EQ(request.opener.Cell, &cell);
}

TEST_F(EditCellFlagsTest, EachChoiceAndItsEvents)
{
    struct Case {
        const char* name;
        uint8_t before;
        int32_t choice;
        uint8_t after;
    };
    // Choices 1 and 2 set A and B. Choices 3 and 4 each set one of bits 2 and 3 and clear the
    // other. Choices 5 and 6 toggle bits 4 and 5. Other choices leave the byte alone.
    const Case cases[] = {
        {"1 sets A", 0x00, 1, 0x01},
        {"1 on A already set", 0x01, 1, 0x01},
        {"2 sets B", 0x01, 2, 0x03},
        {"2 on B already set", 0x03, 2, 0x03},
        {"3 sets E and clears its opposite", 0x08, 3, 0x04},
        {"4 clears E and sets its opposite", 0x04, 4, 0x08},
        {"5 toggles bit 4", 0x10, 5, 0x00},
        {"6 toggles bit 5", 0x00, 6, 0x20},
        {"3 on E already set", 0x04, 3, 0x04},
        {"another choice", 0x00, 7, 0x00},
        {"no choice", 0x00, 0, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        SetField({c.before});
        const Answer answer = Choose(Flex0, c.choice);
        // The refresh events are posted, so they are seen only after a tick.
        Tick();
        const bool moved = c.after != c.before;
        EXPECT_EQ(FieldCopy(1), Bytes{c.after});
        EXPECT_EQ(answer.changed, moved ? 1 : 0);
        EXPECT_EQ(answer.request, CellAnswer::None);
        const std::vector<SeenEvent> refreshes = {Posted(EV_RefreshTreeBanks), Posted(EV_RefreshBankSheet)};
        // A change posts the tree refresh and then the sheet refresh. A choice that leaves the
        // byte as it was posts nothing and reports no change.
        EXPECT_EQ(events, moved ? refreshes : std::vector<SeenEvent>{});
    }
}

TEST_F(EditCellFlagsTest, AnAnswerOfAnotherListIsNoChoice)
{
    SetField({0x00});
    // The answer comes from Flex1, so it is no choice, although index 1 on Flex0 would set A.
    const Answer answer = Choose(Flex1, 1);
    EXPECT_EQ(answer.changed, 0);
    EXPECT_EQ(FieldCopy(1), Bytes{0x00});
    EXPECT_EQ(answer.shown, "");
}

} // namespace
