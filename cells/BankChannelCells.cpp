/*
 * Registers the cell cases for the bank columns and the memory-channel columns: bank sizes, used
 * counts, channel numbers, frequencies, attributes, operation mode, repeater numbers and the LTR
 * trunking fields. AddBankChannelCases binds each label to a case that reads or edits the current
 * channel record through call.Record(), mostly via EditRecordBits with a FieldEditor built by
 * List1, List4 or Number. A bank size edit runs in a set order: TrailingBlankRows bounds the
 * shrink, growRoom bounds the growth, PlanBankResize trims the request, ShiftBankRows opens or
 * removes rows through the host, and SetBankSizeHook records the new count. Cases marked LTR first
 * pass LtrStandsBy, which reads the kLtrOn bit that the CL_Mch_LTR cell edits.
 */
#include "cells/BankChannelCells.h"

#include "cells/BankRanges.h"
#include "cells/CellCaseTable.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/CellMarkReasons.h"
#include "cells/CellModelStubs.h"
#include "cells/EditCellFlags.h"
#include "cells/FrequencyEditor.h"
#include "cells/ListCellText.h"
#include "cells/ListEditors.h"
#include "cells/NumberEditors.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListBanks.h"
#include "image/ListLayout.h"
#include "image/ModelCapabilities.h"
#include "image/ModelData.h"
#include "platform/Painter.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The channel slots of one image; free room is always this less GetChannelTotal(), so a total of
// 480 leaves 20.
constexpr int kImageChannels = 500;
constexpr uint8_t kLtrOn = 0x02;        // LtrFlags
constexpr uint8_t kAttrBlankBits = 0x07; // ChAttr bits that keep an empty row in use
// Repeater numbers outside 1..20 count as invalid, which RepeaterCase shows by raising
// kRepeaterReason.
constexpr int kFirstRepeater = 1;
constexpr int kLastRepeater = 20;
constexpr const char* kLtrStandBy = "---";
constexpr const char* kBankRowOnly = "----";

// The key pointer is captured as it is, not copied, so it must outlive the editor; every caller
// here passes a string literal.
FieldEditor List1(const char* key)
{
    return [key](cmcCellCapsule& capsule, int32_t& value, CellAnswer& request) {
        return EditCellList1(capsule, key, value, request);
    };
}

FieldEditor List4(const char* key)
{
    return [key](cmcCellCapsule& capsule, int32_t& value, CellAnswer& request) {
        return EditCellList4(capsule, key, value, request);
    };
}

FieldEditor Number(int32_t min, int32_t max)
{
    return [min, max](cmcCellCapsule& capsule, int32_t& value, CellAnswer& request) {
        return EditCellNumber(capsule, value, min, max, request);
    };
}

// Numbers in a fixed format of the program's own (never one from a text table).
template <class... Numbers>
std::string PrintNumbers(const char* format, Numbers... numbers)
{
    // Output longer than 31 characters is cut by snprintf; each argument is cast to int, so the
    // format may use only %d-style conversions.
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(numbers)...);
    return text;
}

void ShowNumber(indActiveCell& call, int number) { call.Capsule().DisplayText = std::to_string(number); }

ListContext& Context(indActiveCell& call) { return call.Host().Model(); }

// ---- bank cells -------------------------------------------------------------------------

void SelBankFreeCase(indActiveCell& call)
{
    // The editor starts from OptionStub(); when it reports no change, nothing below runs.
    int32_t value = OptionStub();
    if (!EditCellList1(call.Capsule(), "GI_Sheet_Sel_Bank_SelBankFree", value, call.Result))
        return;
    ModelData& model = call.Host().Model();
    SetBankModeHook(model.CurrentImage(), value != 0, IsModelVariant1(model) != 0);
    model.Bus().Send(EV_DocumentChanged);
    // All marks every cell as changed, since switching the bank mode can alter any cell shown.
    call.ChangeMask |= CellChange::All;
}

