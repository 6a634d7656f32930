/*
 * Runs one command against one sheet cell. Proc builds a short-lived indActiveCell over the
 * current host and the caller's capsule. Run then takes fixed steps: Prologue loads the cell's
 * entry into record_ and normalizes the command. PopupCommand and CategoryPrePhase handle
 * popup-menu items and empty-row typing. Dispatch runs the label's case from the host's case
 * table, unless an earlier step set Handled. Epilogue reports changes and posts status warnings.
 * The capsule carries input and results in both directions, and the free functions at the end post
 * status texts, parse field numbers and run a cell outside any sheet.
 */
#include "cells/indActiveCell.h"

#include "cells/CellCaseTable.h"
#include "cells/CellHost.h"
#include "cells/CellVocabulary.h"
#include "cells/CommandCells.h"
#include "cells/EditCellBitsPopup.h"
#include "cells/FactoryLock.h"
#include "cells/OpenBankSheets.h"
#include "cells/SerialNumberText.h"
#include "cells/cmcCellObj.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "image/datClipCh.h"

#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "platform/Clipboard.h"

#include <algorithm>
#include <charconv>
#include <ranges>

namespace {

// CellFieldNumber returns this, the largest int32_t, when a cell's Param is not wholly a number.
constexpr int32_t kNoFieldNumber = 0x7FFFFFFF;
constexpr int kRightsHeadings = 6; // the bit window's headings B7 .. B0
constexpr uint32_t kStatusYellow = 0x00FFFF;
constexpr uint32_t kStatusDarkRed = 0x000080;

// The record lists whose empty rows are entered through one cell: typing into any other
// cell of an empty row goes to that cell.
struct EmptyRowEntry {
    int32_t category;
    int32_t target;
};
// CategoryPrePhase looks a category up here by its first member. For example, a key typed into any
// cell of an empty channel-list row is sent to the receive-frequency cell.
constexpr EmptyRowEntry kEmptyRowEntries[] = {
    {CT_ChannelList, CL_ChL_FreqR},      {CT_AddressList, CL_AddrL_Name},   {CT_NetworkList, CL_NetL_Name},
    {CT_PhoneLinkList, CL_PhoneLinkL_Id}, {CT_ProfileList, CL_ProfileL_Id}, {CT_AleSelfIndId, CL_Ale_SelfId_Id},
    {CT_AleCallIndId, CL_Ale_CallId_Id},
};

// Only these commands are redirected to an empty row's entry cell: kCommandShow up to 127, or a
// wide character.
bool IsTypedOrShow(int32_t command)
{
    return (command >= kCommandShow && command <= 127) || command == kCommandWideChar;
}

// A channel is entered through its receive frequency: a letter cannot begin one. Digits,
// the decimal point or comma and the keys that open the editor can.
bool IsLetterForFrequency(int32_t command)
{
    // A wide character is never a digit or separator, so it always counts as a letter.
    if (command == kCommandWideChar)
        return true;
    const bool startsFrequency = (command >= '0' && command <= '9') || command == '.' || command == ',';
    // 'A' is above space and at most 0x7E, and it is not a digit, so it is refused; '5', '.' and
    // the space itself are not.
    return command > kCommandSpace && command <= 0x7E && !startsFrequency;
}

// A call outside any sheet: the capsule holds only the cell and the command.
CellAnswer RunAlone(cmcCellCapsule& capsule, cmcCellObj* cell, int32_t command)
{
    // Nothing else in the capsule is filled in, and Quiet means OnChange is never called.
    capsule.Cell = cell;
    capsule.Command = command;
    return indActiveCell::Proc(capsule, CellNotify::Quiet);
}

} // namespace

CellAnswer indActiveCell::Proc(cmcCellCapsule& capsule, CellNotify notify)
{
    // A capsule without a cell gives None and never touches the host.
    if (!capsule.Cell)
        return CellAnswer::None;
    // Each call gets a fresh object, so Handled, Result, Refused and ChangeMask never carry over
    // between calls.
    indActiveCell call(CellHostService::Current(), capsule);
    return call.Run(notify);
}

