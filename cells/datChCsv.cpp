#include "cells/datChCsv.h"

#include "cells/CellEditor.h"
#include "cells/FrequencyEditor.h"
#include "cells/NumberEditors.h"
#include "cells/TextEditors.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcFCache.h"
#include "foundation/CellIds.h"
#include "foundation/CommaText.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int kFirstKind = kListChannel;
constexpr int kLastKind = kListMembership;

bool IsCsvKind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }

// The selection lists of the columns: sheet key and list id.
struct SelectionList {
    std::string_view key;
    int32_t id;
};
constexpr SelectionList kModeList{"GI_Sheet_Sel_SetM_TxRxMode", 4};
constexpr SelectionList kSelectedList{"GI_Sheet_Sel_Misc_Selected", 1};
constexpr SelectionList kCallSystemList{"GI_Sheet_Sel_CallSystem", 1};
constexpr SelectionList kCallSystemAusList{"GI_Sheet_Sel_CallSystem_Aus", 1};
constexpr SelectionList kCallDetectList{"GI_Sheet_Sel_CallDetectTime", 1};
constexpr SelectionList kSoundingList{"GI_Sheet_Sel_Sounding", 1};
constexpr SelectionList kOnOff2List{"GI_Sheet_Sel_Misc_OnOff2", 1};
constexpr SelectionList kOnOffList{"GI_Sheet_Sel_Misc_OnOff", 1};
constexpr SelectionList kCallTypeList{"GI_Sheet_Sel_CallType", 1};

// The call-system list of a model type; none where the model type has no call system.
const SelectionList* CallSystemList(int modelType)
{
    if (modelType == 0 || modelType == 3)
        return &kCallSystemList;
    if (modelType == 1)
        return &kCallSystemAusList;
    return nullptr;
}

// The network option bits the three option columns carry, in column order.
constexpr std::array<uint8_t, 3> kOptionBits = {0x04, 0x02, 0x01};

// ---- Writing