void UsedQtyCase(indActiveCell& call)
{
    if (OptionStub())
        ShowNumber(call, CountBankUsedChannels(call.Index));
    else
        call.Capsule().DisplayText = "---";
}

// ---- memory-channel bank columns -----------------------------------------------------------

void MchSmarTrunkCase(indActiveCell& call)
{
    // Only bank row 0 edits SmarTrunk; every later row shows "----" and takes no key.
    if (call.Index >= 1) {
        call.Capsule().DisplayText = kBankRowOnly;
        return;
    }
    int32_t value = GetBankSmarTrunk(call.Index);
    if (!EditCellList1(call.Capsule(), "GI_Sheet_Sel_Misc_OnOff2", value, call.Result))
        return;
    SetBankSmarTrunk(call.Index, value);
    call.Host().Model().Bus().Post(EV_RefreshTreeBanks);
}

void MchLtrCase(indActiveCell& call)
{
    if (call.Index >= 1) {
        call.Capsule().DisplayText = kBankRowOnly;
        return;
    }
    // Shift 1 with mask 1 is bit 0x02 of LtrFlags, the same kLtrOn bit LtrStandsBy tests, so this
    // cell opens or closes the gate for all the LTR cells.
    if (EditRecordBits(call, call.Record().LtrFlags, 1, 1, List1("GI_Sheet_Sel_Misc_OnOff2")))
        call.Host().Model().Bus().Post(EV_RefreshTreeBanks);
}

// The empty rows at the end of a bank: only those may go when it shrinks. Read as channel
// records, whose data flag and attributes tell an empty row.
int TrailingBlankRows(indActiveCell& call, const CellBankRange& range)
{
    ModelData& model = call.Host().Model();
    datCh record(model, &model.CurrentImage());
    int blank = 0;
    // Walks back from the bank's last row and stops at the first row holding data or any of the
    // attribute bits 0x07, or after range.count rows. Example: rows 10..14, rows 14 and 13 empty,
    // row 12 with data gives 2; an empty bank gives 0.
    for (int index = range.last; blank < range.count; --index, ++blank) {
        record.LoadAt(kListChannel, index);
        if (record.HasData || (record.ChAttr & kAttrBlankBits) != 0)
            break;
    }
    return blank;
}

void ShiftBankRows(indActiveCell& call, const CellBankRange& range, int delta)
{
    CellHost& host = call.Host();
    datCh& record = call.Record();
    int last = range.last;
    if (delta > 0) {
        // New rows open just after the last row, except for a bank with first 0 and count 0, where
        // they open at last itself.
        int position = range.first != 0 || range.count != 0 ? last + 1 : last;
        for (int row = 0; row < delta; ++row)
            host.ChListOpenRow(record, position++, range.bank);
    }
    // A shrink removes from the end backward: delta -2 with last 14 removes row 14, then row 13.
    for (int row = 0; row < -delta; ++row)
        host.ChListRemoveRow(record, last--, range.bank);
}

// The channel count of the bank that a bank row's index names. A bank that does not
// exist shows its count of 0 and takes no key.
void BankSizeCase(indActiveCell& call, const BankGrowRoom& growRoom)
{
    const int bank = call.Index;
    const CellBankRange range = BankRange(bank);
    if (!IsValidBank(bank)) {
        ShowNumber(call, range.count);
        return;
    }
    // Growth is bounded twice: by the image's free slots here and by what growRoom allows for this
    // bank, clamped at 0.
    const int freeRoom = kImageChannels - GetChannelTotal();
    const int grow = std::max(0, growRoom(freeRoom, bank));
    const int blank = TrailingBlankRows(call, range);
    cmcCellCapsule& capsule = call.Capsule();
    const int32_t command = capsule.Command;
    int32_t count = range.count;
    // The editor keeps the count between count minus trailing blanks and count plus grow. Example:
    // count 5, blank 2, grow 3 allows 3..8.
    const bool changed = EditCellNumberStop(capsule, count, range.count - blank, range.count + grow, call.Result);
    if (changed) {
        const BankResize resize = PlanBankResize(range.count, count, freeRoom, grow, blank);
        if (resize.message)
            ShowChannelMessage(resize.message);
        ShiftBankRows(call, range, resize.delta);
        // When Space produced a smaller count or Backspace a larger one, the rows are still
        // shifted but SetBankSizeHook is not called.
        const int newCount = range.count + resize.delta;
        const bool wrapped = (command == kCommandSpace && newCount < range.count) ||
                             (command == kCommandBackspace && newCount > range.count);
        if (!wrapped)
            SetBankSizeHook(bank, newCount);
        call.ChangeMask |= CellChange::Label;
    }
    // Showing the cell changes nothing, so the model hears only of a key or an edit.
    if (command || capsule.EditMode != CellEditMode::None || capsule.PopupCommand)
        call.Host().NotifyImageLoaded(call.Host().Model().CurrentImage());
}

