/*
 * Drives a shown cuiSheet through InteractionFixture's fake display and bus, then reads back the
 * cursor, the commands that reached the notify callback, marks, editors, menus, repaints and bus
 * events. Key, wheel, mouse, menu and editor input goes in through the Grid*, Editor* and
 * MenuItemClick entry points. Each test can set `answer` to shape the frame's reply to a command,
 * and that reply steps the sheet through clearing marks, in-place editing, jumps with replayed
 * keys, and refused or locked ranges. Most tests call Shown(), move the cursor with Put(), and
 * clear `calls` so that only the command under test is counted. Popup sheets are built by hand
 * with an opener capsule, and the commands they send go to the opener's cell.
 */
#include "tests/sheets/InteractionFixture.h"

#include "cells/CellEditor.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using testing_support::InteractionFixture;

class SheetInteraction : public InteractionFixture {};

TEST_F(SheetInteraction, ShowingPutsTheCursorOnTheFirstSelectableCell)
{
    cuiSheet& s = Shown();
    EXPECT_EQ(s.Current(), At(kName, 1));
}

TEST_F(SheetInteraction, KeysMoveTheCursorOrGoToTheCell)
{
    struct Case {
        const char* what;
        GridCoord start;
        int key;
        bool ctrl;
        GridCoord end;
        int32_t command; // sent to the start cell, 0 for none
        bool handled;
    };
    // Each case puts the cursor on `start`, presses `key`, and checks three things: the cell the
    // cursor ends on, whether GridKeyDown reports the key as handled, and which command, if any,
    // went to the start cell. At the first or last selectable cell, Left and Right send a command
    // instead of moving. F1 and F12 send their key code times 256, so F1 gives 112 * 256 = 28672.
    // Ctrl+Down and a plain letter (65) return false, which leaves them to the grid.
    const Case cases[] = {
        {"Right on the last selectable cell of a row", {kMode, 1}, kVkRight, false, {kMode, 1}, 9984, true},
        {"Right where the row ends: the next column's cell nearest the row", {kFreqR, 7}, kVkRight, false,
         {kFreqT, 2}, 0, true},
        {"Left on the first", {kName, 1}, kVkLeft, false, {kName, 1}, 9472, true},
        {"Right skips the T cell", {kName, 1}, kVkRight, false, {kFreqR, 1}, 0, true},
        {"Down straight along the column, over holes", {kMode, 4}, kVkDown, false, {kMode, 6}, 0, true},
        {"Down where the column ends: nearest, leftmost of two", {kFreqT, 2}, kVkDown, false, {kFreqR, 3}, 0, true},
        {"Page Down stops at the last reachable cell", {kName, 1}, kVkNext, false, {kName, 7}, 0, true},
        {"Page Up stops at the first", {kName, 7}, kVkPrior, false, {kName, 1}, 0, true},
        {"Home does nothing", {kFreqR, 4}, kVkHome, false, {kFreqR, 4}, 0, true},
        {"End does nothing", {kFreqR, 4}, kVkEnd, false, {kFreqR, 4}, 0, true},
        {"Ctrl+Down is left to the grid", {kFreqR, 4}, kVkDown, true, {kFreqR, 4}, 0, false},
        {"F1 goes to the cell", {kFreqR, 4}, kVkF1, false, {kFreqR, 4}, 112 * 256, true},
        {"F12 goes to the cell", {kFreqR, 4}, kVkF12, false, {kFreqR, 4}, 123 * 256, true},
        {"an unknown key is left to the grid", {kFreqR, 4}, 65, false, {kFreqR, 4}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cuiSheet& s = Shown();
        Put(c.start.col, c.start.row);
        // Put may send commands of its own, so the list is cleared to keep only those caused by
        // this key.
        calls.clear();
        EXPECT_EQ(s.GridKeyDown(c.key, c.ctrl), c.handled);
        EXPECT_EQ(s.Current(), c.end);
        const auto sent = Commands();
        if (c.command == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            // Every command a key sends here is expected to carry the Report notify and to target
            // the cell the cursor started on.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, c.command);
            EXPECT_EQ(sent[0].cell, CellAt(c.start.col, c.start.row));
            EXPECT_EQ(sent[0].notify, CellNotify::Report);
        }
    }
}

TEST_F(SheetInteraction, APopupWithoutScrollBarsWrapsAtTheEdgesAndOneWithThemStops)
{
    // The same Down from the last row is expected to wrap to row 1 when the popup has no scroll
    // bars, and to stay put when it has them.
    for (const bool scrollBars : {false, true}) {
        SCOPED_TRACE(scrollBars ? "scroll bars" : "no scroll bars");
        display.scrollBars = scrollBars;
        cuiSheet& s = Shown("(FixedCols=1)(FixedRows=1)", true);
        Put(kName, 7);
        s.GridKeyDown(kVkDown, false);
        EXPECT_EQ(s.Current(), scrollBars ? At(kName, 7) : At(kName, 1));
    }
}

// A notch is 120 units, and a negative delta moves down.
TEST_F(SheetInteraction, TheWheelMovesOneRowPerNotchAndAddsUpSmallTurns)
{
    cuiSheet& s = Shown();
    Put(kName, 4);
    EXPECT_TRUE(s.GridWheel(-120));
    EXPECT_EQ(s.Current(), At(kName, 5));
    EXPECT_TRUE(s.GridWheel(120));
    EXPECT_EQ(s.Current(), At(kName, 4));
    // Seven turns of -15 add up to -105, short of a notch, so the cursor stays. The eighth turn
    // reaches -120 and moves one row.
    for (int i = 0; i < 7; ++i)
        s.GridWheel(-15);
    EXPECT_EQ(s.Current(), At(kName, 4)) << "seven eighths of a notch move nothing";
    s.GridWheel(-15);
    EXPECT_EQ(s.Current(), At(kName, 5));
}

TEST_F(SheetInteraction, ATypedCharacterGoesToTheCurrentCellAsASignedByte)
{
    cuiSheet& s = Shown();
    Put(kFreqR, 2);
    s.GridKeyPress('7');
    // 0xE9 is above 127, so sent as a signed byte it arrives as a negative command.
    s.GridKeyPress(0xE9);
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, '7');
    EXPECT_EQ(sent[0].cell, CellAt(kFreqR, 2));
    EXPECT_LT(sent[1].command, 0);
}