indActiveCell::indActiveCell(CellHost& host, cmcCellCapsule& capsule)
    : host_(host), capsule_(capsule), record_(host.Model(), &host.Model().CurrentImage())
{
}

CellAnswer indActiveCell::Run(CellNotify notify)
{
    // Prologue must come first: the later steps read the loaded record, the bank range and the
    // normalized command.
    Prologue();
    PopupCommand();
    CategoryPrePhase();
    if (!Handled)
        Dispatch();
    return Epilogue(notify);
}

void indActiveCell::Prologue()
{
    const cmcCellObj& cell = Cell();
    List = ListOfCategory(cell.Category);
    Category = cell.Category;
    Label = cell.Label;
    Index = cell.Index;
    // Banks passed in the capsule take precedence over the open bank sheets.
    const CellBanks banks = capsule_.Banks ? *capsule_.Banks : OpenBankSheetsService::Current().Current();
    Bank = CurrentBankRange(banks);
    Bank2 = CurrentBank2Range(banks);
    // With a bank whose last index is 99, index 100 is out of the bank; an empty bank puts every
    // index out.
    OutOfBank = Index > Bank.last || Bank.count == 0;

    // These outputs are cleared so that text or notes from an earlier call cannot reach this one.
    capsule_.DisplayText.clear();
    capsule_.ReplacedChars.clear();
    capsule_.ValueNote.clear();
    capsule_.DropMarks();
    // List 0 means the category has no list record, so nothing is loaded.
    if (List != 0)
        record_.LoadAt(List, Index);
    capsule_.JumpCategory = Category;
    capsule_.JumpLabel = Label;
    capsule_.JumpIndex = Index;
    // A double-click is treated exactly like Enter by every later step.
    if (capsule_.Command == kCommandDoubleClick)
        capsule_.Command = kCommandEnter;
    if (capsule_.Command < 0) { // a non-ASCII character: the in-place editor's text, never a key
        capsule_.Command = kCommandShow;
        Handled = true;
    }
}

void indActiveCell::PopupCommand()
{
    // Edit only turns into Enter, so the cell's own case opens the editor; the other handled items
    // set Handled or refuse the rows.
    switch (capsule_.PopupCommand) {
    case CL_PMenu_Edit:
        capsule_.Command = kCommandEnter;
        capsule_.PopupCommand = 0;
        break;
    case CL_PMenu_Copy:
    case CL_PMenu_Paste:
    case CL_PMenu_CarryUp:
    case CL_PMenu_CarryDown:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert:
    case CL_PMenu_AllSelect:
    case CL_PMenu_AllDeselect: RowCommand(); break;
    case CL_PMenu_Help: ShowHelp(); break;
    case CL_Menu_File_Import:
    case CL_Menu_File_Export:
        RunSheetListItem(host_.Commands(), capsule_.PopupCommand, true);
        Handled = true;
        break;
    case CL_PMenu_WinCopy: CopySerialNumber(); break;
    case CL_PMenu_Rights_Field:
    case CL_PMenu_Rights_Entry:
    case CL_PMenu_Rights_ListAll: EditRights(); break;
    default: break; // none, Sort and unknown items: the cell's own case runs
    }
}

void indActiveCell::RowCommand()
{
    // The rows come from the popup command, the cell's index, the sheet's selected range and the
    // clip count, kept within the category's bounds in the current bank.
    const ListRowSpan bounds = RowCommandBounds(Category, Bank);
    const int32_t command = capsule_.PopupCommand;
    const ListRowSpan rows = RowCommandRows(command, Index, capsule_.Range, host_.ClipCh().Count(), bounds);
    // When the lock refuses, Handled stays false and Dispatch still runs the cell's own case.
    if (FactoryLockRefuses(host_.Model(), Category, command, Index, rows, bounds)) {
        RefuseRows(rows);
        return;
    }
    host_.ChListEditCommand(capsule_, record_, bounds.lo, bounds.hi, Bank.bank);
    Handled = true;
    host_.NotifyImageLoaded(host_.Model().CurrentImage());
}