void MchBankCase(indActiveCell& call, const BankGrowRoom& growRoom)
{
    // Index 0 edits the size of bank 0, index 1 shows the channel total, and any higher index
    // shows the grow room for that index.
    if (call.Index == 1)
        ShowNumber(call, GetChannelTotal());
    else if (call.Index > 1)
        ShowNumber(call, std::max(0, growRoom(kImageChannels - GetChannelTotal(), call.Index)));
    else
        BankSizeCase(call, growRoom);
}

void UsedChannelsCase(indActiveCell& call, const BankGrowRoom& growRoom)
{
    // Below 1 this bank's count, at 1 the count over all banks, above 1 the grow room plus the
    // total less the count over all banks.
    ListContext& context = Context(call);
    if (call.Index < 1)
        ShowNumber(call, CountBankChannels(context, call.Index));
    else if (call.Index == 1)
        ShowNumber(call, CountAllBankChannels(context));
    else
        ShowNumber(call, std::max(0, growRoom(kImageChannels - GetChannelTotal(), call.Index)) + GetChannelTotal() -
                             CountAllBankChannels(context));
}

// The LTR gate: without LTR a channel's trunking cells stand by and take no key.
bool LtrStandsBy(indActiveCell& call)
{
    // Returns true when the gate is shut, after drawing "---" in grey; the caller must then return
    // without editing.
    if (call.Record().LtrFlags & kLtrOn)
        return false;
    call.Capsule().DisplayText = kLtrStandBy;
    PaintGrey(call.Capsule());
    return true;
}

void RepeaterCase(indActiveCell& call)
{
    if (LtrStandsBy(call))
        return;
    datCh& record = call.Record();
    cmcCellCapsule& capsule = call.Capsule();
    const bool valid = record.RptNo >= kFirstRepeater && record.RptNo <= kLastRepeater;
    // The number shows only for a record with data and a valid number; Enter then opens the
    // repeater window.
    if (record.HasData && valid) {
        capsule.DisplayText = PrintNumbers("%2d", record.RptNo);
        if (capsule.Command == kCommandEnter)
            call.Host().ShowRepeaterWindow(capsule);
    }
    // The error is raised even on an empty record whenever GetBank2SizeOpt gives 0 for this index
    // or the number is invalid.
    if (GetBank2SizeOpt(call.Index) == 0 || !valid)
        capsule.RaiseError(kRepeaterReason);
}

// ---- basic channel cells ------------------------------------------------------------------

void ChannelNumberCase(indActiveCell& call)
{
    // The row past the bank's end shows the new-channel title; other rows show bank and position,
    // both from 1. Example: bank 0, first 10, index 12 gives "1-  3".
    if (call.OutOfBank)
        call.Capsule().DisplayText = GTexService::Current().GetLine("GI_NewChTitle", 0);
    else
        call.Capsule().DisplayText = PrintNumbers("%d-%3d", call.Bank.bank + 1, call.Index - call.Bank.first + 1);
}