TEST_F(SheetInteraction, ResultsClearMarksOrOpenTheEditorWithTheAnswer)
{
    cuiSheet& s = Shown();
    Put(kName, 1);
    // Shift during Down makes the move mark rows instead of only moving the cursor.
    display.shift = true;
    s.GridKeyDown(kVkDown, false);
    display.shift = false;
    ASSERT_TRUE(s.Cursor().MarksPresent());
    // Result 1 clears them.
    answer = [](cmcCellCapsule&) { return CellAnswer::Popup; };
    // The Popup answer clears the marks that the Shift+Down left.
    s.GridKeyPress('x');
    EXPECT_FALSE(s.Cursor().MarksPresent());
    EXPECT_FALSE(s.IsCellSelected(kName, 1));
    // Result 2 opens the editor with the text and selection of the answer.
    answer = [](cmcCellCapsule& capsule) {
        capsule.DisplayText = "5";
        capsule.SelStart = 1;
        capsule.SelLength = 0;
        return CellAnswer::InPlace;
    };
    s.GridKeyPress('5');
    ASSERT_EQ(display.editors.size(), 1u);
    EXPECT_EQ(display.editors[0].text, "5");
    EXPECT_EQ(display.editors[0].selStart, 1);
    EXPECT_EQ(display.editors[0].selLength, 0);
    EXPECT_TRUE(s.Editor().Visible());
    // The editor opens on the current cell, which the earlier Shift+Down moved from row 1 to row
    // 2.
    EXPECT_EQ(s.Editor().Cell(), At(kName, 2));
}

