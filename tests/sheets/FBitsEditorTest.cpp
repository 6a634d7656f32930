// The flag-bit window's working part over its real sheet: what the tick cells do with
// commands, when OK may be pressed, and that the opener is answered exactly once, or not
// at all.
#include "cells/TickMark.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "sheets/FBitsDefinition.h"
#include "sheets/FBitsEditor.h"
#include "tests/sheets/InteractionFixture.h"
#include "tests/support/RecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using testing_support::FakeCellHost;
using testing_support::PaintOp;
using testing_support::RecordingDisplay;
using testing_support::RecordingPainter;
using testing_support::SheetFixture;

// The opener cell's label. The host answers calls for it by recording them in answers.
constexpr int32_t kOpenerLabel = CL_Misc_ChNo_0Base;
// Tick k stands for bit 26 - k: Bit(1) is 1 << 25 = 33554432 and Bit(8) is 1 << 18 = 262144.
uint32_t Bit(int index) { return 1u << (26 - index); }

// What the opener received: the capsule's edit mode, command and typed text, and the owner cell's
// label. The label is -1 when the capsule has no owner capsule or that has no cell.
struct Answer {
    CellEditMode editMode;
    int32_t command;
    std::string typedText;
    int32_t ownerLabel;
};

class FBitsEditorTest : public SheetFixture {
protected:
    FBitsEditorTest()
    {
        openerCell.Label = kOpenerLabel;
        opener.Cell = &openerCell;
        // Every call the opener gets is copied into answers, so a test can count how often the
        // window answered.
        host.cases.Set(kOpenerLabel, [this](indActiveCell& call) {
            const cmcCellCapsule& capsule = call.Capsule();
            answers.push_back({capsule.EditMode, capsule.Command, capsule.TypedText,
                               capsule.OwnerCapsule && capsule.OwnerCapsule->Cell ? capsule.OwnerCapsule->Cell->Label : -1});
        });
        // Heard records the id of each event sent on the bus.
        host.bus.AddListener<&FBitsEditorTest::Heard>(this);
    }
    ~FBitsEditorTest() override
    {
        // The sheet is destroyed before the listener is removed and before the members' own
        // destructors run, while the host and bus it was shown on still exist.
        sheet_.reset();
        host.bus.RemoveListener<&FBitsEditorTest::Heard>(this);
    }

    // The window's sheet over `texts` (the generated one unless a key is given), shown.
    cuiSheet& Open(const FBitsEditor::Setup& setup, const std::string& key = "")
    {
        // Each Open replaces the editor and the sheet. The table is either generated from the
        // setup's range and heading kind or read from KTR5520_ENG.OVL in R5520_DATA_DIR when a key
        // is given.
        editor_ = std::make_unique<FBitsEditor>(opener, setup, host.bus);
        if (key.empty())
            generated_.SetTable(FBitsDefinition(setup.first, setup.last, setup.headingKind));
        else
            shipped_.Open((std::filesystem::path(R5520_DATA_DIR) / "KTR5520_ENG.OVL").string());
        sheet_ = std::make_unique<cuiSheet>(context, key.empty() ? generated_ : shipped_,
                                            key.empty() ? kFBitsSheetKey : key, &opener, 1, 0);
        // Every cell notification goes to the editor's CellProc, so the editor both handles
        // commands and decides what each cell shows.
        sheet_->SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return editor_->CellProc(capsule, notify); });
        sheet_->Build();
        sheet_->Show(display, host.bus);
        return *sheet_;
    }
    FBitsEditor& Editor() { return *editor_; }

    // Scans the grid row by row for the first cell with this label and index. A missing tick adds
    // a failure and returns 0,0, so the test goes on.
    GridCoord Tick(int32_t label, int index)
    {
        const GridGeometry& grid = sheet_->Grid();
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < grid.ColCount(); ++col)
                if (const cmcCellObj& cell = sheet_->GetCell(col, row); cell.Label == label && cell.Index == index)
                    return {col, row};
        ADD_FAILURE() << "no tick " << index;
        return {0, 0};
    }
    // Sends the command to the tick's cell through the sheet's cell action. The default is the
    // space command.
    void Press(int index, int32_t command = kCommandSpace, int32_t label = CL_FBits)
    {
        const GridCoord at = Tick(label, index);
        sheet_->DoCellAction(at.col, at.row, command);
    }
    // The tick cell as it is shown (no painting).
    cmcCellCapsule Shown(int index, int32_t label = CL_FBits)
    {
        const GridCoord at = Tick(label, index);
        cmcCellCapsule capsule;
        // The capsule is filled as for drawing, then passed quietly through CellProc, so its
        // DisplayText and Flags are what the editor sets.
        sheet_->FillCellCapsule(at.col, at.row, capsule);
        editor_->CellProc(capsule, CellNotify::Quiet);
        return capsule;
    }

    void Heard(const cmcEvent& event) { events.push_back(event.Id); }

    FakeCellHost host;
    RecordingDisplay display;
    cmcCellObj openerCell;
    cmcCellCapsule opener;
    std::vector<Answer> answers;
    std::vector<int32_t> events;