// The sheet marks the refused rows and tells the person they are locked.
void indActiveCell::RefuseRows(const ListRowSpan& rows)
{
    // The flags are ORed in, so range flags that were already set are kept.
    capsule_.Range.Flags |= kRangeRefused | kRangeLocked;
    capsule_.Range.First = rows.lo;
    capsule_.Range.Last = rows.hi;
}

void indActiveCell::ShowHelp()
{
    host_.ShowHelpPopup(GTexService::Current().GetLine("GI_Sys_MyHelpFile", 0), host_.GetHelpIds(capsule_), capsule_.Rect);
}

void indActiveCell::CopySerialNumber()
{
    // Only the serial-number cell copies; from any other cell the item does nothing.
    if (Label != CL_CloneInfo_Esn)
        return;
    if (const auto text = FormatSerialNumber(host_.SerialNumberField()))
        platform::ClipboardService::Current().SetText(*text);
}

void indActiveCell::EditRights()
{
    // Setting Enter makes Epilogue schedule a recheck, and Handled keeps Dispatch from running the
    // cell's case.
    capsule_.Command = kCommandEnter;
    Handled = true;
    ModelData& model = host_.Model();
    const int32_t command = capsule_.PopupCommand;
    const int32_t field = CellFieldNumber(Cell().Param);
    // The item picks the scope: one field's flag in the category, this entry's row flag, or the
    // whole category's flag.
    uint32_t value = command == CL_PMenu_Rights_Field   ? model.GetTableFlag(Category, field)
                     : command == CL_PMenu_Rights_Entry ? model.GetOwnRowFlag(Category, Index)
                                                        : model.GetOwnTableFlag(Category);
    // If the popup returns false, nothing is stored and nothing is refreshed.
    if (!EditCellBitsPopup(capsule_, value, 1, 8, kRightsHeadings, "GI_Sheet_Win_AccessRights", Result))
        return;
    // Only the low eight bits are stored.
    const auto flags = static_cast<uint8_t>(value);
    cmcEvMan& bus = model.Bus();
    if (command == CL_PMenu_Rights_Entry) {
        model.SetOwnRowFlag(Category, Index, flags);
        // A category without a list is refreshed whole, at once; in a list, only the entry's index
        // is refreshed.
        if (List == kListNone)
            bus.Send(EV_RefreshCategory, 0, Category);
        else
            bus.Post(EV_RefreshIndex, 0, Index);
        return;
    }
    if (command == CL_PMenu_Rights_Field)
        model.SetTableFlag(Category, field, flags);
    else
        model.SetOwnTableFlag(Category, flags);
    // A field's rights outside the membership list change only the item column and this label;
    // every other change repaints the channel list and all cells.
    if (command == CL_PMenu_Rights_Field && List != kListMembership) {
        bus.Send(EV_RefreshLabel, 0, CL_AR_Item);
        bus.Post(EV_RefreshLabel, 0, Label);
    } else {
        bus.Send(EV_RepaintChannelList);
        bus.Post(EV_RefreshAllCells);
    }
}

void indActiveCell::CategoryPrePhase()
{
    if (Category == CT_PopupMenu) {
        // The item cases work on the entry under the menu.
        const cmcCellCapsule* owner = capsule_.OwnerCapsule;
        if (owner && owner->Cell) {
            List = ListOfCategory(owner->Cell->Category);
            Index = owner->Cell->Index;
            record_.LoadAt(List, Index);
        }
        return;
    }
    // The category's entry is looked up by its category member.
    const auto* entry = std::ranges::find(kEmptyRowEntries, Category, &EmptyRowEntry::category);
    if (entry != std::end(kEmptyRowEntries))
        RedirectEmptyRow(entry->target);
}