TEST_F(SheetInteraction, AJumpWithAFollowUpReplaysTheKeyOnTheTargetWithShrinkingPauses)
{
    cuiSheet& s = Shown();
    const int32_t freqLabel = s.GetCell(kFreqR, 4).Label;
    // Typing in an empty row's name goes to that row's frequency, and the key with it.
    answer = [&](cmcCellCapsule& capsule) {
        if (capsule.Cell == CellAt(kName, 4)) {
            capsule.JumpRequest = true;
            capsule.JumpCategory = capsule.Cell->Category;
            capsule.JumpLabel = freqLabel;
            capsule.JumpIndex = capsule.Cell->Index;
            capsule.ForwardKey = capsule.Command;
        }
        return CellAnswer::None;
    };
    Put(kName, 4);
    calls.clear();
    s.GridKeyPress('5');
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].cell, CellAt(kFreqR, 4));
    EXPECT_EQ(sent[1].command, '5');
    EXPECT_EQ(s.Current(), At(kFreqR, 4));
    // One replay means one pause, here 30, and one repaint before the key is sent again.
    EXPECT_EQ(pauses, (std::vector<int>{30}));
    EXPECT_EQ(display.repaints, 1);
}

TEST_F(SheetInteraction, AJumpToACellThatIsNotThereEndsTheChain)
{
    cuiSheet& s = Shown();
    const int32_t freqLabel = s.GetCell(kFreqR, 4).Label;
    // Row 5 has no frequency cell: the jump finds nothing and must not replay for ever.
    answer = [&](cmcCellCapsule& capsule) {
        capsule.JumpRequest = true;
        capsule.JumpCategory = capsule.Cell->Category;
        capsule.JumpLabel = freqLabel;
        capsule.JumpIndex = capsule.Cell->Index;
        capsule.ForwardKey = '5';
        return CellAnswer::None;
    };
    Put(kName, 5);
    calls.clear();
    s.GridKeyPress('5');
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_EQ(s.Current(), At(kName, 5));
    EXPECT_TRUE(pauses.empty());
}

TEST_F(SheetInteraction, AChainOfFollowUpsIsCutAfterEight)
{
    cuiSheet& s = Shown();
    // A cell that jumps to itself with a key every time.
    answer = [](cmcCellCapsule& capsule) {
        capsule.JumpRequest = true;
        capsule.JumpCategory = capsule.Cell->Category;
        capsule.JumpLabel = capsule.Cell->Label;
        capsule.JumpIndex = capsule.Cell->Index;
        capsule.ForwardKey = 'a';
        return CellAnswer::None;
    };
    Put(kFreqR, 4);
    calls.clear();
    s.GridKeyPress('a');
    EXPECT_EQ(Commands().size(), static_cast<size_t>(cuiSheet::kMaxFollowUps));
    // The test expects kMaxFollowUps sends in all. The pauses drop by 6 from 30, and five of them
    // are recorded.
    EXPECT_EQ(pauses, (std::vector<int>{30, 24, 18, 12, 6}));
}

TEST_F(SheetInteraction, EveryCommandSendsOneMenuRefresh)
{
    cuiSheet& s = Shown();
    ListenToBus();
    Put(kFreqR, 4);
    events.clear();
    s.GridKeyPress('1');
    // Exactly one EV_RefreshMenus is expected per command.
    EXPECT_EQ(CountEvents(EV_RefreshMenus), 1);
}

TEST_F(SheetInteraction, APopupSheetActsOnlyOnEnterAndDoubleClickForItsOpener)
{
    // The opener's capsule, as the chooser was opened with it.
    cmcCellObj openerCell;
    cmcCellCapsule opener;
    opener.Cell = &openerCell;
    table.SetTable(Definition("(FixedCols=1)(FixedRows=1)").Lines("P"));
    auto popup = std::make_unique<cuiSheet>(context, table, "P", &opener);
    popup->SetPopupSheet(true);
    const cmcCellObj* chosenCell = nullptr;
    int32_t chosenCommand = -1;
    // The lambda records each call itself. Only a call with an owner capsule and no Canvas is
    // taken as the choice, because painting calls carry a Canvas.
    popup->SetNotify([&](cmcCellCapsule& capsule, CellNotify notify) {
        calls.push_back({capsule.Cell, capsule.Command, 0, capsule.EditMode, "", notify, capsule.Canvas != nullptr, {}});
        if (capsule.OwnerCapsule && capsule.Canvas == nullptr) {
            chosenCell = capsule.OwnerCapsule->Cell;
            chosenCommand = capsule.OwnerCapsule->Command;
        }
        return CellAnswer::None;
    });
    popup->Build();
    popup->Show(display, host.bus);
    popup->SetCurrentCell(kName, 3 + 1);
    calls.clear();
    // A plain key in a popup is expected to send nothing and to leave the popup open.
    popup->GridKeyPress('a');
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(display.popupCloses, 0);
    popup->GridKeyPress(kCommandEnter);
    auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cell, &openerCell);
    // Enter reaches the opener's cell in Answer mode. Its owner capsule names the popup's current
    // cell and command 0, and the popup closes once.
    EXPECT_EQ(sent[0].editMode, CellEditMode::Answer);
    EXPECT_EQ(chosenCell, &popup->GetCell(kName, 4));
    EXPECT_EQ(chosenCommand, 0);
    EXPECT_EQ(display.popupCloses, 1);
}