private:
    cmcGTex generated_;
    cmcGTex shipped_;
    std::unique_ptr<FBitsEditor> editor_;
    std::unique_ptr<cuiSheet> sheet_;
};

// No bits set at the start, ticks 1 to 8, ten-is-zero headings.
constexpr FBitsEditor::Setup kByte{0, 1, 8, kFBitsHeadingDigitTenIsZero, 0, false};

TEST_F(FBitsEditorTest, SpaceAndDoubleClickOnTickKToggleBit26MinusK)
{
    Open(kByte);
    // Each press XORs the tick's bit into the pattern, so pressing 1, 3 and 8 gives Bit(1) |
    // Bit(3) | Bit(8), and a double-click on 3 removes that bit again.
    uint32_t expected = 0;
    for (const int k : {1, 3, 8}) {
        SCOPED_TRACE(k);
        Press(k);
        expected ^= Bit(k);
        EXPECT_EQ(Editor().Pattern(), expected);
        EXPECT_EQ(Shown(k).DisplayText, "o") << "a set bit shows its letter";
    }
    Press(3, kCommandDoubleClick);
    EXPECT_EQ(Editor().Pattern(), Bit(1) | Bit(8));
    EXPECT_EQ(Shown(3).DisplayText, "");
    Press(2, kCommandEnter);
    EXPECT_EQ(Editor().Pattern(), Bit(1) | Bit(8)) << "other keys change nothing";
    EXPECT_TRUE(answers.empty()) << "nothing is answered before the window ends";
}

// How a window run ends: each member stands for one or two of the editor's end calls.
enum class End { Ok, Cancel, Close, CancelThenClose, OkThenClose };

