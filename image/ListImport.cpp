#include "image/ListImport.h"

#include "image/ImageFields.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"

namespace {

void CopyEntryBytes(const cmcEeprom& from, cmcEeprom& to, const ListLayout& layout, int index, int skipOffset,
                    int skipLength)
{
    const int record = EntryAddress(layout, index);
    for (int offset = 0; offset < layout.size; ++offset)
        if (offset < skipOffset || offset >= skipOffset + skipLength)
            to.SetByte(record + offset, from.GetByte(record + offset));
}

} // namespace

ListImport::ListImport(ListContext& lists, int kind) : lists_(lists), kind_(kind), ids_(lists.AddressIds())
{
    image_.Assign(lists.CurrentImage());
}

bool ListImport::IsLocked(ListContext& lists, const cmcEeprom& image, int kind, int index)
{
    constexpr uint8_t kMakerLocked = 0x08;
    const ListLayout* layout = FindListLayout(kind == kListMembership ? kListChannel : kind);
    return layout && (lists.GetRowFlag(image, layout->table, index) & kMakerLocked) != 0;
}

// Asked of the image as it was before the import: rows may lock or unlock entries.
bool ListImport::IsLocked(int index) const { return IsLocked(lists_, image_, kind_, index); }

ListImport::~ListImport()
{
    if (kept_)
        return;
    lists_.CurrentImage().Assign(image_);
    lists_.AddressIds() = ids_;
}

// Every entry of the list as the template has it, so an entry the file does not name
// ends up blank. Byte for byte, not through the records: storing a blank entry would
// drop every reference other lists hold to it, and a network's members belong to the
// membership list, not to the network's row.
void ListImport::Reset()
{
    const ListLayout* layout = FindListLayout(kind_);
    if (!layout)
        return;
    cmcEeprom& current = lists_.CurrentImage();
    cmcEeprom& blank = lists_.TemplateImage();
    const bool network = kind_ == kListNetwork;
    for (int index = 0; index < layout->entries; ++index) {
        if (IsLocked(index))
            continue;
        CopyEntryBytes(blank, current, *layout, index, network ? NetworkField::MemberBits : 0,
                       network ? kMemberBitsSize : 0);
        SetBit(current, layout->usedBitmap, index, GetBit(blank, layout->usedBitmap, index));
        lists_.SetRowFlag(current, layout->table, index, lists_.GetRowFlag(blank, layout->table, index));
        if (kind_ == kListAddress)
            lists_.AddressIds().UpdateChannelNameCache(current, index);
    }
}

// An entry the rows left empty is the template's in full, and what referred to it no
// longer does. An entry a row named but left unused (a channel whose frequency the file
// got wrong) keeps what the row gave it; its store already dropped the references.
int ListImport::Keep(const std::vector<bool>& named)
{
    kept_ = true;
    return BlankUnusedEntries(named);
}

int ListImport::BlankUnusedEntries(const std::vector<bool>& named)
{
    const ListLayout* layout = FindListLayout(kind_);
    if (!layout)
        return 0;
    cmcEeprom& current = lists_.CurrentImage();
    cmcEeprom& blank = lists_.TemplateImage();
    datCh record(lists_, &current);
    int lockedLeftOut = 0;
    for (int index = 0; index < layout->entries; ++index) {
        const bool isNamed = static_cast<size_t>(index) < named.size() && named[static_cast<size_t>(index)];
        const bool used = record.LoadAt(kind_, index).Used != 0;
        if (IsLocked(index)) {
            lockedLeftOut += used && !isNamed ? 1 : 0;
            continue;
        }
        if (used || isNamed)
            continue;
        CopyEntryBytes(blank, current, *layout, index, 0, 0);
        SetBit(current, layout->usedBitmap, index, GetBit(blank, layout->usedBitmap, index));
        lists_.SetRowFlag(current, layout->table, index, lists_.GetRowFlag(blank, layout->table, index));
        RemoveReferences(current, kind_, index);
        if (kind_ == kListAddress)
            lists_.AddressIds().UpdateChannelNameCache(current, index);
    }
    return lockedLeftOut;
}
