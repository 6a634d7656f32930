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
        CopyEntryBytes(blank, current, *layout, index, network ? NetworkField::MemberBits : 0,
                       network ? kMemberBitsSize : 0);
        SetBit(current, layout->usedBitmap, index, GetBit(blank, layout->usedBitmap, index));
        lists_.SetRowFlag(current, layout->table, index, lists_.GetRowFlag(blank, layout->table, index));
        if (kind_ == kListAddress)
            lists_.AddressIds().UpdateChannelNameCache(current, index);
    }
}

// An entry left empty is the template's in full, and what referred to it no longer does.
void ListImport::Keep()
{
    BlankUnusedEntries();
    kept_ = true;
}

void ListImport::BlankUnusedEntries()
{
    const ListLayout* layout = FindListLayout(kind_);
    if (!layout)
        return;
    cmcEeprom& current = lists_.CurrentImage();
    cmcEeprom& blank = lists_.TemplateImage();
    datCh record(lists_, &current);
    for (int index = 0; index < layout->entries; ++index) {
        if (record.LoadAt(kind_, index).Used != 0)
            continue;
        CopyEntryBytes(blank, current, *layout, index, 0, 0);
        SetBit(current, layout->usedBitmap, index, GetBit(blank, layout->usedBitmap, index));
        lists_.SetRowFlag(current, layout->table, index, lists_.GetRowFlag(blank, layout->table, index));
        RemoveReferences(current, kind_, index);
        if (kind_ == kListAddress)
            lists_.AddressIds().UpdateChannelNameCache(current, index);
    }
}
