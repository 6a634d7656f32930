/*
 * Opens or removes rows of a list in one pass and keeps every cross-list reference consistent. A
 * NumberMap records where each old entry number ends up. MoveEntry stores entries with
 * StoreKeepingReferences, so no reference changes during the shift, and marks moved unused content
 * as gone. Afterwards RenumberReferences rewrites every reference site of the kind in one sweep
 * and, for channels, moves the network member bits. The other functions set rows from the template
 * image and test rows for content.
 */
#include "image/ListRows.h"

#include "image/ImageFields.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/cmcClipCh.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The map value for an old number whose references become kNoReference.
constexpr int kGone = -1;

// Where every entry number of the shifted list ends: its new number, or kGone when
// the references to it are to be removed.
class NumberMap {
public:
    // The map starts as the identity, so entries the shift does not touch keep their number and
    // RewriteSite skips them.
    explicit NumberMap(int entries) : to_(static_cast<size_t>(entries)) { std::iota(to_.begin(), to_.end(), 0); }

    void Set(int from, int to) { to_[static_cast<size_t>(from)] = to; }
    int Size() const { return static_cast<int>(to_.size()); }
    int operator[](int from) const { return to_[static_cast<size_t>(from)]; }

private:
    std::vector<int> to_;
};

// Entry `from` is stored as entry `to`; content that is not in use takes no
// references along.
void MoveEntry(ListContext& context, cmcEeprom& image, int kind, int from, int to, NumberMap& map)
{
    datCh record(context, &image);
    record.LoadAt(kind, from);
    record.StoreKeepingReferences(kind, to);
    // A moved entry that is not in use maps to kGone, so references to it are removed, as a plain
    // store of an unused entry would do.
    map.Set(from, record.Used != 0 ? to : kGone);
}

// The template's entry `sourceRow`, ready to be stored into `image`.
datCh TemplateEntry(ListContext& context, cmcEeprom& image, int kind, int sourceRow)
{
    datCh record(context, &context.TemplateImage());
    record.LoadAt(kind, sourceRow);
    // The entry is loaded from the template, then pointed at `image`, so the later store writes
    // into the edited image.
    record.SetImage(&image);
    return record;
}

void RewriteSite(cmcEeprom& image, const ReferenceSite& site, const NumberMap& map)
{
    const ListLayout& layout = *FindListLayout(site.kind);
    for (int i = 0; i < layout.entries; ++i) {
        const int address = EntryAddress(layout, i) + site.offset;
        const int value = site.width == 2 ? ReadU16(image, address) : image.GetByte(address);
        // A stored value at or past the list's size is left as it is, and so is a number the shift
        // does not change.
        if (value >= map.Size() || map[value] == value)
            continue;
        // For example, with entry 4 removed and 5 moved to 4, a reference holding 4 becomes
        // kNoReference and one holding 5 becomes 4.
        const int to = map[value] == kGone ? kNoReference : map[value];
        if (site.width == 2)
            WriteU16(image, address, static_cast<uint16_t>(to));
        else
            image.SetByte(address, static_cast<uint8_t>(to));
    }
}

// Every network's member bit of channel n moves to its new number; rows no channel
// moves to (the blank ones) belong to no network.
void MoveMemberBits(cmcEeprom& image, const NumberMap& map)
{
    for (int network = 0; network < kNetworkCount; ++network) {
        // The new bits are gathered apart from the image before any is written. Otherwise a bit
        // written at a new number would be read back as the old bit of the channel there: opening
        // at 3 moves 3's bit to 4 while 4's own goes to 5. Rows that no channel moves to stay
        // false.
        std::vector<bool> members(static_cast<size_t>(map.Size()), false);
        for (int channel = 0; channel < map.Size(); ++channel)
            if (map[channel] != kGone && IsNetworkMember(image, network, channel))
                members[static_cast<size_t>(map[channel])] = true;
        for (int channel = 0; channel < map.Size(); ++channel)
            SetNetworkMember(image, network, channel, members[static_cast<size_t>(channel)]);
    }
}

