// The shown sheet's commands to cells, its life on the bus and the events it answers.
#include "sheets/cuiSheet.h"

#include "cells/BankRanges.h"
#include "cells/CellEditor.h"
#include "cells/OpenBankSheets.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr int kFirstPause = 30;
constexpr int kPauseStep = 6;

} // namespace

void cuiSheet::Show(SheetDisplay& display, cmcEvMan& bus)
{
    Build();
    display_ = &display;
    JoinBus(bus);
    // Probe the moves so the cursor rests on a selectable cell even when the
    // definition starts with headers; the selection handler only moves while building.
    if (!IsSelectable(grid_.Col(), grid_.Row())) {
        building_ = true;
        for (const GridCoord step : {GridCoord{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0, -1}})
            if (!IsSelectable(grid_.Col(), grid_.Row()))
                MoveCursor(step.col, step.row);
        building_ = false;
    }
    Display().InvalidateAll();
    UpdateCellMenu(grid_.Col(), grid_.Row(), true);
    OnShown();
}

void cuiSheet::JoinBus(cmcEvMan& bus)
{
    if (bus_)
        return;
    bus_ = &bus;
    bus_->AddListener<&cuiSheet::OnEvent>(this);
    if (const CellBanks banks = ShownBanks(); !printing_ && banks != CellBanks{}) {
        openBanks_ = &OpenBankSheetsService::Current();
        openBanks_->Open(GridToken(), banks);
    }
}

std::optional<CellBanks> cuiSheet::TellBanks() const
{
    return printing_ ? std::optional(ShownBanks()) : std::nullopt;
}

const cmcCellObj* cuiSheet::PopupCell()
{
    if (!built_ || closing_ || printing_ || !bus_)
        return nullptr;
    // The Edit menu's shortcuts act on the cell the states were given for.
    const GridCoord at = menuStateCell_ && Contains(menuStateCell_->col, menuStateCell_->row) ? *menuStateCell_ : Current();
    return &slots_.At(at.col, at.row).Cell;
}

bool cuiSheet::AnswersQuery(const cmcEvent& event) const { return AnswersBankQuery(event, GridToken(), printing_); }

void cuiSheet::Retire()
{
    if (closing_)
        return;
    CommitEditor();
    editor_.Dismiss(Display());
    // Now, not when the sheet is deleted: the sheet built in its place (over a new
    // document, in another language) reads the widths before that.
    if (KeepsWidths())
        SaveColumnWidths();
    closing_ = true;
    *self_ = nullptr;
    LeaveBus();
}

void cuiSheet::LeaveBus()
{
    if (openBanks_)
        std::exchange(openBanks_, nullptr)->Close(GridToken());
    if (!bus_)
        return;
    cmcEvMan* bus = bus_;
    bus_ = nullptr;
    bus->RemoveListener<&cuiSheet::OnEvent>(this);
    SendObjectClosing(*bus, GridToken());
}

void cuiSheet::RealPause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void cuiSheet::FillCellCapsule(int col, int row, cmcCellCapsule& capsule)
{
    capsule.Clear();
    capsule.OwnerControl = GridToken();
    capsule.FocusControl = GridToken();
    capsule.Cell = &slots_.At(col, row).Cell;
    capsule.Rect = grid_.GetCellRect(col, row);
    capsule.Banks = TellBanks();
    capsule.OwnerCapsule = opener_.get();
    const std::weak_ptr<cuiSheet*> weak = self_;
    capsule.OnChange = [weak](cmcCellCapsule& changed, CellChange mask) {
        if (const auto sheet = weak.lock(); sheet && *sheet)
            (*sheet)->UpdateCells(changed, mask);
    };
    capsule.OnEditor = [weak](cmcCellCapsule& asking, bool reopen) {
        if (const auto sheet = weak.lock(); sheet && *sheet)
            (*sheet)->EditorCallback(asking, reopen);
    };
    if (col == grid_.Col() && row == grid_.Row())
        capsule.Flags |= kCapsuleCurrentCell;
    if (printing_)
        capsule.Flags |= kCapsuleSheetState;
    capsule.Range.Sheet = this;
    if (const auto marked = cursor_.MarkedIndexRange()) {
        capsule.Range.Flags |= kRangeGiven;
        capsule.Range.First = marked->first;
        capsule.Range.Last = marked->second;
    }
}

