#include "cells/ListFieldCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/CellMarkReasons.h"
#include "cells/FrequencyEditor.h"
#include "cells/ListCellText.h"
#include "cells/ListEditors.h"
#include "cells/ListRecord.h"
#include "cells/NumberEditors.h"
#include "cells/TextEditors.h"
#include "cells/WidestText.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/StringUtils.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"

#include <cstdint>
#include <optional>
#include <span>

namespace {

constexpr uint8_t kNoEntry = 0xFF;
constexpr int32_t kPreambleAuto = 61; // the network's number when the radio picks it
constexpr int32_t kFirstSlot = 1;
constexpr int32_t kLastSlot = 20;

using TextField = std::span<uint8_t> (*)(datChFields& record);
using TextEditor = bool (*)(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

template <auto Member>
std::span<uint8_t> FieldOf(datChFields& record)
{
    return std::span<uint8_t>(record.*Member);
}

// One event on a field of the list entry in `record`: the rights first, so a locked field
// refuses the key before its editor sees it; then the editor; a change is stored at once.
template <class Edit>
void EditListRecord(indActiveCell& call, ListRecord& record, Edit edit)
{
    CheckCellLock(call);
    if (edit(call.Capsule(), *record, call.Result))
        record.Commit();
}

// What a text cell shows for an entry without the text.
enum class Blank {
    Plain,  // nothing
    Warn,   // nothing, with a warning (a channel or a link without a name)
    Dashes, // dashes, and the entry cannot be edited from the pop-up menu
};

struct TextCell {
    int32_t label;
    int list;
    TextField field;
    TextEditor editor;
    Blank blank;
    bool keyColumn; // the entry's key: it has no rights of its own
    // For the column's width only: the field filled with the widest of these characters is
    // the widest text the cell can show (ListFieldWidestText), which its column must fit;
    // nullptr for a short BCD identifier, measured by its digits. What a typed text keeps
    // is the editor's own rule.
    bool (*widthChars)(int c);
};

const TextCell kTextCells[] = {
    {CL_ChL_Name, kListChannel, FieldOf<&datChFields::Name>, EditCellTextFF, Blank::Warn, true, IsPrintableChar},
    {CL_AddrL_Name, kListAddress, FieldOf<&datChFields::Name>, EditCellTextFF, Blank::Plain, true, IsPrintableChar},
    {CL_NetL_Name, kListNetwork, FieldOf<&datChFields::Name>, EditCellTextFF, Blank::Dashes, true, IsPrintableChar},
    {CL_MsgL_Msg, kListMessage, FieldOf<&datChFields::MsgText>, EditCellTextFF, Blank::Dashes, true, IsPrintableChar},
    {CL_PhoneLinkL_Name, kListPhoneLink, FieldOf<&datChFields::Name>, EditCellTextFF, Blank::Warn, true, IsPrintableChar},
    {CL_PhoneLinkL_Id, kListPhoneLink, FieldOf<&datChFields::ShortId>, EditCellBcdShort, Blank::Plain, false, nullptr},
    {CL_ProfileL_Name, kListProfile, FieldOf<&datChFields::Name>, EditCellTextFF, Blank::Warn, true, IsPrintableChar},
    {CL_ProfileL_Id, kListProfile, FieldOf<&datChFields::ShortId>, EditCellBcdShort, Blank::Plain, false, nullptr},
    {CL_Ale_NetId_Id, kListAleNetId, FieldOf<&datChFields::AleId>, EditCellUpperAlnum, Blank::Plain, true, IsUpperAlnumChar},
    {CL_Ale_SelfId_Id, kListAleSelfId, FieldOf<&datChFields::AleId>, EditCellUpperAlnum, Blank::Plain, true, IsUpperAlnumChar},
    {CL_Ale_CallId_Id, kListAleCallId, FieldOf<&datChFields::AleId>, EditCellUpperAlnum, Blank::Plain, true, IsUpperAlnumChar},
    {CL_Ale_Msg_Msg, kListAleMessage, FieldOf<&datChFields::AleMsgText>, EditCellSixBit, Blank::Plain, true, IsSixBitChar},
};

void TextCase(indActiveCell& call, const TextCell& c)
{
    ListRecord record(call, c.list);
    if (c.keyColumn)
        call.Cell().SetFlag(kFlagNoFieldRights, true);
    EditListRecord(call, record, [&](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        return c.editor(capsule, c.field(entry), request);
    });
    cmcCellCapsule& capsule = call.Capsule();
    switch (c.blank) {
    case Blank::Plain: break;
    case Blank::Warn:
        if (IsAllFF(c.field(*record)))
            MarkWarning(capsule, kNoNameReason);
        break;
    case Blank::Dashes: {
        const bool empty = !record->HasData;
        call.Cell().SetFlag(kFlagNotEditable, empty);
        if (empty && call.Result != CellAnswer::InPlace) // the in-place editor opens on the field itself
            capsule.DisplayText = kEmptyEntryText;
        break;
    }
    }
}

// A field chosen from a selection list: a whole byte, or one bit of it shown as 0 or 1.
struct ChoiceCell {
    int32_t label;
    int list;
    uint8_t datChFields::*field;
    uint8_t bit; // 0 for the whole byte
    const char* listKey;
};

const ChoiceCell kChoiceCells[] = {
    {CL_AddrL_Emergency, kListAddress, &datChFields::OnOff, 0x01, "GI_Sheet_Sel_Misc_OnOff"},
    // The scan conditions in the order of their columns: S-meter, voice, call.
    {CL_NetL_Scan_SMeter, kListNetwork, &datChFields::NetOptions, 0x04, "GI_Sheet_Sel_Misc_Selected"},
    {CL_NetL_Scan_Voice, kListNetwork, &datChFields::NetOptions, 0x02, "GI_Sheet_Sel_Misc_Selected"},
    {CL_NetL_Scan_Call, kListNetwork, &datChFields::NetOptions, 0x01, "GI_Sheet_Sel_Misc_Selected"},
    {CL_NetL_DetectTime, kListNetwork, &datChFields::CallDetect, 0, "GI_Sheet_Sel_CallDetectTime"},
    {CL_NetL_SoundInterval, kListNetwork, &datChFields::Sounding, 0, "GI_Sheet_Sel_Sounding"},
    {CL_NetL_Priority, kListNetwork, &datChFields::Exclusive, 0, "GI_Sheet_Sel_Misc_OnOff2"},
};

void EditChoice(indActiveCell& call, ListRecord& record, const ChoiceCell& c)
{
    EditListRecord(call, record, [&](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        uint8_t& byte = entry.*c.field;
        int32_t value = c.bit ? ((byte & c.bit) != 0 ? 1 : 0) : byte;
        if (!EditCellList1(capsule, c.listKey, value, request))
            return 0;
        if (c.bit)
            byte = static_cast<uint8_t>(value ? byte | c.bit : byte & ~c.bit);
        else
            byte = static_cast<uint8_t>(value);
        return 1;
    });
}

void ChoiceCase(indActiveCell& call, const ChoiceCell& c)
{
    ListRecord record(call, c.list);
    EditChoice(call, record, c);
}

// A reference to an entry of another list, shown by that entry's label.
struct ReferenceCell {
    int32_t label;
    int list;
    uint8_t datChFields::*field;
    int referenced;
    const char* chooserKey;
    bool noneIsAll; // a profile's "no network" stands for every network
};

const ReferenceCell kReferenceCells[] = {
    {CL_AddrL_Network, kListAddress, &datChFields::NetRef, kListNetwork, "GI_Sheet_Sel_NetworkList", false},
    {CL_AddrL_PhoneLink, kListAddress, &datChFields::PhoneRef, kListPhoneLink, "GI_Sheet_Sel_PhoneList", false},
    {CL_AddrL_Msg, kListAddress, &datChFields::MsgRef, kListMessage, "GI_Sheet_Sel_MessageList", false},
    {CL_PhoneLinkL_Network, kListPhoneLink, &datChFields::NetRef, kListNetwork, "GI_Sheet_Sel_NetworkList", false},
    {CL_ProfileL_Network, kListProfile, &datChFields::NetRef, kListNetwork, "GI_Sheet_Sel_NetworkList_All", true},
    {CL_Ale_SelfId_NetId, kListAleSelfId, &datChFields::AleNetRef, kListAleNetId, "GI_Sheet_Sel_NetId", false},
    {CL_Ale_SelfId_Network, kListAleSelfId, &datChFields::NetRef, kListNetwork, "GI_Sheet_Sel_NetworkList", false},
    {CL_Ale_CallId_NetId, kListAleCallId, &datChFields::AleNetRef, kListAleNetId, "GI_Sheet_Sel_NetId", false},
    {CL_Ale_CallId_Network, kListAleCallId, &datChFields::NetRef, kListNetwork, "GI_Sheet_Sel_NetworkList", false},
};

void ReferenceCase(indActiveCell& call, const ReferenceCell& c)
{
    ListRecord record(call, c.list);
    EditListRecord(call, record, [&](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        int32_t value = entry.*c.field;
        if (!EditCellIndList17(capsule, c.chooserKey, value, request))
            return 0;
        entry.*c.field = static_cast<uint8_t>(value);
        return 1;
    });
    const uint8_t value = (*record).*c.field;
    call.Capsule().DisplayText =
        c.noneIsAll && value == kNoEntry ? "ALL" : ReferenceLabel(call.Host().Model(), c.referenced, value);
}

bool LinksNetwork(const datCh& entry) { return entry.NetRef < kNetworkCount; }
bool LinksAleNetId(const datCh& entry) { return IsValidEntry(*FindListLayout(kListAleNetId), entry.AleNetRef); }

// Call systems in which an address is not called by its identifier.
bool CallsWithoutId(uint8_t callSystem) { return callSystem == 0 || callSystem == 3 || callSystem == 4; }

// The call system of the network the address links; none without a link.
std::optional<uint8_t> LinkedCallSystem(indActiveCell& call, const datCh& address)
{
    if (!LinksNetwork(address))
        return std::nullopt;
    ListRecord network(call, kListNetwork, address.NetRef);
    return network->CallSystem;
}

// The address's identifier and call type are silver where its network does not use them.
void SilverUnusedId(indActiveCell& call, const datCh& address, bool editable)
{
    const std::optional<uint8_t> system = LinkedCallSystem(call, address);
    if (editable && system && CallsWithoutId(*system))
        PaintSilver(call.Capsule());
}

void AddressIdCase(indActiveCell& call)
{
    ListRecord record(call, kListAddress);
    const bool editable = (CellRights(call) & kRightsLocked) == 0;
    EditListRecord(call, record, [](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        return entry.CallType == kLongIdCallType ? EditCellBcd(capsule, entry.LongId, request)
                                                 : EditCellBcdShort(capsule, entry.ShortId, request);
    });
    SilverUnusedId(call, *record, editable);
}

constexpr ChoiceCell kCallTypeCell{CL_AddrL_CallType, kListAddress, &datChFields::CallType, 0,
                                   "GI_Sheet_Sel_CallType"};

void CallTypeCase(indActiveCell& call)
{
    ListRecord record(call, kListAddress);
    const bool editable = (CellRights(call) & kRightsLocked) == 0;
    EditChoice(call, record, kCallTypeCell);
    SilverUnusedId(call, *record, editable);
}

// A channel reference applies only to an entry that links a network.
void ChannelReferenceCase(indActiveCell& call, int list, bool silverByCallType)
{
    ListRecord record(call, list);
    if (!LinksNetwork(*record)) {
        ShowNotApplicable(call);
        return;
    }
    call.Cell().SetFlag(kFlagNotEditable, false);
    const bool editable = CheckCellLock(call);
    int32_t value = record->ChRef;
    if (EditCellIndList18(call.Capsule(), "GI_Sheet_Sel_ChannelList", value, call.Result)) {
        record->ChRef = static_cast<uint16_t>(value);
        record.Commit();
    }
    call.Capsule().DisplayText = ReferenceLabel(call.Host().Model(), kListChannel, record->ChRef);
    if (!silverByCallType || !editable)
        return;
    const std::optional<uint8_t> system = LinkedCallSystem(call, *record);
    if (system && !CallsWithoutId(*system) && record->CallType == kLongIdCallType)
        PaintSilver(call.Capsule());
}

constexpr const char* kCallSystemList = "GI_Sheet_Sel_CallSystem";
constexpr const char* kCallSystemListAus = "GI_Sheet_Sel_CallSystem_Aus";

void CallSystemCase(indActiveCell& call)
{
    const int modelType = call.Host().Model().ModelType();
    const char* listKey = modelType == 0 || modelType == 3 ? kCallSystemList
                          : modelType == 1                 ? kCallSystemListAus
                                                           : nullptr;
    if (!listKey) {
        call.Capsule().DisplayText = "model error";
        return;
    }
    ListRecord record(call, kListNetwork);
    EditListRecord(call, record, [&](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        int32_t value = entry.CallSystem;
        if (!EditCellList1(capsule, listKey, value, request))
            return 0;
        entry.CallSystem = static_cast<uint8_t>(value);
        entry.NetNumber = kPreambleAuto; // a new system starts with the radio's own number
        return 1;
    });
}

void PreambleCase(indActiveCell& call)
{
    ListRecord record(call, kListNetwork);
    EditListRecord(call, record, [](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        int32_t value = entry.NetNumber;
        if (!EditCellDecimal(capsule, value, 1, 1, kPreambleAuto, kDecimalWordAuto, kPreambleAuto, 0, request))
            return 0;
        entry.NetNumber = static_cast<uint8_t>(value);
        return 1;
    });
}

// The time slot applies only to an identity that links an ALE network id.
void SlotCase(indActiveCell& call, int list)
{
    ListRecord record(call, list);
    if (!LinksAleNetId(*record)) {
        ShowNotApplicable(call);
        return;
    }
    call.Cell().SetFlag(kFlagNotEditable, false);
    EditListRecord(call, record, [](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        int32_t value = entry.AleNumber;
        if (!EditCellNumber(capsule, value, kFirstSlot, kLastSlot, request))
            return 0;
        entry.AleNumber = static_cast<uint8_t>(value);
        return 1;
    });
}

void FrequencyCase(indActiveCell& call, bool rx)
{
    ListRecord record(call, kListChannel);
    EditListRecord(call, record,
                   [rx](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) { return EditCellFreq(capsule, entry, rx, request); });
}

void ModeCase(indActiveCell& call)
{
    ListRecord record(call, kListChannel);
    EditListRecord(call, record, [](cmcCellCapsule& capsule, datCh& entry, CellAnswer& request) {
        int32_t value = entry.Mode;
        if (!EditCellList4(capsule, kModeListKey, value, request))
            return 0;
        entry.Mode = static_cast<uint8_t>(value);
        return 1;
    });
    ApplyModeSetting(call.Host().Model().CurrentImage(), call.Capsule(), record->Mode, record->TxFreq != 0);
}

} // namespace

std::optional<std::string> ListFieldWidestText(int32_t label, const WidestTextFinder& finder)
{
    for (const TextCell& c : kTextCells) {
        if (c.label != label)
            continue;
        if (!c.widthChars) // a BCD identifier before its fixed tail
            return finder.OfDigits(kShortIdDigits);
        datChFields blank;
        const std::string full = finder.OfField(static_cast<int>(c.field(blank).size()), c.widthChars);
        return c.blank == Blank::Dashes ? finder.Widest({full, kEmptyEntryText}) : full;
    }
    for (const ChoiceCell& c : kChoiceCells)
        if (c.label == label)
            return finder.OfList(c.listKey, Flex0);
    switch (label) {
    case CL_AddrL_CallType: return finder.OfList(kCallTypeCell.listKey, Flex0);
    case CL_AddrL_Id: return finder.OfDigits(2 * kLongIdSize); // the long id is the longer one
    case CL_NetL_CallSys:
        return finder.Widest({finder.OfList(kCallSystemList, Flex0), finder.OfList(kCallSystemListAus, Flex0)});
    case CL_ChL_Mode: return ModeWidestText(finder);
    default: return std::nullopt;
    }
}

void RegisterListFieldCells(CellCaseTable& cases)
{
    for (const TextCell& c : kTextCells)
        cases.Set(c.label, [&c](indActiveCell& call) { TextCase(call, c); });
    for (const ChoiceCell& c : kChoiceCells)
        cases.Set(c.label, [&c](indActiveCell& call) { ChoiceCase(call, c); });
    for (const ReferenceCell& c : kReferenceCells)
        cases.Set(c.label, [&c](indActiveCell& call) { ReferenceCase(call, c); });
    cases.Set(CL_ChL_FreqR, [](indActiveCell& call) { FrequencyCase(call, true); });
    cases.Set(CL_ChL_FreqT, [](indActiveCell& call) { FrequencyCase(call, false); });
    cases.Set(CL_ChL_Mode, ModeCase);
    cases.Set(CL_AddrL_Id, AddressIdCase);
    cases.Set(CL_AddrL_CallType, CallTypeCase);
    cases.Set(CL_AddrL_Channel, [](indActiveCell& call) { ChannelReferenceCase(call, kListAddress, true); });
    cases.Set(CL_PhoneLinkL_Channel, [](indActiveCell& call) { ChannelReferenceCase(call, kListPhoneLink, false); });
    cases.Set(CL_NetL_CallSys, CallSystemCase);
    cases.Set(CL_NetL_Preamble, PreambleCase);
    cases.Set(CL_Ale_SelfId_Slot, [](indActiveCell& call) { SlotCase(call, kListAleSelfId); });
    cases.Set(CL_Ale_CallId_Slot, [](indActiveCell& call) { SlotCase(call, kListAleCallId); });
}
