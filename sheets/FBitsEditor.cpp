/*
 * Edits a bit pattern through a sheet of tick cells and answers the opener once. CellProc hands
 * each cell to BitCellProc when the model's rules apply, or else to DrawBitCell. Both toggle a bit
 * of pattern_ on Space or a double click, draw its tick and ask the sheet to redraw, while cells
 * that are not tick cells go on to procedure_. Apply sends the pattern through procedure_ on a
 * copy of the opener. After Apply, Cancel or Close has ended the editing, nothing more is
 * answered.
 */
#include "sheets/FBitsEditor.h"

#include "cells/CellEditor.h"
#include "cells/CellMarkReasons.h"
#include "cells/TickMark.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "platform/Painter.h"
#include "sheets/FBitsDefinition.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr int kMaxSentences = 3;
constexpr uint32_t kLockedText = 0xC0C0C0; // silver

bool IsToggle(int32_t command) { return command == kCommandSpace || command == kCommandDoubleClick; }

// The positions that lock another while set: position 1 locks 3, position 5 locks 7.
struct Lock {
    int locked;
    int by;
};
constexpr std::array<Lock, 2> kLocks{{{3, 1}, {7, 5}}};

} // namespace

FBitsEditor::FBitsEditor(const cmcCellCapsule& opener, const Setup& setup, cmcEvMan& bus, Procedure procedure)
    : opener_(opener), setup_(setup), bus_(bus),
      procedure_(procedure ? std::move(procedure) : Procedure(&indActiveCell::Proc)), pattern_(setup.pattern)
{
    answerCell_.Label = 1;
    answerOwner_.Cell = &answerCell_;
}

CellAnswer FBitsEditor::CellProc(cmcCellCapsule& capsule, CellNotify notify)
{
    // Under the model's rules only CL_FBits_AR cells get the lock handling; every other cell still
    // passes through DrawBitCell.
    return setup_.modelRules ? BitCellProc(capsule, notify) : DrawBitCell(capsule, notify);
}

int FBitsEditor::SetCount() const { return std::popcount(pattern_); }

bool FBitsEditor::OkEnabled() const
{
    return setup_.headingKind != kFBitsHeadingSentences || SetCount() <= kMaxSentences;
}

bool FBitsEditor::IsLocked(int index) const
{
    if (!setup_.modelRules)
        return false;
    return std::ranges::any_of(kLocks, [&](const Lock& lock) { return lock.locked == index && IsSet(lock.by); });
}

CellAnswer FBitsEditor::DrawBitCell(cmcCellCapsule& capsule, CellNotify notify)
{
    if (!capsule.Cell || capsule.Cell->Label != CL_FBits)
        return procedure_(capsule, notify);
    const int index = capsule.Cell->Index;
    const bool changed = IsToggle(capsule.Command);
    if (changed)
        Toggle(index);
    ShowTick(capsule, IsSet(index));
    // Checked on every draw, so each tick cell raises the error while more than three are set.
    if (setup_.headingKind == kFBitsHeadingSentences && SetCount() > kMaxSentences)
        capsule.RaiseError(kTooManySentencesReason);
    if (!changed)
        return CellAnswer::None;
    Refresh(capsule, CellChange::Cell);
    if (setup_.headingKind == kFBitsHeadingSentences) {
        if (onOkEnabled)
            onOkEnabled(OkEnabled());
        // Every tick cell shows the mark, or stops showing it.
        bus_.Send(EV_RefreshAllCells);
    }
    return CellAnswer::Popup;
}

CellAnswer FBitsEditor::BitCellProc(cmcCellCapsule& capsule, CellNotify notify)
{
    if (!capsule.Cell || capsule.Cell->Label != CL_FBits_AR)
        return DrawBitCell(capsule, notify);
    const int index = capsule.Cell->Index;
    // A locked cell shows dashes in silver and never toggles, whatever the command.
    if (IsLocked(index)) {
        capsule.DisplayText = "-----";
        SetCellAlignment(capsule, kAlignCentre);
        SetCellVerticalPlacement(capsule, kVertMiddle);
        if (capsule.Canvas)
            capsule.Canvas->SetFontColor(kLockedText);
        return CellAnswer::None;
    }
    const bool changed = IsToggle(capsule.Command);
    if (changed)
        Toggle(index);
    ShowTick(capsule, IsSet(index));
    if (!changed)
        return CellAnswer::None;
    // A toggle may lock or free another position: every cell is drawn again.
    Refresh(capsule, CellChange::Cell | CellChange::All);
    return CellAnswer::Popup;
}

void FBitsEditor::ShowTick(cmcCellCapsule& capsule, bool set) const
{
    capsule.DisplayText = set && setup_.displayMode == 0 ? "o" : "";
    // The window centres its ticks to the nearest pixel, the cells of a sheet truncate.
    if (set && setup_.displayMode == 1)
        PaintCellMark(capsule, TickOrigin::Rounded);
}

void FBitsEditor::Toggle(int index)
{
    // Index 1 is bit 25 and index 25 is bit 1; any other index changes nothing.
    if (index >= 1 && index <= 25)
        pattern_ ^= Bit(index);
}

void FBitsEditor::Refresh(cmcCellCapsule& capsule, CellChange mask) const
{
    if (capsule.OnChange)
        capsule.OnChange(capsule, mask);
}

bool FBitsEditor::Apply()
{
    if (IsFinished())
        return false;
    // Set before the procedure runs, so an Apply or Close reached from inside it answers false.
    applied_ = true;
    cmcCellCapsule answer = opener_;
    answer.EditMode = CellEditMode::Answer;
    // The answer goes as a show command with the pattern in decimal as its typed text: indexes 1
    // and 25 set give 33554434.
    answer.Command = kCommandShow;
    // The pop-up command stays: a rights command reads it again to know which rights answer.
    answer.TypedText = std::to_string(pattern_);
    // The owner capsule names answerCell_, a member, so it stays valid through the call.
    answer.OwnerCapsule = &answerOwner_;
    procedure_(answer, CellNotify::Report);
    return true;
}

bool FBitsEditor::Close()
{
    if (IsFinished())
        return false;
    // A refused value, such as four sentences, is cancelled rather than applied.
    if (OkEnabled())
        return Apply();
    Cancel();
    return false;
}
