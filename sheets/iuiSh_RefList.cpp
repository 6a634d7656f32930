#include "sheets/iuiSh_RefList.h"

#include "foundation/CellIds.h"
#include "image/ImageFields.h"
#include "image/ListContext.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"
#include "platform/Painter.h"
#include "sheets/SheetBuildFault.h"

#include <array>

namespace {

constexpr int32_t kNoChannel = 0xFFFF;
constexpr int32_t kNoEntry = 0xFF;

// The list a directive repeats its row for, in the order the directives are tested.
struct ListDirective {
    std::string_view prefix;
    int kind; // 0: the members of the opening entry's network
};
constexpr std::array kDirectives = {
    ListDirective{"Ind ChannelList", kListChannel},   ListDirective{"Ind NetChList", 0},
    ListDirective{"Ind NetworkList", kListNetwork},   ListDirective{"Ind PhoneLinkList", kListPhoneLink},
    ListDirective{"Ind MsgList", kListMessage},       ListDirective{"Ind NetId", kListAleNetId},
};

// The list whose used entries a reference cell chooses from; 0 for none.
int ReferencedKind(int32_t label)
{
    switch (label) {
    case CL_AddrL_Network:
    case CL_PhoneLinkL_Network:
    case CL_ProfileL_Network:
    case CL_Ale_SelfId_Network:
    case CL_Ale_CallId_Network: return kListNetwork;
    case CL_AddrL_Msg: return kListMessage;
    case CL_AddrL_PhoneLink: return kListPhoneLink;
    case CL_Ale_SelfId_NetId:
    case CL_Ale_CallId_NetId: return kListAleNetId;
    default: return 0;
    }
}

} // namespace

iuiSh_RefList::iuiSh_RefList(const SheetContext& context, cmcGTex& table, std::string key,
                             const cmcCellCapsule* opener, ListContext& lists, int32_t initialLabel,
                             int32_t initialIndex)
    : cuiSheet(context, table, std::move(key), opener, initialLabel, initialIndex), lists_(lists)
{
    if (!opener || !opener->Cell)
        SheetBuildFault("Illegal Cell selection");
    const cmcCellObj& cell = *opener->Cell;
    channels_ = cell.Label == CL_AddrL_Channel || cell.Label == CL_PhoneLinkL_Channel;
    // The directive for the network's channels counts them whatever cell opened the sheet.
    ListNetworkChannels(cell.Label == CL_AddrL_Channel ? kListAddress : kListPhoneLink, cell.Index);
    netChannels_ = static_cast<int32_t>(listed_.size());
    if (!channels_) {
        listed_.clear();
        if (const int kind = ReferencedKind(cell.Label))
            ListUsedEntries(kind);
    }
    ChannelVars()[0] = Element(0);
}

void iuiSh_RefList::ListNetworkChannels(int kind, int index)
{
    datCh entry(lists_, &lists_.CurrentImage());
    entry.LoadAt(kind, index);
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (IsNetworkMember(lists_.CurrentImage(), entry.NetRef, channel))
            listed_.push_back(channel);
}

void iuiSh_RefList::ListUsedEntries(int kind)
{
    const ListLayout& layout = *FindListLayout(kind);
    for (int n = 0; n < layout.entries; ++n)
        if (!GetBit(lists_.CurrentImage(), layout.usedBitmap, n))
            listed_.push_back(n);
}

int32_t iuiSh_RefList::Element(size_t k) const
{
    if (k < listed_.size())
        return listed_[k];
    return channels_ ? kNoChannel : kNoEntry;
}

std::optional<int32_t> iuiSh_RefList::LoopCount(std::string_view directive) const
{
    for (const ListDirective& d : kDirectives) {
        if (!directive.starts_with(d.prefix))
            continue;
        const int32_t count = d.kind == 0 ? netChannels_ : CountUsedEntries(lists_.CurrentImage(), d.kind);
        // A directive that names another list than the opener's would count rows the
        // table has no entries for.
        return std::min(count, static_cast<int32_t>(listed_.size()));
    }
    return std::nullopt;
}

// Without an entry the row is dropped: only the rows before the loop (the "none"
// choice) stay.
void iuiSh_RefList::ApplyLoopOption(std::string_view directive)
{
    const std::optional<int32_t> count = LoopCount(directive);
    if (!count) {
        cuiSheet::ApplyLoopOption(directive);
        return;
    }
    if (*count == 0)
        RowTable().SkipLines(1);
    else
        RowTable().StartLoop(*count);
}

// Each repeat of a loop row addresses the next listed entry, not the next index.
void iuiSh_RefList::FitCellSizes(const std::string& cellsKey)
{
    cuiSheet::FitCellSizes(cellsKey);
    const std::vector<SheetRow>& rows = Rows();
    int loopFirst = -1;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].line != rows[r - 1].line) {
            loopFirst = -1;
            continue;
        }
        if (loopFirst < 0)
            loopFirst = static_cast<int>(r) - 1;
        const int32_t element = Element(r - static_cast<size_t>(loopFirst));
        for (int col = 0; col < Slots().ColCount(); ++col)
            GetCell(col, static_cast<int>(r)).Index = element;
    }
}

int iuiSh_RefList::DrawTextLine(int x, int y, std::string_view line, const CellRect& cell,
                                platform::Painter& painter)
{
    if (x + painter.TextWidth(line) <= cell.right)
        return cuiSheet::DrawTextLine(x, y, line, cell, painter);
    constexpr std::string_view kEllipsis = "...";
    const int m = static_cast<int>(4 * PrintScale() + 0.5);
    const int shortened = cell.right - (painter.TextWidth(kEllipsis) + 2 * m);
    painter.DrawText(x, y, line, platform::PaintRect{cell.left, cell.top, shortened, cell.bottom});
    painter.DrawText(shortened + m, y, kEllipsis, platform::PaintRect{cell.left, cell.top, cell.right, cell.bottom});
    return cell.right;
}