void AttributeCase(indActiveCell& call)
{
    datCh& record = call.Record();
    // Reloading before the edit makes the editor see the attributes as stored in the image;
    // reloading after a change brings in what the edit wrote.
    record.Reload();
    if (!EditCellFlags(call.Capsule(), "GI_Sheet_Sel_Mch_Atr", record.ChAttr, call.Result))
        return;
    record.Reload();
    call.ChangeMask |= CellChange::Label | CellChange::All;
}

void OperationModeCase(indActiveCell& call)
{
    datCh& record = call.Record();
    // The mode is bits 2 and 3 of ChState; modes 0 and 1 with equal receive and transmit
    // frequencies raise the warning, and any other case clears it.
    EditRecordBits(call, record.ChState, 2, 3, List4("GI_Sheet_Sel_Mch_OperationMode"));
    const int mode = (record.ChState >> 2) & 3;
    cmcCellCapsule& capsule = call.Capsule();
    if (mode <= 1 && record.RxFreq == record.TxFreq)
        capsule.RaiseWarning(kSameFrequenciesReason);
    else
        capsule.Flags &= static_cast<uint8_t>(~kCapsuleWarning);
}

// Keys that can begin a new channel on the row past a bank's end: Space, Backspace, '.', a digit
// or Enter.
bool StartsChannel(int32_t command)
{
    return command == kCommandSpace || command == kCommandBackspace || command == '.' ||
           (command >= '0' && command <= '9') || command == kCommandEnter;
}

void ReceiveFrequencyCase(indActiveCell& call)
{
    const NewChannelStart start = StartNewChannel(call);
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    // Editing is skipped only when a new channel was asked for and could not be opened.
    if (!start.asked || start.opened) {
        if (EditCellFreq(capsule, record, true, call.Result)) {
            record.Commit();
            NoteChannelNotKept(call, record);
        }
    }
    // The row past the end stays blank unless a channel was just opened there; a shown record with
    // receive frequency 0 is blank too.
    if (call.OutOfBank && !start.opened)
        capsule.DisplayText.clear();
    if (capsule.Command == kCommandShow && record.RxFreq == 0)
        capsule.DisplayText.clear();
}

void TransmitFrequencyCase(indActiveCell& call)
{
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    if (EditCellFreq(capsule, record, false, call.Result)) {
        record.Commit();
        NoteChannelNotKept(call, record);
    }
    SetCellAlignment(capsule, kAlignCentre);
    // With the transmitter off, a painting cell shows grey "----" centred; otherwise the text sits
    // at the bottom.
    if ((record.ChState & datCh::kTxOff) && capsule.IsPainting())
        ShowStandBy(capsule, "----");
    else
        SetCellVerticalPlacement(capsule, kVertBottom);
    if (capsule.Command == kCommandShow && record.RxFreq == 0)
        capsule.DisplayText.clear();
}

void ChannelTextCase(indActiveCell& call)
{
    // Reloads the record only when the text editor reports a change.
    if (EditChannelTextHook(call.Capsule(), call.Record().ChText, call.Result))
        call.Record().Reload();
}

// ---- record-only fields with one editor ----------------------------------------------------

struct FieldCell {
    int32_t label;
    // The byte of the record that this cell edits, as a member pointer into datChFields.
    uint8_t datChFields::*field;
    // The field's bits start at shift, with mask giving their width once shifted down.
    int shift;
    uint32_t mask;
    const char* listKey; // EditCellList1; nullptr for a number
    int32_t min;
    int32_t max;
    bool ltr; // behind the LTR gate
};

// A list cell; min and max are 0 because the list editor ignores them.
constexpr FieldCell List(int32_t label, uint8_t datChFields::*field, int shift, uint32_t mask, const char* key,
                         bool ltr)
{
    return {label, field, shift, mask, key, 0, 0, ltr};
}

// An LTR number cell edits its whole byte (shift 0, mask 0xFF) and is always behind the gate.
constexpr FieldCell LtrNumber(int32_t label, uint8_t datChFields::*field, int32_t min, int32_t max)
{
    return {label, field, 0, 0xFF, nullptr, min, max, true};
}

