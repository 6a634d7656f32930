#include "cells/ListReferenceCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/FrequencyEditor.h"
#include "cells/ListCellText.h"
#include "cells/ListEditors.h"
#include "cells/ListRecord.h"
#include "cells/TextEditors.h"
#include "cells/WidestText.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/StringUtils.h"
#include "foundation/cmcGTex.h"
#include "image/ImageFields.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "platform/Prompter.h"

#include <cstdint>
#include <optional>

namespace {

constexpr int kNetworkMemberLimit = 100;
constexpr const char* kMemberList = "GI_Sheet_Sel_Misc_Selected";

// A view is never editable: a key is refused before anything sees it, and the view works
// on a copy of the entry, which it never stores.
datChFields ViewedEntry(indActiveCell& call, int list, int index)
{
    EditCellLocked(call.Capsule(), false, call.Refused, call.Result);
    ListRecord record(call, list, index);
    return *record;
}

// The network of a column of the membership sheet: the column is the cell's parameter,
// in its heading as in the cells under it. Nothing for a parameter that names no column.
std::optional<int> ColumnNetwork(indActiveCell& call)
{
    const int32_t column = CellFieldNumber(call.Cell().Param);
    const auto& networks = call.Host().Model().NetworkColumnMap;
    if (column < 0 || column >= static_cast<int32_t>(networks.size()))
        return std::nullopt;
    return networks[static_cast<size_t>(column)];
}

// The network of the cell's index; the heading of a membership column shows its column's
// network with its number, as a reference does, so that a column without a name still
// says whose it is.
void NetworkNameView(indActiveCell& call)
{
    const std::optional<int> column = ColumnNetwork(call);
    const int index = column.value_or(call.Index);
    datChFields network = ViewedEntry(call, kListNetwork, index);
    EditCellTextFF(call.Capsule(), network.Name, call.Result);
    call.Cell().SetFlag(kFlagNotEditable, !network.HasData);
    if (!network.HasData)
        call.Capsule().DisplayText = kEmptyEntryText;
    if (column)
        call.Capsule().DisplayText = ListEntryLabel(index, call.Capsule().DisplayText);
}

// The views of a channel; a channel without data shows `blank` in silver.
template <class Show>
void ChannelView(indActiveCell& call, std::string_view blank, Show show)
{
    datChFields channel = ViewedEntry(call, kListChannel, call.Index);
    call.Cell().SetFlag(kFlagNotEditable, true);
    if (!channel.HasData) {
        call.Capsule().DisplayText = blank;
        PaintSilver(call.Capsule());
        return;
    }
    show(call, channel);
}

void ChannelNameView(indActiveCell& call)
{
    ChannelView(call, kEmptyEntryText, [](indActiveCell& c, datChFields& channel) {
        EditCellTextFF(c.Capsule(), channel.Name, c.Result);
    });
    if (call.Capsule().DisplayText == kEmptyEntryText)
        SetCellAlignment(call.Capsule(), kAlignCentre);
}

void ChannelFrequencyView(indActiveCell& call, bool rx)
{
    ChannelView(call, kNotApplicableText,
                [rx](indActiveCell& c, datChFields& channel) { EditCellFreq(c.Capsule(), channel, rx, c.Result); });
}

void ChannelModeView(indActiveCell& call)
{
    ChannelView(call, kNotApplicableText, [](indActiveCell& c, datChFields& channel) {
        int32_t mode = channel.Mode;
        EditCellList4(c.Capsule(), kModeListKey, mode, c.Result);
        ApplyModeSetting(c.Host().Model().CurrentImage(), c.Capsule(), mode, channel.TxFreq != 0);
    });
}

bool IsMember(const datCh& network, int channel)
{
    return (network.MemberBits[static_cast<size_t>(channel / 8)] >> (channel % 8) & 1) != 0;
}

void SetMember(datCh& network, int channel, bool member)
{
    uint8_t& byte = network.MemberBits[static_cast<size_t>(channel / 8)];
    const auto bit = static_cast<uint8_t>(1u << (channel % 8));
    byte = static_cast<uint8_t>(member ? byte | bit : byte & ~bit);
}

// The box that refuses a 101st member of network `network`.
void RefuseMember(int network)
{
    cmcGTex& texts = GTexService::Current();
    const std::string text =
        SafeFormat(texts.GetText("GI_AppMess_ChGrpErr_Head"), {static_cast<long long>(network) + 1}) + "\n\n" +
        GetGtexMessage(texts, "GI_AppMess_ChGrpErr_Overflow");
    platform::PrompterService::Current().MessageBox(texts.GetText("GI_Sys_AppTitle"), text,
                                                    platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}

// The membership sheet's cell of (channel row, network column): its index is the column
// times the channel count plus the channel, its parameter the column.
void MembershipCase(indActiveCell& call)
{
    const int channel = call.Index % kChannelCount;
    const std::optional<int> network = ColumnNetwork(call);
    if (!network || !ListRecord(call, kListChannel, channel)->HasData) {
        ShowNotApplicable(call);
        return;
    }
    call.Cell().SetFlag(kFlagNotEditable, false);
    CheckCellLock(call);
    ListRecord record(call, kListNetwork, *network);
    const bool member = IsMember(*record, channel);
    int32_t value = member ? 1 : 0;
    cmcCellCapsule& capsule = call.Capsule();
    if (!EditCellList1(capsule, kMemberList, value, call.Result) || (value != 0) == member)
        return;
    // A channel already among the members never counts against the limit.
    if (value != 0 && CountNetworkMembers(call.Host().Model().CurrentImage(), *network) >= kNetworkMemberLimit) {
        RefuseMember(*network); // modal: nothing is stored after it; the cell still shows the old bit
        return;
    }
    SetMember(*record, channel, value != 0);
    record.Commit();
}

} // namespace

std::optional<std::string> ListReferenceWidestText(int32_t label, const WidestTextFinder& finder)
{
    const auto name = [&finder] {
        return finder.Widest({finder.OfField(static_cast<int>(datChFields{}.Name.size()), IsPrintableChar),
                              kEmptyEntryText});
    };
    switch (label) {
    // A membership column's heading numbers its network's name.
    case CL_Ref_Net_Name: return ListEntryLabel(kNetworkCount - 1, name());
    case CL_Ref_Name: return name();
    case CL_Ref_Mode: return finder.Widest({ModeWidestText(finder), kNotApplicableText});
    case CL_NetCh_Selected: return finder.Widest({finder.OfList(kMemberList, Flex0), kNotApplicableText});
    default: return std::nullopt;
    }
}

void RegisterListReferenceCells(CellCaseTable& cases)
{
    cases.Set(CL_Ref_Net_Name, NetworkNameView);
    cases.Set(CL_Ref_Name, ChannelNameView);
    cases.Set(CL_Ref_FreqR, [](indActiveCell& call) { ChannelFrequencyView(call, true); });
    cases.Set(CL_Ref_FreqT, [](indActiveCell& call) { ChannelFrequencyView(call, false); });
    cases.Set(CL_Ref_Mode, ChannelModeView);
    cases.Set(CL_NetCh_Selected, MembershipCase);
}
