#pragma once
#include "sheets/cuiSheet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ListContext;

// The chooser of a reference cell: the entries of the list the cell refers to, one row
// each. For the channel cells of addresses and phone links these are the channels of
// the entry's network; for the other reference cells the entries in use of the
// network, message, phone-link or ALE network-id list. The entries are listed when the
// sheet is made, in ascending order; an "Ind ..." directive of the definition repeats
// its row once per listed entry, each repeat addressing the next entry.
class iuiSh_RefList : public cuiSheet {
public:
    // The opener decides the list and is required: a reference chooser without one is a
    // fault of the caller. `lists` gives the image the entries are read from.
    iuiSh_RefList(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener,
                  ListContext& lists, int32_t initialLabel = 0, int32_t initialIndex = 0);

    void ApplyLoopOption(std::string_view directive) override;
    void FitCellSizes(const std::string& cellsKey) override;

    // The listed entries' indexes, ascending.
    const std::vector<int32_t>& Listed() const { return listed_; }
    // Element k of the table: the k-th listed entry, or the table's "none" value past
    // the listed ones.
    int32_t Element(size_t k) const;

protected:
    // A text too long for its cell ends in "..." inside the cell.
    int DrawTextLine(int x, int y, std::string_view line, const CellRect& cell, platform::Painter& painter) override;

private:
    void ListNetworkChannels(int kind, int index);
    void ListUsedEntries(int kind);
    // The rows a directive repeats; nullopt when it is not a list directive.
    std::optional<int32_t> LoopCount(std::string_view directive) const;

    ListContext& lists_;
    bool channels_ = false; // the table lists channels (fill 0xFFFF), else entries (0xFF)
    std::vector<int32_t> listed_;
    int32_t netChannels_ = 0; // members of the opening entry's network
};