void cuiSheet::DoCellAction(int col, int row, int32_t command, int32_t popupItem)
{
    RunCellAction(col, row, command, popupItem, nullptr);
}

void cuiSheet::SendTypedText(int col, int row, const std::string& text)
{
    RunCellAction(col, row, kCommandShow, 0, &text);
}

void cuiSheet::RunCellAction(int col, int row, int32_t command, int32_t popupItem, const std::string* typedText,
                             const std::string* keyText)
{
    if (closing_ || !Contains(col, row))
        return;
    int delay = kFirstPause;
    GridCoord at{col, row};
    cmcCellCapsule capsule;
    for (int followUps = 0;; ++followUps) {
        FillCellCapsule(at.col, at.row, capsule);
        capsule.Command = command;
        capsule.PopupCommand = popupItem;
        if (command == kCommandWideChar && keyText)
            capsule.KeyText = *keyText;
        if (typedText && followUps == 0) {
            capsule.EditMode = CellEditMode::Typed;
            capsule.TypedText = *typedText;
        }
        if (IsPopup()) {
            if (typedText || command == kCommandEnter || command == kCommandDoubleClick)
                ActForOpener(capsule);
            return;
        }
        const CellAnswer result = notify_(capsule, CellNotify::Report);
        if (closing_)
            return;
        if (capsule.Range.Flags & kRangeLocked)
            TellRowsLocked();
        // A jump names the cell the answer belongs to; a target that is not there (or
        // cannot be current) ends the chain, or the same cell would answer the same
        // jump for ever.
        bool jumped = false;
        if (capsule.JumpRequest) {
            jumped = SelectCellByKey(capsule.JumpCategory, capsule.JumpLabel, capsule.JumpIndex);
            if (closing_)
                return;
            if (jumped)
                at = Current();
        }
        if (result == CellAnswer::Popup)
            ClearMarks();
        else if (result == CellAnswer::InPlace)
            OpenEditor(at.col, at.row, capsule.DisplayText, capsule.SelStart, capsule.SelLength, capsule.EditLimit);
        const int32_t followUp = capsule.JumpRequest ? capsule.ForwardKey : 0;
        if (followUp == 0 || !jumped || followUps + 1 >= kMaxFollowUps)
            break;
        if (delay > 0) {
            Display().RepaintNow();
            pause_(delay);
            delay = std::max(0, delay - kPauseStep);
        }
        command = followUp;
        popupItem = 0;
    }
    if (style_.MultiSelect != kMultiSelectNone && (capsule.Range.Flags & kRangeRefused)) {
        cursor_.MarkIndexRange(capsule.Range);
    } else {
        ClearMarks();
        UpdateMarks(grid_.Col(), grid_.Row());
    }
    SendToBus(EV_RefreshMenus, 0, 0);
}

