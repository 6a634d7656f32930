/*
 * Moves one list entry between its bytes in an image and this record's fields. LoadAt clears the
 * record, finds the entry through the kind's list layout, reads each plain field at its offset
 * plus the channel or address extras, and derives HasData, Used and RowFlag. StoreEntry writes the
 * same fields back, updates the used bitmap and row flag, and can remove references to an entry
 * that became unused. Addresses on the context's current image go through its address-id cache,
 * while other images are decoded directly.
 */
#include "image/datCh.h"

#include "image/AddressIdCache.h"
#include "image/ImageFields.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "foundation/CellIds.h"
#include "image/cmcClipCh.h"
#include "image/cmcEeprom.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <algorithm>

namespace {

// Overloads chosen by field type, so the generic lambdas in LoadAt and StoreEntry read and write
// each field at its own width.
void ReadField(const cmcEeprom& image, int address, uint8_t& field) { field = image.GetByte(address); }
void ReadField(const cmcEeprom& image, int address, uint16_t& field) { field = ReadU16(image, address); }
void ReadField(const cmcEeprom& image, int address, uint32_t& field) { field = ReadU32(image, address); }
template <size_t N>
void ReadField(const cmcEeprom& image, int address, std::array<uint8_t, N>& field)
{
    ReadBytes(image, address, field);
}

void WriteField(cmcEeprom& image, int address, uint8_t field) { image.SetByte(address, field); }
void WriteField(cmcEeprom& image, int address, uint16_t field) { WriteU16(image, address, field); }
void WriteField(cmcEeprom& image, int address, uint32_t field) { WriteU32(image, address, field); }
template <size_t N>
void WriteField(cmcEeprom& image, int address, const std::array<uint8_t, N>& field)
{
    WriteBytes(image, address, field);
}

// Calls op(offset, field) for every field that the layout of `kind` stores as it is.
// The identifiers and the on/off bit of an address need more and are handled apart.
template <class Op>
void ForEachPlainField(int kind, datChFields& f, Op op)
{
    // A kind with no case touches no field.
    switch (kind) {
    case kListChannel:
        op(ChannelField::RxFreq, f.RxFreq);
        op(ChannelField::TxFreq, f.TxFreq);
        op(ChannelField::Mode, f.Mode);
        op(ChannelField::Name, f.Name);
        break;
    case kListNetwork:
        op(NetworkField::Name, f.Name);
        op(NetworkField::Options, f.NetOptions);
        op(NetworkField::CallSystem, f.CallSystem);
        op(NetworkField::MemberBits, f.MemberBits);
        op(NetworkField::CallDetect, f.CallDetect);
        op(NetworkField::Number, f.NetNumber);
        op(NetworkField::Sounding, f.Sounding);
        op(NetworkField::Exclusive, f.Exclusive);
        break;
    case kListAddress:
        op(AddressField::Name, f.Name);
        op(AddressField::CallType, f.CallType);
        op(AddressField::ChRef, f.ChRef);
        op(AddressField::NetRef, f.NetRef);
        op(AddressField::PhoneRef, f.PhoneRef);
        op(AddressField::MsgRef, f.MsgRef);
        break;
    // A message record is its text alone, starting at the record's first byte.
    case kListMessage: op(0, f.MsgText); break;
    case kListPhoneLink:
        op(PhoneLinkField::Name, f.Name);
        op(PhoneLinkField::ShortId, f.ShortId);
        op(PhoneLinkField::NetRef, f.NetRef);
        op(PhoneLinkField::ChRef, f.ChRef);
        break;
    case kListProfile:
        op(ProfileField::Name, f.Name);
        op(ProfileField::ShortId, f.ShortId);
        op(ProfileField::NetRef, f.NetRef);
        break;
    case kListAleNetId: op(0, f.AleId); break;
    case kListAleSelfId:
    case kListAleCallId:
        op(AleIdField::Id, f.AleId);
        op(AleIdField::AleNetRef, f.AleNetRef);
        op(AleIdField::NetRef, f.NetRef);
        op(AleIdField::Number, f.AleNumber);
        break;
    case kListAleMessage: op(0, f.AleMsgText); break;
    default: break;
    }
}

// A text counts as filled unless every byte is still 0xFF.
bool Filled(std::span<const uint8_t> text) { return !IsAllFF(text); }

} // namespace

datCh::datCh(ListContext& context, cmcEeprom* image) : context_(&context), image_(image) { Clear(); }

void datCh::Clear()
{
    // Resets only the datChFields part; the context and image pointers stay as they are.
    static_cast<datChFields&>(*this) = datChFields{};
    // A fresh record counts as having data until LoadAt derives HasData from the image.
    HasData = true;
}

const ListLayout* datCh::Target(int kind, int index) const
{
    const ListLayout* layout = FindListLayout(kind);
    // Null for an unknown kind, a record with no image or an index outside the layout; LoadAt then
    // returns the cleared record, and StoreEntry writes nothing.
    return layout && image_ && IsValidEntry(*layout, index) ? layout : nullptr;
}

bool datCh::IsCurrentImage() const { return image_ == &context_->CurrentImage(); }

datCh& datCh::LoadAt(int kind, int index)
{
    Clear();
    // Kind and index are kept even when the entry is invalid, so Store and Reload later use the
    // same target.
    this->kind = kind;
    this->index = index;
    const ListLayout* layout = Target(kind, index);
    if (!layout)
        return *this;
    const int record = EntryAddress(*layout, index);
    ForEachPlainField(kind, *this, [&](int offset, auto& field) { ReadField(*image_, record + offset, field); });
    if (kind == kListChannel)
        LoadChannel();
    else if (kind == kListAddress)
        LoadAddress(record);
    HasData = HasKeyContent();
    // A set bit in the used bitmap marks a free entry, so the bit is inverted into Used.
    Used = GetBit(*image_, layout->usedBitmap, index) ? 0 : 1;
    RowFlag = context_->GetRowFlag(*image_, layout->table, index);
    return *this;
}