void indActiveCell::RedirectEmptyRow(int32_t target)
{
    // Nothing is redirected for the number and item columns, for a row that already holds data,
    // for a command already handled, or for a command that is neither typed nor Show.
    if (Label == CL_AR_ChNo || Label == CL_AR_Item || Handled || record_.HasData || !IsTypedOrShow(capsule_.Command))
        return;
    capsule_.DisplayText.clear();
    // A name typed first would be lost to the frequency: the cursor still goes to the
    // frequency, but the letters stay out of it and the person is told why.
    const bool refused = Category == CT_ChannelList && IsLetterForFrequency(capsule_.Command);
    if (refused)
        PostStatusWarning("GI_Botttom_ChannelStartsWithRx");
    // In the target cell itself no jump is needed; Handled stays false and the key reaches that
    // cell's case.
    if (Label == target)
        return;
    capsule_.JumpLabel = target;
    capsule_.JumpRequest = true;
    // A refused letter is forwarded as Show, so the cursor moves to the frequency without the
    // letter.
    capsule_.ForwardKey = refused ? kCommandShow : capsule_.Command;
    Handled = true;
}

void indActiveCell::Dispatch()
{
    // A label with no case shows "<label> *Yet*" unless its group is Inert, in which case its text
    // stays empty.
    if (const CellCaseTable::Case* labelCase = host_.Cases().Find(Label))
        (*labelCase)(*this);
    else if (CellLabelGroupOf(Label) != CellLabelGroup::Inert)
        capsule_.DisplayText = std::to_string(Label) + " *Yet*";
}

CellAnswer indActiveCell::Epilogue(CellNotify notify)
{
    // A change to the loaded entry is reported as a change of the index.
    if (record_.changed)
        ChangeMask |= CellChange::Index;
    // OnChange is called only for Report calls that changed something.
    if (notify == CellNotify::Report && ChangeMask != CellChange::None && capsule_.OnChange)
        capsule_.OnChange(capsule_, ChangeMask);
    // Any command, editing or popup item makes the host recheck the image and refresh its modified
    // state.
    if (capsule_.Command || capsule_.EditMode != CellEditMode::None || capsule_.PopupCommand) {
        host_.ScheduleRecheck();
        host_.RefreshModified();
    }
    if (Refused)
        PostStatusWarning("GI_Botttom_EditRestrected");
    if (!capsule_.ReplacedChars.empty())
        NameReplacedChars();
    if (!capsule_.ValueNote.empty())
        PostStatusWarningText(host_.Model().Bus(), capsule_.ValueNote);
    return Result;
}

// A typed text lost characters the radio cannot show: the person is told which, as the
// cell shows only the stand-ins.
void indActiveCell::NameReplacedChars()
{
    std::string names;
    // Names are joined by single spaces; for example, "é" and "ß" become "é ß".
    for (const std::string& name : capsule_.ReplacedChars)
        names += (names.empty() ? "" : " ") + name;
    PostStatusWarningText(host_.Model().Bus(),
                          SafeFormat(GTexService::Current().GetText("GI_Botttom_CharsReplaced"), {names}));
}

void indActiveCell::PostStatusWarning(const char* key) { ::PostStatusWarning(host_.Model().Bus(), key); }

void PostStatusWarning(cmcEvMan& bus, const char* key)
{
    PostStatusWarningText(bus, GTexService::Current().GetText(key));
}

void PostStatusWarningText(cmcEvMan& bus, const std::string& text)
{
    // Every status warning is posted with the same pair of colours.
    bus.PostWithText(EV_StatusMessage, kStatusYellow, kStatusDarkRed, text);
}

int32_t CellFieldNumber(std::string_view param)
{
    int32_t number = 0;
    const char* end = param.data() + param.size();
    // The whole text must parse: "12" gives 12, while "12a", an empty text or an overflowing
    // number give kNoFieldNumber.
    const auto [next, error] = std::from_chars(param.data(), end, number);
    return error == std::errc() && next == end ? number : kNoFieldNumber;
}

CellAnswer RunCellProc(cmcCellObj* cell, int32_t command)
{
    cmcCellCapsule capsule;
    return RunAlone(capsule, cell, command);
}

// The cell runs quietly, and only its display text is returned; any other result is dropped.
std::string CellDisplayText(cmcCellObj* cell, int32_t command)
{
    cmcCellCapsule capsule;
    RunAlone(capsule, cell, command);
    return capsule.DisplayText;
}