template <size_t N>
std::string TextUntil(const std::array<uint8_t, N>& field, bool (*keeps)(uint8_t))
{
    std::string text;
    for (const uint8_t byte : field) {
        if (!keeps(byte))
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

bool IsPrintable(uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }
bool IsSixBit(uint8_t byte) { return byte >= 0x20 && byte <= 0x5F; }
bool IsAleIdChar(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '@' || byte == '?';
}

// An identifier's bytes as hex digits, up to the first digit that is no decimal digit.
template <size_t N>
std::string IdentifierText(const std::array<uint8_t, N>& field)
{
    std::string text;
    for (const uint8_t byte : field) {
        for (const int nibble : {byte >> 4, byte & 0x0F}) {
            if (nibble > 9)
                return text;
            text += static_cast<char>('0' + nibble);
        }
    }
    return text;
}

std::string FlagText(uint8_t flag)
{
    std::array<char, 4> text{};
    std::snprintf(text.data(), text.size(), "%02X", flag);
    return text.data();
}

// ---- Reading

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole decimal (or hex) number after trimming blanks; nothing for leftovers or an
// overflow, so a damaged field never turns into a plausible value.
std::optional<long long> WholeNumber(std::string_view text, int base = 10)
{
    text = Trimmed(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

cmcCellCapsule Typed(std::string_view text)
{
    cmcCellCapsule capsule;
    capsule.EditMode = CellEditMode::Typed;
    capsule.TypedText = text;
    capsule.Command = 0;
    return capsule;
}

} // namespace

namespace {

bool NetworkNumberEditor(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max)
{
    CellAnswer request = CellAnswer::None;
    return EditCellDecimal(capsule, value, 1, min, max, kDecimalWordAuto, max, 0, request);
}

bool AleNumberEditor(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max)
{
    CellAnswer request = CellAnswer::None;
    return EditCellNumber(capsule, value, min, max, request);
}

int Entries(int kind) { return FindListLayout(kind)->entries; }

using TextEditor = bool (*)(cmcCellCapsule&, std::span<uint8_t>, CellAnswer&);
using NumberEditor = bool (*)(cmcCellCapsule&, int32_t&, int32_t, int32_t);
using Fields = datChFields;

// The columns of a list kind between No and Flag, in file order. Export, import and the
// column count walk this one table, so what a file holds, what it is read as and how
// many fields a row has cannot drift apart. Fields are named by member pointer: the
// walk needs no record.
template <class Columns>
void EachColumn(int kind, Columns& c)
{
    switch (kind) {
    case kListChannel:
        c.Text(&Fields::Name, IsPrintable, EditCellTextFF);
        c.Frequency(true);
        c.Frequency(false);
        c.Selection(kModeList, &Fields::Mode);
        break;
    case kListNetwork:
        c.Text(&Fields::Name, IsPrintable, EditCellTextFF);
        for (const uint8_t bit : kOptionBits)
            c.OptionBit(bit);
        c.CallSystem();
        c.Selection(kCallDetectList, &Fields::CallDetect);
        c.RangedNumber(&Fields::NetNumber, 1, 61, NetworkNumberEditor);
        c.Selection(kSoundingList, &Fields::Sounding);
        c.Selection(kOnOff2List, &Fields::Exclusive);
        break;
    case kListAddress:
        c.Text(&Fields::Name, IsPrintable, EditCellTextFF);
        c.AddressIdentifier();
        c.Selection(kCallTypeList, &Fields::CallType);
        c.Reference(&Fields::NetRef, kListNetwork);
        c.Reference(&Fields::ChRef, kListChannel);
        c.Reference(&Fields::PhoneRef, kListPhoneLink);
        c.Reference(&Fields::MsgRef, kListMessage);
        c.Selection(kOnOffList, &Fields::OnOff, 0x01);
        break;
    case kListMessage: c.Text(&Fields::MsgText, IsPrintable, EditCellTextFF); break;
    case kListPhoneLink:
        c.Text(&Fields::Name, IsPrintable, EditCellTextFF);
        c.Identifier(&Fields::ShortId, EditCellBcdShort);
        c.Reference(&Fields::NetRef, kListNetwork);
        c.Reference(&Fields::ChRef, kListChannel);
        break;
    case kListProfile:
        c.Text(&Fields::Name, IsPrintable, EditCellTextFF);
        c.Identifier(&Fields::ShortId, EditCellBcdShort);
        c.Reference(&Fields::NetRef, kListNetwork);
        break;
    case kListAleNetId: c.Text(&Fields::AleId, IsAleIdChar, EditCellUpperAlnum); break;
    case kListAleSelfId:
    case kListAleCallId:
        c.Text(&Fields::AleId, IsAleIdChar, EditCellUpperAlnum);
        c.Reference(&Fields::AleNetRef, kListAleNetId);
        c.Reference(&Fields::NetRef, kListNetwork);
        c.RangedNumber(&Fields::AleNumber, 1, 20, AleNumberEditor);
        break;
    case kListAleMessage: c.Text(&Fields::AleMsgText, IsSixBit, EditCellSixBit); break;
    case kListMembership:
        for (int network = 0; network < kNetworkCount; ++network)
            c.Member(network);
        break;
    default: break;
    }
}

// Counts the columns of the walk.
struct ColumnCounter {
    int count = 0;
    template <class... Any> void Text(Any&&...) { ++count; }
    template <class... Any> void Identifier(Any&&...) { ++count; }
    template <class... Any> void Frequency(Any&&...) { ++count; }
    template <class... Any> void Selection(Any&&...) { ++count; }
    template <class... Any> void Reference(Any&&...) { ++count; }
    template <class... Any> void RangedNumber(Any&&...) { ++count; }
    void OptionBit(uint8_t) { ++count; }
    void CallSystem() { ++count; }
    void AddressIdentifier() { ++count; }
    void Member(int) { ++count; }
};

// Membership rows have no Flag: a channel's member bits are no entry of their own.
bool HasFlagColumn(int kind) { return kind != kListMembership; }

// The "none" of a reference field is its type's largest value (0xFF, or 0xFFFF for a
// channel).
template <typename Field>
constexpr int NoReference()
{
    return std::numeric_limits<Field>::max();
}

} // namespace

// Writes the loaded entry's columns as the entry's cells show them.
class datChCsv::RowWriter {
public:
    RowWriter(const datCh& record, cmcFCache& lists, std::vector<std::string>& fields)
        : record_(record), lists_(lists), fields_(fields)
    {
    }

    template <size_t N>
    void Text(std::array<uint8_t, N> Fields::*field, bool (*keeps)(uint8_t), TextEditor)
    {
        fields_.push_back(TextUntil(record_.*field, keeps));
    }
    template <size_t N>
    void Identifier(std::array<uint8_t, N> Fields::*field, TextEditor)
    {
        fields_.push_back(IdentifierText(record_.*field));
    }
    void AddressIdentifier()
    {
        fields_.push_back(record_.CallType == kLongIdCallType ? IdentifierText(record_.LongId)
                                                              : IdentifierText(record_.ShortId));
    }
    void Frequency(bool rx) { fields_.push_back(FrequencyText(rx ? record_.RxFreq : record_.TxFreq)); }
    void Selection(const SelectionList& list, uint8_t Fields::*field, uint8_t shown = 0xFF)
    {
        Choice(record_.*field & shown, list);
    }
    void OptionBit(uint8_t bit) { Choice((record_.NetOptions & bit) ? 1 : 0, kSelectedList); }
    void CallSystem()
    {
        if (const SelectionList* callSystems = CallSystemList(record_.Context().ModelType()))
            Choice(record_.CallSystem, *callSystems);
        else
            fields_.emplace_back();
    }
    template <typename Field>
    void Reference(Field Fields::*field, int)
    {
        fields_.push_back(std::to_string(record_.*field));
    }
    void RangedNumber(uint8_t Fields::*field, int32_t, int32_t, NumberEditor)
    {
        fields_.push_back(std::to_string(record_.*field));
    }
    void Member(int network)
    {
        Choice(IsNetworkMember(*record_.Image(), network, record_.index) ? 1 : 0, kSelectedList);
    }
    void Flag() { fields_.push_back(FlagText(record_.RowFlag)); }

private:
    void Choice(int32_t value, const SelectionList& list) { fields_.push_back(lists_.GetText(list.key, list.id, value)); }

    const datCh& record_;
    cmcFCache& lists_;
    std::vector<std::string>& fields_;
};

// Takes the fields of one row into the record in column order, each the way the
// entry's cell would take it typed.
class datChCsv::RowReader {
public:
    // `templ` holds the template's entry: a reference the file gets wrong keeps it.
    // Each text field that loses characters to stand-ins adds one to `fieldsWithStandIns`.
    RowReader(datCh& record, const Fields& templ, cmcFCache& lists, std::span<const std::string> fields,
              int& fieldsWithStandIns)
        : record_(record), templ_(templ), lists_(lists), fields_(fields), fieldsWithStandIns_(fieldsWithStandIns)
    {
    }

    template <size_t N>
    void Text(std::array<uint8_t, N> Fields::*field, bool (*)(uint8_t), TextEditor editor)
    {
        Edit(Next(), record_.*field, editor);
    }
    template <size_t N>
    void Identifier(std::array<uint8_t, N> Fields::*field, TextEditor editor)
    {
        Edit(Next(), record_.*field, editor);
    }

    // The identifier's width follows the call type in the next column. Peeking it finds
    // the type the next column will store: an unknown text keeps the record's type there.
    void AddressIdentifier()
    {
        const std::string_view identifier = Next();
        int32_t callType = record_.CallType;
        lists_.FindValue(kCallTypeList.key, kCallTypeList.id, fields_[next_], callType);
        if (callType == kLongIdCallType)
            Edit(identifier, record_.LongId, EditCellBcd);
        else
            Edit(identifier, record_.ShortId, EditCellBcdShort);
    }

    void Frequency(bool rx)
    {
        cmcCellCapsule capsule = Typed(Next());
        CellAnswer request = CellAnswer::None;
        EditCellFreq(capsule, record_, rx, request);
    }

    // A selection column: an unknown text keeps the value.
    void Selection(const SelectionList& list, uint8_t Fields::*field, uint8_t = 0xFF)
    {
        int32_t value = 0;
        if (lists_.FindValue(list.key, list.id, Next(), value))
            record_.*field = static_cast<uint8_t>(value);
    }

    void OptionBit(uint8_t bit)
    {
        int32_t value = 0;
        if (!lists_.FindValue(kSelectedList.key, kSelectedList.id, Next(), value))
            return;
        record_.NetOptions = static_cast<uint8_t>(value != 0 ? record_.NetOptions | bit : record_.NetOptions & ~bit);
    }

    void CallSystem()
    {
        if (const SelectionList* callSystems = CallSystemList(record_.Context().ModelType()))
            Selection(*callSystems, &Fields::CallSystem);
        else
            Next();
    }

    // A reference: an entry of the referenced list or none; anything else is taken as
    // no number at all, since stored as it stands it would point at another entry.
    template <typename Field>
    void Reference(Field Fields::*field, int referencedKind)
    {
        const std::optional<long long> number = WholeNumber(Next());
        const bool valid = number && ((*number >= 0 && *number < Entries(referencedKind)) ||
                                      *number == NoReference<Field>());
        record_.*field = valid ? static_cast<Field>(*number) : templ_.*field;
    }

    // A number the cell's editor takes only inside its range: the program writes the
    // blank entries' 0, which must come back as it was rather than as the range's end.
    void RangedNumber(uint8_t Fields::*field, int32_t min, int32_t max, NumberEditor editor)
    {
        const std::string_view text = Next();
        const std::optional<long long> number = WholeNumber(text);
        if (!number || *number < min || *number > max)
            return;
        int32_t value = record_.*field;
        cmcCellCapsule capsule = Typed(text);
        if (editor(capsule, value, min, max))
            record_.*field = static_cast<uint8_t>(value);
    }

    // A channel's membership goes straight into the image; an unused channel belongs to
    // no network, whatever a file says.
    void Member(int network)
    {
        int32_t value = 0;
        if (!lists_.FindValue(kSelectedList.key, kSelectedList.id, Next(), value))
            return;
        if (value == 0 || record_.Used != 0)
            SetNetworkMember(*record_.Image(), network, record_.index, value != 0);
    }

    void Flag() { record_.RowFlag = static_cast<uint8_t>(WholeNumber(Next(), 16).value_or(0) & 0xFF); }

private:
    std::string_view Next() { return fields_[next_++]; }

    void Edit(std::string_view text, std::span<uint8_t> field, TextEditor editor)
    {
        cmcCellCapsule capsule = Typed(text);
        CellAnswer request = CellAnswer::None;
        editor(capsule, field, request);
        if (!capsule.ReplacedChars.empty())
            ++fieldsWithStandIns_;
    }

    datCh& record_;
    const Fields& templ_;
    cmcFCache& lists_;
    std::span<const std::string> fields_;
    int& fieldsWithStandIns_;
    size_t next_ = 1; // after No
};

datChCsv::datChCsv(datCh& record, cmcFCache& lists) : record_(record), lists_(lists) {}

std::optional<std::string> datChCsv::GetCsvHeader(int kind)
{
    if (!IsCsvKind(kind))
        return std::nullopt;
    // Past a key's own values the table answers the next key's line: that is no header.
    std::string header = GTexService::Current().GetLine("GI_Sys_Csv_Export_Header", kind - kFirstKind);
    if (header.empty() || header.starts_with('#'))
        return std::nullopt;
    return header;
}

int datChCsv::ColumnCount(int kind)
{
    if (!IsCsvKind(kind))
        return 0;
    ColumnCounter counter;
    EachColumn(kind, counter);
    return 1 + counter.count + (HasFlagColumn(kind) ? 1 : 0);
}

int datChCsv::TableOfKind(int kind)
{
    if (kind == kListMembership)
        return CT_NetworkChannels;
    const ListLayout* layout = FindListLayout(kind);
    return layout ? layout->table : 0;
}

std::optional<std::string> datChCsv::ToCsv(int kind, int index)
{
    if (!IsCsvKind(kind))
        return std::nullopt;
    std::vector<std::string> fields{std::to_string(index + 1)};
    // Membership rows read the channel's bits from the image; the record only names it.
    const datCh& r = kind == kListMembership ? record_.LoadAt(kListChannel, index) : record_.LoadAt(kind, index);
    if (kind != kListMembership && r.Used == 0) {
        fields.resize(static_cast<size_t>(ColumnCount(kind)));
        return JoinCommaText(fields);
    }
    RowWriter write(r, lists_, fields);
    EachColumn(kind, write);
    if (HasFlagColumn(kind))
        write.Flag();
    return JoinCommaText(fields);
}

int datChCsv::Refuse(int code, std::string what)
{
    fault_ = std::move(what);
    return code;
}

int datChCsv::FromCsv(int kind, std::span<const std::string> fields)
{
    fault_.clear();
    const auto columns = static_cast<size_t>(ColumnCount(kind));
    const auto wrongColumns = [&] {
        return Refuse(kFormat, SafeFormat(GTexService::Current().GetText("GI_Mess_ImportErr_Columns"),
                                          {static_cast<long long>(fields.size()), static_cast<long long>(columns)}));
    };
    if (!IsCsvKind(kind) || fields.empty())
        return wrongColumns();
    const std::optional<long long> no = WholeNumber(fields[0]);
    const long long index = no.value_or(0) - 1;
    if (index < GetListFirst(kind) || index > GetListLast(kind))
        return Refuse(kEntryNo, SafeFormat(GTexService::Current().GetText("GI_Mess_ImportErr_EntryNumber"),
                                           {GetListFirst(kind) + 1LL, GetListLast(kind) + 1LL}));
    const auto entry = static_cast<int>(index);
    if (fields.size() != columns) {
        // A surplus field leaves the channel as the template has it, whatever the
        // fields before it held; the import is undone anyway.
        if (kind == kListChannel && fields.size() > columns) {
            record_.LoadAt(kind, entry);
            record_.RestoreEntry();
        }
        return wrongColumns();
    }
    if (kind == kListMembership) {
        datCh& channel = record_.LoadAt(kListChannel, entry);
        RowReader read(channel, channel, lists_, fields, fieldsWithStandIns_);
        EachColumn(kind, read);
        return kOk;
    }
    datCh& r = record_.LoadAt(kind, entry);
    datCh templ(r.Context(), &r.Context().TemplateImage());
    templ.LoadAt(kind, entry);
    RowReader read(r, templ, lists_, fields, fieldsWithStandIns_);
    EachColumn(kind, read);
    read.Flag();
    r.Store();
    return kOk;
}
