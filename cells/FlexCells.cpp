#include "cells/FlexCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellHost.h"
#include "cells/CellMarkReasons.h"
#include "cells/CellVocabulary.h"
#include "cells/ListCellText.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/cmcGTex.h"
#include "foundation/CellIds.h"
#include "image/ListBanks.h"
#include "image/ListCounters.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"

#include <algorithm>
#include <string>

namespace {

void ShowOwnText(indActiveCell& call) { call.Capsule().DisplayText = call.Cell().Text(); }

// "%3d" of a number counted from 1.
void ShowNumber(indActiveCell& call, int32_t zeroBased)
{
    std::string number = std::to_string(zeroBased + 1);
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), ' ');
    call.Capsule().DisplayText = std::move(number);
}

// A row of a digital-id list's chooser: the row after the last entry is where a new
// entry would go.
void ShowIdListRow(indActiveCell& call, int32_t entryCount)
{
    if (call.Index == entryCount)
        call.Capsule().DisplayText = GTexService::Current().GetLine("GI_NewChTitle", 0);
    else
        ShowNumber(call, call.Index);
}

// A reference to a list entry: the entry's number counted from 1, nothing for `none`.
void ShowReference(indActiveCell& call, int32_t none)
{
    call.Capsule().DisplayText = call.Index == none ? std::string() : std::to_string(call.Index + 1);
}

enum class Mark { None, Warning, Error };

struct ChoiceMarking {
    Mark mark = Mark::None;
    const char* reason = nullptr; // the text key of why
};

ChoiceMarking ErrorIf(bool error, const char* reason)
{
    return error ? ChoiceMarking{Mark::Error, reason} : ChoiceMarking{};
}

// The mark of choice `choice` of the chooser opened on the owner cell, whose entry is
// `entry`. Only the channel list's mode rule and the fixed errors apply in this model: its
// capability tests answer no.
ChoiceMarking ChoiceMark(indActiveCell& call, const cmcCellObj& owner, const datCh& entry, int32_t choice)
{
    switch (owner.Label) {
    case CL_ChL_Mode: {
        const uint8_t setting = ModeAcceptSetting(call.Host().Model().CurrentImage(), choice);
        const bool transmits = entry.TxFreq != 0;
        if (setting == kModeShownAsUsb)
            return {Mark::Warning, kModeOffReason};
        if (transmits && setting != kModeTransmits)
            return {Mark::Warning, kModeReceiveOnlyReason};
        return {};
    }
    case CL_Mch_OperationMode:
        if ((choice == 0 || choice == 1) && entry.RxFreq == entry.TxFreq)
            return {Mark::Warning, kSameFrequenciesReason};
        return {};
    case CL_Mch_Lockout_Local:
        return ErrorIf(choice == 12 || choice == 16, kNotInModelReason);
    case CL_Mch_Dig_Sig:
        return ErrorIf(choice != 0, kNotInModelReason);
    case CL_MultiTable_Type:
        return ErrorIf(choice == 1, kNotInModelReason);
    default:
        if (owner.Label >= CL_KDisp_Key_Conv_P0 && owner.Label <= CL_KDisp_Key_Conv_P4)
            return ErrorIf(choice == 83, kNotInModelReason);
        return {};
    }
}

// A choice of a chooser: its own text, marked by the rule of the cell that opened the
// chooser. Both mark bits are decided on every call, so a repainted choice never keeps
// the mark of an earlier state.
void FlexMarkCase(indActiveCell& call)
{
    ShowOwnText(call);
    cmcCellCapsule& capsule = call.Capsule();
    capsule.DropMarks();
    const cmcCellCapsule* owner = capsule.OwnerCapsule;
    if (!owner || !owner->Cell)
        return;
    datCh entry(call.Host().Model(), &call.Host().Model().CurrentImage());
    if (const int32_t list = ListOfCategory(owner->Cell->Category); list != 0)
        entry.LoadAt(list, owner->Cell->Index);
    const ChoiceMarking marking = ChoiceMark(call, *owner->Cell, entry, call.Index);
    switch (marking.mark) {
    case Mark::None:
        return;
    case Mark::Warning:
        capsule.RaiseWarning(marking.reason);
        break;
    case Mark::Error:
        capsule.RaiseError(marking.reason);
        break;
    }
    capsule.MarkWord = 1;
}

} // namespace

int32_t BankOfChannel(int32_t index)
{
    int32_t bank = 0;
    while (IsValidBank(bank) && index > GetBankLastIndex(bank))
        ++bank;
    return bank;
}

void RegisterFlexCells(CellCaseTable& cases)
{
    for (const int32_t label : {Flex0, Flex1, Flex2, FlexMark2, FlexDtcs, FlexZoneSel, FlexCHSel, FlexRxCodeAUX})
        cases.Set(label, ShowOwnText);
    cases.Set(FlexMark, FlexMarkCase);
    cases.Set(FlexZoneSelNum, [](indActiveCell& call) { ShowNumber(call, BankOfChannel(call.Index)); });
    cases.Set(Flex_InvIDList_ChNo, [](indActiveCell& call) { ShowIdListRow(call, GetInvIdListCount()); });
    cases.Set(Flex_TgIDList_ChNo, [](indActiveCell& call) { ShowIdListRow(call, GetTgIdListCount()); });
    cases.Set(FlexCHSelNum, [](indActiveCell& call) { ShowNumber(call, call.Index); });
    cases.Set(FlexRefCh, [](indActiveCell& call) { ShowReference(call, 0xFF); });
    cases.Set(FlexRefChW, [](indActiveCell& call) { ShowReference(call, 0xFFFF); });
}