TEST_F(FBitsEditorTest, TheOpenerIsAnsweredOnceOrNever)
{
    struct Case {
        const char* name;
        End end;
        bool answered;
    };
    const Case cases[] = {
        {"OK", End::Ok, true},
        {"Cancel, Escape, the opener closing", End::Cancel, false},
        {"a click outside, deactivation, event 21", End::Close, true},
        {"cancelled first, closed afterwards", End::CancelThenClose, false},
        {"OK, then the close that follows it", End::OkThenClose, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Open(kByte);
        Press(2);
        // Apply and Close return true only for the call that answers the opener. After Cancel or
        // an earlier Apply, Close returns false, and a second Apply does too.
        switch (c.end) {
        case End::Ok: EXPECT_TRUE(Editor().Apply()); break;
        case End::Cancel: Editor().Cancel(); break;
        case End::Close: EXPECT_TRUE(Editor().Close()); break;
        case End::CancelThenClose:
            Editor().Cancel();
            EXPECT_FALSE(Editor().Close());
            break;
        case End::OkThenClose:
            Editor().Apply();
            EXPECT_FALSE(Editor().Close());
            EXPECT_FALSE(Editor().Apply());
            break;
        }
        // Every ending leaves the editor finished, whether it answered or not.
        EXPECT_TRUE(Editor().IsFinished());
        ASSERT_EQ(answers.size(), c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(answers[0].editMode, CellEditMode::Answer);
            EXPECT_EQ(answers[0].command, kCommandShow);
            // Pressing tick 2 made the pattern Bit(2) = 1 << 24, which reaches the opener as the
            // text 16777216.
            EXPECT_EQ(answers[0].typedText, std::to_string(Bit(2)));
            EXPECT_EQ(answers[0].ownerLabel, 1);
        }
    }
}

// At most three sentences: the fourth disables OK and marks the ticks; a close then must
// not store what OK refuses.
TEST_F(FBitsEditorTest, AFourthSentenceDisablesOkAndACloseThenCancels)
{
    // Sentence headings over ticks 1 to 5, where a fourth set bit is one too many.
    Open({0, 1, 5, kFBitsHeadingSentences, 1, false});
    std::vector<bool> reported;
    // onOkEnabled is called after each press with the current state, so three good presses report
    // true three times before the fourth reports false.
    Editor().onOkEnabled = [&](bool enabled) { reported.push_back(enabled); };
    for (const int k : {1, 2, 3})
        Press(k);
    EXPECT_TRUE(Editor().OkEnabled());
    EXPECT_EQ(Shown(1).Flags & kCapsuleError, 0);
    Press(4);
    EXPECT_FALSE(Editor().OkEnabled());
    EXPECT_EQ(reported, (std::vector<bool>{true, true, true, false}));
    EXPECT_NE(Shown(1).Flags & kCapsuleError, 0) << "every tick asks for the mark";
    EXPECT_NE(Shown(5).Flags & kCapsuleError, 0);
    // At least four EV_RefreshAllCells are heard after the four presses.
    EXPECT_GE(std::ranges::count(events, EV_RefreshAllCells), 4);

    Press(2);
    EXPECT_TRUE(Editor().OkEnabled()) << "clearing one enables OK again";
    EXPECT_EQ(reported.back(), true);
    // Setting 5 makes four bits again. Close then refuses to answer and returns false, but still
    // finishes the window.
    Press(5);
    ASSERT_FALSE(Editor().OkEnabled());
    EXPECT_FALSE(Editor().Close());
    EXPECT_TRUE(Editor().IsFinished());
    EXPECT_TRUE(answers.empty());
}

// The shipped rights sheet under the model's rules: a maker's mark locks the
// administrator's mark of the same kind.
TEST_F(FBitsEditorTest, TheMakersMarkLocksTheAdministratorsMark)
{
    // The shipped access-rights sheet, whose ticks carry CL_FBits_AR.
    Open({0, 1, 8, kFBitsHeadingBitNumber, 1, true}, "GI_Sheet_Win_AccessRights");
    Press(3, kCommandSpace, CL_FBits_AR);
    EXPECT_EQ(Editor().Pattern(), Bit(3)) << "free while position 1 is clear";
    // Clears 3 again, then sets 1, which locks 3.
    Press(3, kCommandSpace, CL_FBits_AR);
    Press(1, kCommandSpace, CL_FBits_AR);
    EXPECT_TRUE(Editor().IsLocked(3));
    Press(3, kCommandSpace, CL_FBits_AR);
    EXPECT_EQ(Editor().Pattern(), Bit(1)) << "position 3 ignores commands while position 1 is set";
    EXPECT_EQ(Shown(3, CL_FBits_AR).DisplayText, "-----");
    // Position 5 locks 7 in the same way, so the press on 7 changes nothing.
    Press(5, kCommandDoubleClick, CL_FBits_AR);
    Press(7, kCommandSpace, CL_FBits_AR);
    EXPECT_EQ(Editor().Pattern(), Bit(1) | Bit(5));
    Press(1, kCommandSpace, CL_FBits_AR);
    Press(3, kCommandSpace, CL_FBits_AR);
    EXPECT_EQ(Editor().Pattern(), Bit(3) | Bit(5)) << "free again once position 1 is cleared";
}

// A set bit is drawn as the tick in the font colour; a locked cell in silver dashes.
TEST_F(FBitsEditorTest, ASetBitPaintsTheTickAndALockedCellItsDashes)
{
    // Starts with Bit(1) set, so tick 1 is drawn as a tick and tick 3 is locked.
    cuiSheet& sheet = Open({Bit(1), 1, 8, kFBitsHeadingBitNumber, 1, true}, "GI_Sheet_Win_AccessRights");
    const GridCoord set = Tick(CL_FBits_AR, 1);
    const CellRect rect = sheet.Grid().GetCellRect(set.col, set.row);
    RecordingPainter painter;
    sheet.DrawCell(set.col, set.row, rect, painter);
    const auto polygons = painter.OpsOf(PaintOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The one polygon must match TickMarkPoints with the rounded origin, point for point, drawn in
    // the first font colour the painter was given.
    const auto corners = TickMarkPoints(rect, TickOrigin::Rounded);
    ASSERT_EQ(polygons[0].points.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(polygons[0].points[i], (platform::PaintPoint{corners[i].x, corners[i].y}));
    EXPECT_EQ(polygons[0].colour, painter.fontColors.front());

    RecordingPainter lockedPainter;
    const GridCoord locked = Tick(CL_FBits_AR, 3);
    sheet.DrawCell(locked.col, locked.row, sheet.Grid().GetCellRect(locked.col, locked.row), lockedPainter);
    const auto texts = lockedPainter.OpsOf(PaintOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "-----");
    // A locked cell shows only its dashes in 0xC0C0C0, with no tick polygon.
    EXPECT_EQ(texts[0].colour, 0xC0C0C0u);
    EXPECT_TRUE(lockedPainter.OpsOf(PaintOp::Polygon).empty());
}

} // namespace