void datCh::StoreAt(int kind, int index) { StoreEntry(kind, index, true); }

void datCh::StoreKeepingReferences(int kind, int index) { StoreEntry(kind, index, false); }

// StoreAt removes references to an entry that becomes unused, while StoreKeepingReferences leaves
// them in place.
void datCh::StoreEntry(int kind, int index, bool removeReferences)
{
    // kListNone keeps the record's own kind.
    if (kind == kListNone)
        kind = this->kind;
    const ListLayout* layout = Target(kind, index);
    if (!layout)
        return;
    this->kind = kind;
    this->index = index;
    const int record = EntryAddress(*layout, index);
    // The frequencies are limited before the in-use test and the write, so the stored values match
    // what LoadChannel yields on reading back.
    if (kind == kListChannel) {
        RxFreq = LimitedFrequency(RxFreq);
        TxFreq = LimitedFrequency(TxFreq);
    }
    Used = IsInUse() ? 1 : 0;
    SetBit(*image_, layout->usedBitmap, index, Used == 0);
    // References are removed only when the entry is now unused, and before its fields are written.
    if (Used == 0 && removeReferences)
        RemoveReferences(*image_, kind, index);
    ForEachPlainField(kind, *this, [&](int offset, auto& field) { WriteField(*image_, record + offset, field); });
    if (kind == kListAddress)
        StoreAddress(record);
    else if (kind == kListNetwork && Exclusive != 0)
        ClearOtherExclusives(*layout);
    context_->SetRowFlag(*image_, layout->table, index, RowFlag);
    // Set on every store that reached an entry, even when no byte changed.
    changed = true;
}

void datCh::Store() { StoreAt(kind, index); }

datCh& datCh::Reload() { return LoadAt(kind, index); }

void datCh::Commit()
{
    Store();
    // The flag from Store is saved around Reload, so the reload does not hide that a store
    // happened.
    const bool stored = changed;
    Reload();
    changed = stored;
}

void datCh::RestoreEntry()
{
    if (!image_)
        return;
    // A temporary one-entry clipboard copies the template image's entry to the same kind and
    // index. Paste stores through StoreAt, so references are removed when the template entry is
    // unused; this record's fields are not reloaded.
    cmcClipCh entry(*context_);
    entry.Copy(context_->TemplateImage(), kind, index, 1);
    entry.Paste(*image_, kind, index, 1);
}

bool datCh::HasKeyContent() const
{
    switch (kind) {
    case kListChannel: return RxFreq != 0;
    case kListNetwork:
    case kListAddress: return Filled(Name);
    case kListPhoneLink:
    case kListProfile: return Filled(ShortId);
    case kListMessage: return Filled(MsgText);
    case kListAleMessage: return Filled(AleMsgText);
    // The default covers the ALE id kinds and any other kind.
    default: return Filled(AleId);
    }
}

bool datCh::IsInUse() const
{
    switch (kind) {
    // A channel needs both a frequency and a name to be in use, and phone links and profiles need
    // both a name and a short id; an entry that has its key content but fails this test is stored
    // as unused.
    case kListChannel: return RxFreq != 0 && Filled(Name);
    case kListPhoneLink:
    case kListProfile: return Filled(Name) && Filled(ShortId);
    default: return HasKeyContent();
    }
}

void datCh::LoadChannel()
{
    RxFreq = LimitedFrequency(RxFreq);
    TxFreq = LimitedFrequency(TxFreq);
    // A transmit frequency of 0 marks transmit as off.
    if (TxFreq == 0)
        ChState |= kTxOff;
}

void datCh::LoadAddress(int record)
{
    // Only bit 0 of this byte is the on/off flag; StoreAddress keeps the other seven bits.
    OnOff = image_->GetByte(record + AddressField::OnOff) & 1;
    const AddressIdCache::Entry ids =
        IsCurrentImage() ? context_->AddressIds().Get(index) : AddressIdCache::Decode(*image_, index);
    ShortId = ids.shortId;
    LongId = ids.longId;
}

void datCh::StoreAddress(int record)
{
    // Only the current image's cache is updated, matching LoadAddress, which reads other images
    // directly.
    if (IsCurrentImage())
        context_->AddressIds().Set(index, {ShortId, LongId});
    std::array<uint8_t, kAddressIdSize> id;
    // The identifier bytes start as 0xFF. A long-id call type stores the long id; otherwise the
    // short id is copied to the front and the remaining bytes stay 0xFF.
    id.fill(0xFF);
    if (CallType == kLongIdCallType)
        id = LongId;
    else
        std::ranges::copy(ShortId, id.begin());
    WriteBytes(*image_, record + AddressField::Id, id);
    const int onOff = record + AddressField::OnOff;
    image_->SetByte(onOff, static_cast<uint8_t>((image_->GetByte(onOff) & 0xFE) | (OnOff & 1)));
}

void datCh::ClearOtherExclusives(const ListLayout& networks)
{
    // Every network but this one is cleared, then a label refresh is sent over the context's bus.
    for (int network = 0; network < networks.entries; ++network)
        if (network != index)
            image_->SetByte(EntryAddress(networks, network) + NetworkField::Exclusive, 0);
    context_->Bus().Send(EV_RefreshLabel, 0, CL_NetL_Priority);
}
