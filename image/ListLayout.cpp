/*
 * Holds the constant address map of the ten record lists and the range table of list ids 0..37.
 * FindListLayout and EntryAddress turn a list kind and an index into an image address. The range
 * getters read the table by list id. The checked range getters apply the table only to record-list
 * ids and treat every other id as unbounded.
 */
#include "image/ListLayout.h"

#include "foundation/CellIds.h"

#include <algorithm>
#include <array>

namespace {

// The records tile 0x0795..0xBDCE and the used bitmaps 0xCA3D..0xCB16 without gaps.
constexpr std::array<ListLayout, 10> kLayouts{{
    {kListChannel, CT_ChannelList, 0x0795, 29, 500, 0xCA3D},
    {kListNetwork, CT_NetworkList, 0x8495, 89, 10, 0xCABB},
    {kListAddress, CT_AddressList, 0x4039, 35, 500, 0xCA7C},
    {kListMessage, CT_MessageList, 0x880F, 64, 10, 0xCABD},
    {kListPhoneLink, CT_PhoneLinkList, 0x8A8F, 28, 30, 0xCABF},
    {kListProfile, CT_ProfileList, 0x8DD7, 26, 20, 0xCAC3},
    {kListAleNetId, CT_AleNetId, 0xB46F, 15, 100, 0xCB08},
    {kListAleSelfId, CT_AleSelfIndId, 0x8FDF, 18, 20, 0xCAC6},
    {kListAleCallId, CT_AleCallIndId, 0x9147, 18, 500, 0xCAC9},
    {kListAleMessage, CT_AleMessage, 0xBA4B, 90, 10, 0xCB15},
}};

// One row of the range table: an inclusive first..last index and a 0/1 flag that allows row clear,
// delete and insert.
struct ListRange {
    int first;
    int last;
    int rowEdit;
};

// The table is indexed directly by list id. For example, id 28 gives 0..9 with row editing on,
// which matches the 10 network records.
constexpr std::array<ListRange, 38> kRanges{{
    {0, 0, 0},   {0, 499, 1}, {0, 15, 1}, {0, 10, 0}, {0, 16, 0},  {0, 39, 0},  {1, 8, 0},   {0, 31, 0},
    {0, 14, 0},  {1, 10, 0},  {0, 9, 0},  {0, 0, 0},  {0, 7, 0},   {0, 31, 0},  {0, 22, 0},  {0, 7, 0},
    {0, 499, 1}, {0, 499, 1}, {0, 39, 0}, {0, 99, 0}, {0, 62, 0},  {0, 9, 0},   {0, 19, 1},  {0, 9, 0},
    {0, 499, 1}, {0, 31, 0},  {0, 15, 0}, {0, 499, 1}, {0, 9, 1},  {0, 499, 1}, {0, 9, 1},   {0, 29, 1},
    {0, 19, 1},  {0, 99, 1},  {0, 19, 1}, {0, 499, 1}, {0, 9, 1},  {0, 499, 0},
}};

constexpr ListRange kNoRange{0, 0, 0};

const ListRange& RangeOf(int id)
{
    // A negative id, or one of 38 or above, reads the all-zero row.
    return id >= 0 && id < static_cast<int>(kRanges.size()) ? kRanges[static_cast<size_t>(id)] : kNoRange;
}

// Ids 1..26 are not record lists.
bool IsRecordListId(int id) { return id == kListNone || (id >= kListChannel && id <= kListMembership); }

// Used as the last index for non-record ids, so their checked range is 0..100000000.
constexpr int kUnboundedLast = 100000000;

} // namespace

const ListLayout* FindListLayout(int kind)
{
    // A linear search of the ten layouts, matching on the kind field.
    const auto it = std::ranges::find(kLayouts, kind, &ListLayout::kind);
    return it == kLayouts.end() ? nullptr : &*it;
}

std::span<const ListLayout> ListLayouts() { return kLayouts; }

// Channel 3 sits at 0x0795 + 3 * 29 = 0x07EC.
int EntryAddress(const ListLayout& layout, int index) { return layout.first + index * layout.size; }

bool IsValidEntry(const ListLayout& layout, int index) { return index >= 0 && index < layout.entries; }

int GetListFirst(int id) { return RangeOf(id).first; }
int GetListLast(int id) { return RangeOf(id).last; }
int GetListFlags(int id) { return RangeOf(id).rowEdit; }
int GetListFirstChecked(int id) { return IsRecordListId(id) ? GetListFirst(id) : 0; }
// Id 5 reads 39 from GetListLast but 100000000 here, because 5 is not a record-list id.
int GetListLastChecked(int id) { return IsRecordListId(id) ? GetListLast(id) : kUnboundedLast; }