TEST_F(SheetInteraction, InAPopupTheMouseChoosesAndOneClickActs)
{
    cmcCellObj openerCell;
    cmcCellCapsule opener;
    opener.Cell = &openerCell;
    table.SetTable(Definition("(FixedCols=1)(FixedRows=1)").Lines("P"));
    auto popup = std::make_unique<cuiSheet>(context, table, "P", &opener);
    popup->SetPopupSheet(true);
    popup->SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return Called(capsule, notify); });
    popup->Build();
    // Fixed row heights, column widths and client size give GetCellRect known pixel rectangles for
    // the mouse positions below.
    for (int row = 0; row < popup->Grid().RowCount(); ++row)
        popup->Grid().SetRowHeight(row, 20);
    for (int col = 0; col < popup->Grid().ColCount(); ++col)
        popup->Grid().SetColWidth(col, 40);
    popup->Grid().SetClientSize(400, 300);
    popup->Show(display, host.bus);
    const CellRect mode = popup->Grid().GetCellRect(kMode, 4);
    popup->GridMouseMove(mode.left + 2, mode.top + 2);
    EXPECT_EQ(popup->Current(), At(kMode, 4)) << "the cursor follows the mouse";
    // Column 4 of row 4 is a hole. Moving over it is expected to leave the cursor on the last cell
    // it reached.
    const CellRect hole = popup->Grid().GetCellRect(4, 4);
    popup->GridMouseMove(hole.left + 2, hole.top + 2);
    EXPECT_EQ(popup->Current(), At(kMode, 4)) << "not onto a hole";
    calls.clear();
    // In a popup, one left-button release on a cell acts at once and closes the popup, with no
    // Enter needed.
    popup->GridMouseUp(SheetButton::Left, mode.left + 2, mode.top + 2);
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cell, &openerCell);
    EXPECT_EQ(display.popupCloses, 1);
}

TEST_F(SheetInteraction, ShiftDownOnALineSheetHighlightsBothWholeRowsAndAPlainMoveClears)
{
    cuiSheet& s = Shown();
    Put(kFreqR, 1);
    display.shift = true;
    s.GridKeyDown(kVkDown, false);
    display.shift = false;
    EXPECT_TRUE(s.Cursor().MarksPresent());
    // Rows 1 and 2 are checked over data columns 1 to 5. Fixed column 0 and row 3 must stay
    // unmarked.
    for (const int row : {1, 2})
        for (int col = 1; col < 6; ++col)
            EXPECT_TRUE(s.IsCellSelected(col, row)) << col << "," << row;
    EXPECT_FALSE(s.IsCellSelected(0, 1)) << "fixed columns are not highlighted";
    EXPECT_FALSE(s.IsCellSelected(kFreqR, 3));
    // The capsule carries the marked index range.
    cmcCellCapsule capsule;
    // The marked rows 1 and 2 reach the frame as the index range 0..1, with the sheet itself in
    // Range.Sheet.
    s.FillCellCapsule(kFreqR, 2, capsule);
    EXPECT_TRUE(capsule.Range.Flags & kRangeGiven);
    EXPECT_EQ(capsule.Range.First, 0);
    EXPECT_EQ(capsule.Range.Last, 1);
    EXPECT_EQ(capsule.Range.Sheet, &s);
    EXPECT_TRUE(capsule.Flags & kCapsuleCurrentCell);
    // A Down without Shift clears every mark, both the cursor's and the highlighted cells.
    s.GridKeyDown(kVkDown, false);
    EXPECT_FALSE(s.Cursor().MarksPresent());
    EXPECT_FALSE(s.IsCellSelected(kFreqR, 1));
    EXPECT_FALSE(s.IsCellSelected(kName, 2));
}