// One row per label; AddBankChannelCases registers each of them with FieldCase.
const FieldCell kFieldCells[] = {
    List(CL_Mch_Inh, &datChFields::ChState, 0, 1, "GI_Sheet_Sel_Mch_ChInh", false),
    List(CL_Ltr_BlockIdEna, &datChFields::LtrFlags, 3, 1, "GI_Sheet_Sel_Misc_Enable2", true),
    LtrNumber(CL_Ltr_BlockIdStart, &datChFields::LtrBlockIdStart, 1, 250),
    LtrNumber(CL_Ltr_BlockIdEnd, &datChFields::LtrBlockIdEnd, 1, 250),
    List(CL_Ltr_DecPriTgEna, &datChFields::LtrDecPriTg, 0, 0xFF, "GI_Sheet_Sel_Misc_Phone", true),
    LtrNumber(CL_Ltr_PriTgId, &datChFields::LtrPriTgId, 1, 250),
    List(CL_Ltr_TotDispatch, &datChFields::LtrFlags, 4, 1, "GI_Sheet_Sel_Misc_OnOff2", true),
    List(CL_Ltr_TotPhone, &datChFields::LtrFlags, 5, 1, "GI_Sheet_Sel_Misc_OnOff2", true),
    List(CL_Ltr_TaBusyLockout, &datChFields::LtrFlags, 6, 1, "GI_Sheet_Sel_Misc_OnOff2", true),
    List(CL_Ltr_BeepHandShake, &datChFields::LtrBeep, 0, 1, "GI_Sheet_Sel_Misc_OnOff", true),
    List(CL_Ltr_BeepOnRx, &datChFields::LtrBeep, 1, 1, "GI_Sheet_Sel_Misc_OnOff", true),
    List(CL_Ltr_PwrSave, &datChFields::LtrFlags, 7, 1, "GI_Sheet_Sel_Misc_OnOff2", true),
    List(CL_Mch_AreaBit, &datChFields::LtrFlags, 2, 1, "GI_Sheet_Sel_Misc_OnOff2", true),
    LtrNumber(CL_Ltr_Op_NumPreBit, &datChFields::LtrNumPreBit, 0, 255),
    LtrNumber(CL_Ltr_Op_NumHangBit, &datChFields::LtrNumHangBit, 0, 255),
};

void FieldCase(indActiveCell& call, const FieldCell& c)
{
    if (c.ltr && LtrStandsBy(call))
        return;
    // A non-null list key picks the list editor; otherwise the number editor with the row's min
    // and max.
    EditRecordBits(call, call.Record().*c.field, c.shift, c.mask,
                   c.listKey ? List1(c.listKey) : Number(c.min, c.max));
}

} // namespace

BankResize PlanBankResize(int oldCount, int newCount, int freeRoom, int growRoom, int blankRows)
{
    // Growth past the free room becomes growRoom with the overflow message; a shrink past the
    // blank rows becomes minus blankRows. Example: old 5, new 12, free 4, growRoom 3 gives {3,
    // overflow}; old 5, new 1, blank 2 gives {-2, NotBlank}.
    const int delta = newCount - oldCount;
    if (delta > 0 && delta > freeRoom)
        return {growRoom, "GI_AppMess_ChErr_Overflow"};
    if (-delta > 0 && -delta > blankRows)
        return {-blankRows, -delta > oldCount ? "GI_AppMess_ChErr_NoCh" : "GI_AppMess_ChErr_NotBlank"};
    return {delta, nullptr};
}

void ShowStandBy(cmcCellCapsule& capsule, std::string_view text)
{
    // Cells not being painted keep their text and placement untouched.
    if (!capsule.IsPainting())
        return;
    capsule.DisplayText = text;
    SetCellAlignment(capsule, kAlignCentre);
    SetCellVerticalPlacement(capsule, kVertMiddle);
    PaintGrey(capsule);
}

void PaintGrey(cmcCellCapsule& capsule)
{
    if (capsule.IsPainting())
        capsule.Canvas->SetFontColor(kStandByGrey);
}