void RenumberReferences(cmcEeprom& image, int kind, const NumberMap& map)
{
    for (const ReferenceSite& site : ReferenceSitesOf(kind))
        RewriteSite(image, site, map);
    if (kind == kListChannel)
        MoveMemberBits(image, map);
}

// The rows a shift touches, or nullptr when there is nothing to shift.
const ListLayout* ShiftedList(int kind, int row, int& count)
{
    // Returns nullptr for a kind without a layout, an invalid row or a count below 1. Otherwise
    // `count` is cut to the rows left: with 100 entries, row 98 and count 5, it becomes 2.
    const ListLayout* layout = FindListLayout(kind);
    if (!layout || !IsValidEntry(*layout, row) || count < 1)
        return nullptr;
    count = std::min(count, layout->entries - row);
    return layout;
}

} // namespace

void ChListOpenRows(ListContext& context, cmcEeprom& image, int kind, int row, int count)
{
    const ListLayout* layout = ShiftedList(kind, row, count);
    if (!layout)
        return;
    NumberMap map(layout->entries);
    // The last `count` entries fall off the end, so the references to them are removed.
    for (int dropped = layout->entries - count; dropped < layout->entries; ++dropped)
        map.Set(dropped, kGone);
    // The walk runs bottom-up so each source is read before it is overwritten. With 10 entries,
    // row 2 and count 3, rows 9..5 take the entries from 6..2.
    for (int to = layout->entries - 1; to >= row + count; --to)
        MoveEntry(context, image, kind, to - count, to, map);
    for (int blank = row; blank < row + count; ++blank)
        TemplateEntry(context, image, kind, row).StoreKeepingReferences(kind, blank);
    // This runs only after all stores, so each reference is rewritten exactly once from the
    // complete map.
    RenumberReferences(image, kind, map);
}

void ChListRemoveRows(ListContext& context, cmcEeprom& image, int kind, int row, int count)
{
    const ListLayout* layout = ShiftedList(kind, row, count);
    if (!layout)
        return;
    NumberMap map(layout->entries);
    for (int removed = row; removed < row + count; ++removed)
        map.Set(removed, kGone);
    // The walk runs top-down because each source lies below its destination. With 10 entries, row
    // 2 and count 3, rows 2..6 take 5..9 and old numbers 2..4 map to kGone.
    for (int to = row; to < layout->entries - count; ++to)
        MoveEntry(context, image, kind, to + count, to, map);
    for (int blank = layout->entries - count; blank < layout->entries; ++blank)
        TemplateEntry(context, image, kind, layout->entries - 1).StoreKeepingReferences(kind, blank);
    RenumberReferences(image, kind, map);
}

void ChListSetBlankRow(ListContext& context, cmcEeprom& image, int kind, int row, int sourceRow)
{
    // This is a plain store, not a reference-keeping one, so storing an unused entry removes the
    // references to `row`.
    TemplateEntry(context, image, kind, sourceRow).StoreAt(kind, row);
}

void ChListClearRows(ListContext& context, cmcEeprom& image, int kind, int first, int last)
{
    cmcClipCh blanks(context);
    // The template's same rows go through a clip copy and are pasted into the image over
    // first..last.
    blanks.Copy(context.TemplateImage(), kind, first, last - first + 1);
    blanks.Paste(image, kind, first, last - first + 1);
}

bool ChListHasFreeRow(const datCh& record)
{
    const ListLayout* layout = FindListLayout(record.kind);
    datCh entry(record.Context(), record.Image());
    // Without a layout the loop never runs and the result is false.
    for (int row = 0; layout && row < layout->entries; ++row)
        if (!entry.LoadAt(record.kind, row).HasData)
            return true;
    return false;
}

// An empty range (first > last) reads as free.
bool ChListRangeIsFree(const datCh& record, int first, int last)
{
    datCh entry(record.Context(), record.Image());
    for (int row = first; row <= last; ++row)
        if (entry.LoadAt(record.kind, row).HasData)
            return false;
    return true;
}