TEST_F(SheetInteraction, DraggingExtendsTheMarksAndTheListLockStopsIt)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        cuiSheet& s = Shown();
        // The lock function is asked when the drag ends. Returning true keeps the drag from
        // extending the marks.
        s.SetMarkLock([locked] { return locked; });
        Put(kName, 1);
        s.GridMouseDown(SheetButton::Left, 50, 30);
        bool canSelect = true;
        // This stands in for the grid widget, which selects cells and moves its current cell as
        // the mouse drags.
        s.GridSelectCell(kName, 4, canSelect); // the grid follows the mouse
        s.Grid().SetCurrent(kName, 4);
        s.GridMouseUp(SheetButton::Left, 50, 90);
        EXPECT_EQ(s.Cursor().MarksPresent(), !locked);
        EXPECT_EQ(s.IsCellSelected(kName, 2), !locked);
    }
}

TEST_F(SheetInteraction, ARefusedRangeFromTheFrameMarksExactlyThoseRows)
{
    cuiSheet& s = Shown();
    // The frame hands back a refused range with First 1 and Last 3.
    answer = [](cmcCellCapsule& capsule) {
        capsule.Range.Flags |= kRangeRefused;
        capsule.Range.First = 1;
        capsule.Range.Last = 3;
        return CellAnswer::None;
    };
    Put(kName, 1);
    s.GridKeyPress('x');
    EXPECT_TRUE(s.Cursor().MarksPresent());
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(s.IsCellSelected(kMode, row), row == 2 || row == 4) << row;
    EXPECT_EQ(s.Cursor().Anchor().row, 4);
}

// Rows the frame refused because they are locked: the sheet tells the person once, then
// marks them as any refused rows.
TEST_F(SheetInteraction, LockedRowsFromTheFrameAreToldInABoxAndMarked)
{
    testing_support::ScriptedPrompter prompter;
    cuiSheet& s = Shown();
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "refused only");
        prompter.boxes.clear();
        answer = [locked](cmcCellCapsule& capsule) {
            // Refused alone only marks rows, while adding kRangeLocked also shows one box.
            capsule.Range.Flags |= kRangeRefused | (locked ? kRangeLocked : 0);
            capsule.Range.First = 1;
            capsule.Range.Last = 3;
            return CellAnswer::None;
        };
        Put(kName, 1);
        s.GridKeyPress('x');
        EXPECT_EQ(s.IsCellSelected(kMode, 2), true);
        if (!locked) {
            EXPECT_TRUE(prompter.boxes.empty());
            continue;
        }
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // The box takes its title from GI_Sys_AppTitle and its text from the
        // GI_AppMess_ChErr_FactoryLocked lines, joined with a newline, in the fixture's main
        // texts.
        EXPECT_EQ(prompter.boxes[0].title, "R5520 Test");
        EXPECT_EQ(prompter.boxes[0].text, "Rows are locked.\nThey stay as they are.");
        EXPECT_EQ(prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
        EXPECT_EQ(prompter.boxes[0].buttons, platform::Prompter::Buttons::Ok);
    }
}