void cuiSheet::TellRowsLocked()
{
    cmcGTex& texts = context_.mainTexts;
    platform::PrompterService::Current().MessageBox(texts.GetText("GI_Sys_AppTitle"),
                                                    GetGtexMessage(texts, "GI_AppMess_ChErr_FactoryLocked"),
                                                    platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}

// A pop-up sheet chooses for the cell it was opened from: that cell's procedure runs
// with the chosen cell's capsule as its owner, and the pop-up closes.
void cuiSheet::ActForOpener(cmcCellCapsule& chosen)
{
    if (!opener_)
        return;
    cmcCellCapsule forOpener = *opener_;
    chosen.Command = kCommandShow;
    forOpener.OwnerCapsule = &chosen;
    forOpener.EditMode = CellEditMode::Answer;
    notify_(forOpener, CellNotify::Report);
    Display().ClosePopup();
}

bool cuiSheet::MatchesMask(const GridCoord& at, const CellAddress& key, CellChange mask) const
{
    const cmcCellObj& v = slots_.At(at.col, at.row).Cell;
    const bool empty = v.Label == kLabelNone;
    const bool real = !empty && key.category != kCategoryNone;
    if (Includes(mask, CellChange::Category) && v.Category == key.category)
        return true;
    if (Includes(mask, CellChange::Label)) {
        if (v.Label == key.label)
            return true;
        if (v.HasFlag(kCellFlagPlus)) {
            const GridCoord origin = FindCellOrigin(at.col, at.row);
            if (slots_.At(origin.col, origin.row).Cell.Label == key.label)
                return true;
        }
    }
    if (Includes(mask, CellChange::Index) && real && v.Index == key.index)
        return true;
    if (Includes(mask, CellChange::IndexUpTo) && real && v.Index <= key.index)
        return true;
    if (Includes(mask, CellChange::IndexFrom) && real && v.Index >= key.index)
        return true;
    if (Includes(mask, CellChange::Cell) && v.Label == key.label && v.Index == key.index)
        return true;
    if (Includes(mask, CellChange::NearIndex) && v.Category == key.category && !empty && key.index >= v.Index - 1 &&
        key.index <= v.Index + 1)
        return true;
    return Includes(mask, CellChange::All) && !empty;
}

// Only the cells in view: the others are painted current when they come into view.
void cuiSheet::UpdateCells(const cmcCellCapsule& capsule, CellChange mask)
{
    if (capsule.Cell)
        RepaintMatching(capsule.Cell->Address(), mask);
}

void cuiSheet::UpdateAllCells()
{
    RepaintMatching(CellAddress{0, 0, -1}, CellChange::All);
}

void cuiSheet::RepaintMatching(const CellAddress& key, CellChange mask)
{
    if (!built_ || closing_ || mask == CellChange::None)
        return;
    const std::vector<int> cols = grid_.VisibleCols();
    for (const int row : grid_.VisibleRows())
        for (const int col : cols)
            if (MatchesMask({col, row}, key, mask))
                Display().InvalidateCell(col, row);
}

void cuiSheet::EditorCallback(cmcCellCapsule& capsule, bool reopen)
{
    if (!reopen || !built_ || capsule.Cell != &slots_.At(grid_.Col(), grid_.Row()).Cell)
        return;
    OpenEditor(grid_.Col(), grid_.Row(), capsule.DisplayText, capsule.SelStart, capsule.SelLength, capsule.EditLimit);
}

// ---- The bus.

void cuiSheet::OnEvent(const cmcEvent& event)
{
    if (!built_ || closing_)
        return;
    // Paper has no window to repaint, no editor and no rows to add while a job lays
    // it out: a sheet on paper joined to a bus only answers the queries about itself.
    if (printing_ && event.Id != EV_QueryCurrentBank && event.Id != EV_QueryCurrentSite)
        return;
    if (OnKindEvent(event))
        return;
    // Fields the event does not name are 0, and the index -1.
    CellAddress key{0, 0, -1};
    CellChange mask = CellChange::None;
    const auto value = static_cast<int32_t>(event.P2);
    switch (event.Id) {
    case EV_EndEditing: CommitEditor(); return;
    case EV_RefreshAllCells: mask = CellChange::All; break;
    case EV_RefreshCategory: mask = CellChange::Category; key.category = value; break;
    case EV_RefreshLabel: mask = CellChange::Label; key.label = value; break;
    case EV_RefreshIndex: mask = CellChange::Index; key.index = value; break;
    case EV_RefreshIndexAtMost: mask = CellChange::IndexUpTo; key.index = value; break;
    case EV_RefreshIndexAtLeast: mask = CellChange::IndexFrom; key.index = value; break;
    default: return;
    }
    RepaintMatching(key, mask);
}