void ShowChannelMessage(const char* key)
{
    cmcGTex& texts = GTexService::Current();
    // A Stop box with one OK button under the program title; the message text is looked up from
    // the key.
    platform::PrompterService::Current().MessageBox(texts.GetLine("GI_Sys_AppTitle", 0), GetGtexMessage(texts, key),
                                                    platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}

NewChannelStart StartNewChannel(indActiveCell& call)
{
    // An empty result means no new channel was asked for: the row lies in a bank, or the key does
    // not start a channel.
    if (!call.OutOfBank || !StartsChannel(call.Capsule().Command))
        return {};
    // A channel opens only when the image has a free slot and SlotTestStub accepts the bank; the
    // record is then reloaded to read the inserted row.
    if (GetChannelTotal() < kImageChannels && SlotTestStub(call.Bank.bank)) {
        ModelData& model = call.Host().Model();
        model.Bus().Send(EV_ChannelRowInsert, call.Bank.bank, call.Index);
        call.Record().Reload();
        call.Host().NotifyImageLoaded(model.CurrentImage());
        return {true, true};
    }
    ShowChannelMessage("GI_AppMess_ChErr_Overflow");
    return {true, false};
}

void AddBankChannelCases(CellCaseTable& cases, BankGrowRoom growRoom)
{
    // An empty growRoom falls back to FindDownSlotStub on the free room, ignoring the bank.
    if (!growRoom)
        growRoom = [](int freeRoom, int) { return FindDownSlotStub(freeRoom); };
    cases.Set(CL_Bank_SelBankFree, SelBankFreeCase);
    cases.Set(CL_Bank_SmarTrunk, [](indActiveCell& call) { call.Capsule().DisplayText = "Non"; });
    cases.Set(CL_Bank_UsedQty, UsedQtyCase);
    cases.Set(CL_Bank_UsedTotal, [](indActiveCell& call) { ShowNumber(call, CountAllUsedChannels(Context(call))); });
    // Shows the free channel slots: 500 less the channels in use.
    cases.Set(CL_Bank_UsedLeft,
              [](indActiveCell& call) { ShowNumber(call, kImageChannels - CountAllUsedChannels(Context(call))); });
    cases.Set(CL_Mch_SmarTrunk, MchSmarTrunkCase);
    cases.Set(CL_Mch_LTR, MchLtrCase);
    cases.Set(CL_Mch_Bank, [growRoom](indActiveCell& call) { MchBankCase(call, growRoom); });
    cases.Set(CL_Mch_Rpt, RepeaterCase);
    // The repeater list's columns: this model keeps no repeater entries, so its window
    // shows only the end row, and that row shows and edits nothing.
    for (const int32_t label : {CL_Rpt_No, CL_Rpt_FreqR, CL_Rpt_FreqT, CL_Rpt_RxDat, CL_Rpt_TxDat, CL_Rpt_Nar,
                                CL_Rpt_Phone, CL_Rpt_Text, CL_Rpt_AreaBit, CL_Rpt_Atr, CL_Rpt_RfPo})
        cases.Set(label, [](indActiveCell& call) { call.Capsule().DisplayText.clear(); });
    cases.Set(CL_Mch_UsedCHs, [growRoom](indActiveCell& call) { UsedChannelsCase(call, growRoom); });
    cases.Set(CL_Mch_No, ChannelNumberCase);
    cases.Set(CL_Mch_Atr, AttributeCase);
    cases.Set(CL_Mch_OperationMode, OperationModeCase);
    cases.Set(CL_Mch_FreqR, ReceiveFrequencyCase);
    cases.Set(CL_Mch_FreqT, TransmitFrequencyCase);
    cases.Set(CL_Mch_Text, ChannelTextCase);
    // Each case captures its table row by reference; kFieldCells is a namespace-scope array, so
    // the row lives as long as the program.
    for (const FieldCell& c : kFieldCells)
        cases.Set(c.label, [&c](indActiveCell& call) { FieldCase(call, c); });
}