TEST_F(SheetInteraction, RedrawMasksRepaintTheVisibleCellsTheyName)
{
    using Cells = std::set<std::pair<int, int>>;
    cuiSheet& s = Shown();
    ListenToBus();
    const int32_t nameLabel = s.GetCell(kName, 1).Label;
    const int32_t headerLabel = s.GetCell(kName, 0).Label;
    struct Case {
        const char* what;
        std::function<void()> ask;
        Cells expected;
    };
    // Builds an action that fills a capsule for the cell and reports `mask` through its OnChange,
    // as a cell case would.
    const auto capsuleOf = [&](int col, int row, CellChange mask) {
        return [&, col, row, mask] {
            cmcCellCapsule capsule;
            s.FillCellCapsule(col, row, capsule);
            capsule.OnChange(capsule, mask);
        };
    };
    const auto send = [&](int32_t id, intptr_t p2) { return [&, id, p2] { host.bus.Send(id, 0, p2); }; };
    // Every row's name cell shares one label, so a label change repaints column 1 in each row that
    // has a name cell. Row 3 has none.
    const Cells nameCells{{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};
    const Cells header{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // Row 3 holds index 2, and its real cells are columns 0, 3 and 5.
    const Cells index2{{0, 3}, {3, 3}, {5, 3}};
    const Cells index1{{0, 2}, {1, 2}, {3, 2}, {4, 2}, {5, 2}};
    const Cells cases_no_cells{};
    const Case cases[] = {
        {"the cell", capsuleOf(kFreqR, 3, CellChange::Cell), {{3, 3}}},
        {"its label", capsuleOf(kName, 2, CellChange::Label), nameCells},
        {"event 15: the label, continuations with it", send(EV_RefreshLabel, headerLabel), header},
        {"event 15 by number", send(EV_RefreshLabel, nameLabel), nameCells},
        {"its index", capsuleOf(kFreqR, 3, CellChange::Index), index2},
        {"event 16", send(EV_RefreshIndex, 2), index2},
        {"the index of an empty cell: nothing is real", capsuleOf(4, 3, CellChange::Index), cases_no_cells},
        {"next to the index in the category", capsuleOf(kMode, 2, CellChange::NearIndex),
         [] {
             Cells cells;
             for (int row = 1; row <= 3; ++row)
                 for (int col = 1; col < 6; ++col)
                     if (col != 2 && !(row == 3 && (col == 1 || col == 4)))
                         cells.insert({col, row});
             return cells;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.invalidated.clear();
        c.ask();
        EXPECT_EQ(display.invalidated, c.expected);
    }
    // Mask 128 (at most) and 64 (at least) split the rows at the index.
    display.invalidated.clear();
    host.bus.Send(EV_RefreshIndexAtMost, 0, 0);
    for (const auto& cell : display.invalidated)
        EXPECT_TRUE(cell.second <= 1) << cell.first << "," << cell.second;
    EXPECT_TRUE(display.invalidated.count({kMode, 1}));
    display.invalidated.clear();
    host.bus.Send(EV_RefreshIndexAtLeast, 0, 6);
    // At least index 6 leaves only row 7, and only that row's real cells.
    EXPECT_EQ(display.invalidated, (Cells{{0, 7}, {1, 7}, {3, 7}}));
    display.invalidated.clear();
    host.bus.Send(EV_RefreshAllCells);
    EXPECT_TRUE(display.invalidated.count({0, 0}));
    EXPECT_FALSE(display.invalidated.count({2, 1})) << "T cells are empty cells";
}

TEST_F(SheetInteraction, EditorEnterSendsTheTextOnceAndEscapeLeavesTheCell)
{
    cuiSheet& s = Shown();
    Put(kFreqR, 2);
    s.OpenEditor(kFreqR, 2, "", 0, 0);
    s.Editor().TextChanged("14200");
    calls.clear();
    // Return commits the typed text as one Typed command with command 0, then hides the editor.
    EXPECT_TRUE(s.EditorKeyDown(kVkReturn));
    auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cell, CellAt(kFreqR, 2));
    EXPECT_EQ(sent[0].typedText, "14200");
    EXPECT_EQ(sent[0].editMode, CellEditMode::Typed);
    EXPECT_EQ(sent[0].command, 0);
    EXPECT_FALSE(s.Editor().Visible());
    // Nothing is left to commit once Return has committed, so a second commit sends nothing.
    s.CommitEditor();
    EXPECT_EQ(Commands().size(), 1u) << "a second commit sends nothing";

    s.OpenEditor(kFreqR, 2, "", 0, 0);
    s.Editor().TextChanged("999");
    calls.clear();
    // Escape drops the text without a command and gives focus back to the grid.
    EXPECT_TRUE(s.EditorKeyDown(kVkEscape));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(s.Editor().Visible());
    EXPECT_TRUE(display.gridFocus);
}

TEST_F(SheetInteraction, EditorUpAndDownCommitAndMove)
{
    cuiSheet& s = Shown();
    s.OpenEditor(kFreqR, 2, "", 0, 0);
    s.Editor().TextChanged("7");
    calls.clear();
    // Down commits "7" first and then moves the cursor one row down.
    s.EditorKeyDown(kVkDown);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].typedText, "7");
    EXPECT_EQ(s.Current(), At(kFreqR, 3));
}

TEST_F(SheetInteraction, EndEditingOnTheBusCommitsAtOnce)
{
    cuiSheet& s = Shown();
    s.OpenEditor(kFreqR, 2, "", 0, 0);
    s.Editor().TextChanged("14200");
    calls.clear();
    // The commit has to happen inside Send, so the command list is checked right after the call.
    host.bus.Send(EV_EndEditing);
    auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u) << "committed before Send returns";
    EXPECT_EQ(sent[0].typedText, "14200");
}

TEST_F(SheetInteraction, TheEditorCallbackReopensOnlyOnTheCurrentCellWhenAsked)
{
    cuiSheet& s = Shown();
    Put(kFreqR, 2);
    cmcCellCapsule other;
    s.FillCellCapsule(kMode, 2, other);
    other.DisplayText = "x";
    // The other cell is not current, so this request to reopen is ignored even though it asks with
    // true.
    other.OnEditor(other, true);
    cmcCellCapsule here;
    s.FillCellCapsule(kFreqR, 2, here);
    here.DisplayText = "y";
    // Asking with false on the current cell opens nothing. Only true opens the editor, with the
    // capsule's DisplayText.
    here.OnEditor(here, false);
    EXPECT_TRUE(display.editors.empty());
    here.OnEditor(here, true);
    ASSERT_EQ(display.editors.size(), 1u);
    EXPECT_EQ(display.editors[0].text, "y");
}

TEST_F(SheetInteraction, ASheetRetiredByItsOwnCommandStopsAndItsCapsulesReachNothing)
{
    cuiSheet& s = Shown();
    ListenToBus();
    cmcCellCapsule kept;
    // Retire runs inside the sheet's own command. The repaint, jump and InPlace editor the answer
    // asks for must then all be dropped.
    answer = [&](cmcCellCapsule& capsule) {
        s.Retire();
        kept = capsule;
        capsule.OnChange(capsule, CellChange::All);
        capsule.JumpRequest = true;
        capsule.JumpCategory = capsule.Cell->Category;
        capsule.JumpLabel = capsule.Cell->Label;
        capsule.JumpIndex = capsule.Cell->Index;
        capsule.ForwardKey = 'a';
        return CellAnswer::InPlace;
    };
    Put(kFreqR, 2);
    events.clear();
    display.invalidated.clear();
    s.GridKeyPress('a');
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_TRUE(s.IsClosing());
    EXPECT_TRUE(display.invalidated.empty());
    EXPECT_TRUE(display.editors.empty());
    EXPECT_EQ(CountEvents(EV_ObjectClosing), 1);
    // A retired sheet sends EV_ObjectClosing once and no menu refresh after its command.
    EXPECT_EQ(CountEvents(EV_RefreshMenus), 0);
    DropSheet();
    // A case that kept the capsule calls back into the gone sheet: nothing happens.
    kept.OnChange(kept, CellChange::All);
    kept.OnEditor(kept, true);
    EXPECT_TRUE(display.invalidated.empty());
}

TEST_F(SheetInteraction, RetiringCommitsTheOpenEditorAndLeavesTheBus)
{
    cuiSheet& s = Shown();
    ListenToBus();
    s.OpenEditor(kFreqR, 2, "", 0, 0);
    s.Editor().TextChanged("3");
    calls.clear();
    // Retiring commits the open editor's text before the sheet leaves the bus.
    s.Retire();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].typedText, "3");
    calls.clear();
    host.bus.Send(EV_EndEditing);
    host.bus.Send(EV_RefreshAllCells);
    // Neither bus event reaches the retired sheet.
    EXPECT_TRUE(calls.empty());
}

TEST_F(SheetInteraction, ColumnDragsStayBetweenTenAndTheDataArea)
{
    cuiSheet& s = Shown();
    struct Case {
        int dragged;
        int clientWidth;
        int expected;
    };
    // Widths are held at 10 at least. The most allowed depends on the client width: 2000 becomes
    // 360 in 400 and 650 in 1000. A 30-pixel client still gives 10.
    const Case cases[] = {{5, 400, 10}, {100, 400, 100}, {2000, 400, 360}, {2000, 1000, 650}, {300, 30, 10}};
    for (const Case& c : cases) {
        s.Grid().SetClientSize(c.clientWidth, 300);
        s.Grid().SetColWidth(kFreqR, c.dragged);
        // The limits are applied when ColWidthsChanged runs, not when SetColWidth is called.
        s.ColWidthsChanged();
        EXPECT_EQ(s.Grid().ColWidth(kFreqR), c.expected) << c.dragged << " in " << c.clientWidth;
    }
    s.Grid().SetColWidth(0, 3);
    s.ColWidthsChanged();
    EXPECT_EQ(s.Grid().ColWidth(0), 3) << "a column without a selectable data cell is not held";
}

TEST_F(SheetInteraction, RightClickTakesTheCellAndPopsItsMenuUnlessMarksArePresent)
{
    cuiSheet& s = Shown();
    ListenToBus();
    Put(kName, 1);
    const CellRect rect = s.Grid().GetCellRect(kFreqR, 4);
    // With no marks, a right click moves the cursor to the clicked cell and pops that cell's menu.
    s.GridMouseDown(SheetButton::Right, rect.left + 3, rect.top + 3);
    EXPECT_EQ(s.Current(), At(kFreqR, 4));
    ASSERT_EQ(display.menus.size(), 1u);
    EXPECT_EQ(display.menus[0].first, "GI_PMenu_List");
    // With marks, the cursor stays and the menu pops for them.
    display.shift = true;
    s.GridKeyDown(kVkDown, false);
    display.shift = false;
    const GridCoord marked = s.Current();
    const CellRect elsewhere = s.Grid().GetCellRect(kName, 7);
    // With marks present the cursor stays where the marks left it, but a second menu still pops.
    s.GridMouseDown(SheetButton::Right, elsewhere.left + 3, elsewhere.top + 3);
    EXPECT_EQ(s.Current(), marked);
    EXPECT_EQ(display.menus.size(), 2u);
}

TEST_F(SheetInteraction, TheCellMenuIsMirroredIntoTheMainMenuAndIsAboutTheCurrentCell)
{
    cuiSheet& s = Shown();
    ListenToBus();
    events.clear();
    s.GridEnter();
    // Entering the grid removes the mirrored submenu and rebuilds it once.
    ASSERT_EQ(CountEvents(EV_RemoveSubmenu), 1);
    ASSERT_EQ(CountEvents(EV_RebuildSubmenu), 1);
    for (const cmcEvent& event : events) {
        if (event.Id == EV_RebuildSubmenu) {
            // The rebuild event carries 29 in P2, the menu's name as text, and the sheet's menu
            // token in P1.
            EXPECT_EQ(event.P2, 29);
            EXPECT_EQ(event.Text(), "GI_PMenu_List");
            EXPECT_EQ(event.P1, reinterpret_cast<intptr_t>(s.MenuToken()));
        }
    }
    events.clear();
    display.gridFocus = false;
    s.GridExit();
    EXPECT_EQ(CountEvents(EV_RemoveSubmenu), 1);
    EXPECT_EQ(CountEvents(EV_RefreshMenus), 1);
    // Leaving the grid keeps the popup cell on the current cell, so the mirrored menu still
    // applies to it.
    EXPECT_EQ(s.PopupCell(), &s.GetCell(s.Current().col, s.Current().row));
}

TEST_F(SheetInteraction, AMenuItemGoesToTheCurrentCellAsAPopupCommand)
{
    cuiSheet& s = Shown();
    Put(kMode, 2);
    // A menu item goes to the current cell as a popup command, with the command itself left at 0.
    s.MenuItemClick(4711);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].popupCommand, 4711);
    EXPECT_EQ(Commands()[0].command, 0);
    EXPECT_EQ(Commands()[0].cell, CellAt(kMode, 2));
}

TEST_F(SheetInteraction, ADoubleClickSendsOnlyOnTheCurrentCell)
{
    cuiSheet& s = Shown();
    Put(kName, 2);
    const CellRect tCell = s.Grid().GetCellRect(2, 2);
    // The T cell belongs to the current Name cell, so the double click counts as one on the
    // current cell.
    s.GridDblClick(tCell.left + 3, tCell.top + 3); // the T cell belongs to Name
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].command, kCommandDoubleClick);
    const CellRect other = s.Grid().GetCellRect(kMode, 2);
    calls.clear();
    // A double click on a cell that is not current sends nothing.
    s.GridDblClick(other.left + 3, other.top + 3);
    EXPECT_TRUE(Commands().empty());
}

} // namespace
