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
#include <string_view>
#include <vector>

namespace {

constexpr int kFirstKind = kListChannel;
constexpr int kLastKind = kListMembership;

bool IsCsvKind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }

// Columns per kind 27..37, No and Flag included.
constexpr std::array<int, 11> kColumns = {6, 11, 10, 3, 6, 5, 3, 6, 6, 3, 11};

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

constexpr uint8_t kNoReference8 = 0xFF;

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

std::string FrequencyText(uint32_t hz)
{
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%u.%03u", hz / 1000, hz % 1000);
    return text.data();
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

// Takes the fields of one row into the record in column order, each the way the
// entry's cell would take it typed.
class datChCsv::RowReader {
public:
    RowReader(datCh& record, cmcFCache& lists, std::span<const std::string> fields)
        : record_(record), lists_(lists), fields_(fields)
    {
    }

    std::string_view Next() { return fields_[next_++]; }

    template <size_t N>
    void Text(std::array<uint8_t, N>& field, int (*editor)(cmcCellCapsule&, std::span<uint8_t>, CellAnswer&))
    {
        cmcCellCapsule capsule = Typed(Next());
        CellAnswer request = CellAnswer::None;
        editor(capsule, field, request);
    }

    void Frequency(bool rx)
    {
        cmcCellCapsule capsule = Typed(Next());
        CellAnswer request = CellAnswer::None;
        EditCellFreq(capsule, record_, rx, request);
    }

    // A selection column: an unknown text keeps the value.
    template <typename Field>
    void Selection(const SelectionList& list, Field& field)
    {
        int32_t value = 0;
        if (lists_.FindValue(list.key, list.id, Next(), value))
            field = static_cast<Field>(value);
    }

    void OptionBit(uint8_t bit)
    {
        int32_t value = 0;
        if (!lists_.FindValue(kSelectedList.key, kSelectedList.id, Next(), value))
            return;
        record_.NetOptions = static_cast<uint8_t>(value != 0 ? record_.NetOptions | bit : record_.NetOptions & ~bit);
    }

    // A reference: an entry of the referenced list or none; anything else is taken as
    // no number at all, since stored as it stands it would point at another entry.
    template <typename Field>
    void Reference(Field& field, const Field& templateField, int entries, int none)
    {
        const std::optional<long long> number = WholeNumber(Next());
        const bool valid = number && ((*number >= 0 && *number < entries) || *number == none);
        field = valid ? static_cast<Field>(*number) : templateField;
    }

    // A number the cell's editor takes only inside its range: the program writes the
    // blank entries' 0, which must come back as it was rather than as the range's end.
    void RangedNumber(uint8_t& field, int32_t min, int32_t max,
                      int (*editor)(cmcCellCapsule&, int32_t&, int32_t, int32_t))
    {
        const std::string_view text = Next();
        const std::optional<long long> number = WholeNumber(text);
        if (!number || *number < min || *number > max)
            return;
        int32_t value = field;
        cmcCellCapsule capsule = Typed(text);
        if (editor(capsule, value, min, max))
            field = static_cast<uint8_t>(value);
    }

    void Flag() { record_.RowFlag = static_cast<uint8_t>(WholeNumber(Next(), 16).value_or(0) & 0xFF); }

    datCh& record_;
    cmcFCache& lists_;
    std::span<const std::string> fields_;
    size_t next_ = 1; // after No
};

namespace {

int NetworkNumberEditor(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max)
{
    CellAnswer request = CellAnswer::None;
    return EditCellDecimal(capsule, value, 1, min, max, kDecimalWordAuto, max, 0, request);
}

int AleNumberEditor(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max)
{
    CellAnswer request = CellAnswer::None;
    return EditCellNumber(capsule, value, min, max, request);
}

int Entries(int kind) { return FindListLayout(kind)->entries; }

} // namespace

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

int datChCsv::ColumnCount(int kind) { return IsCsvKind(kind) ? kColumns[static_cast<size_t>(kind - kFirstKind)] : 0; }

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
    const auto text = [&](int32_t value, const SelectionList& list) {
        fields.push_back(lists_.GetText(list.key, list.id, value));
    };
    if (kind == kListMembership) {
        for (int network = 0; network < kNetworkCount; ++network)
            text(IsNetworkMember(*record_.Image(), network, index) ? 1 : 0, kSelectedList);
        return JoinCommaText(fields);
    }
    const datCh& r = record_.LoadAt(kind, index);
    if (r.Used == 0) {
        fields.resize(static_cast<size_t>(ColumnCount(kind)));
        return JoinCommaText(fields);
    }
    const auto number = [&](long long value) { fields.push_back(std::to_string(value)); };
    switch (kind) {
    case kListChannel:
        fields.push_back(TextUntil(r.Name, IsPrintable));
        fields.push_back(FrequencyText(r.RxFreq));
        fields.push_back(FrequencyText(r.TxFreq));
        text(r.Mode, kModeList);
        break;
    case kListNetwork: {
        fields.push_back(TextUntil(r.Name, IsPrintable));
        for (const uint8_t bit : kOptionBits)
            text((r.NetOptions & bit) ? 1 : 0, kSelectedList);
        const SelectionList* callSystems = CallSystemList(record_.Context().ModelType());
        if (callSystems)
            text(r.CallSystem, *callSystems);
        else
            fields.emplace_back();
        text(r.CallDetect, kCallDetectList);
        number(r.NetNumber);
        text(r.Sounding, kSoundingList);
        text(r.Exclusive, kOnOff2List);
        break;
    }
    case kListAddress:
        fields.push_back(TextUntil(r.Name, IsPrintable));
        fields.push_back(r.CallType == kLongIdCallType ? IdentifierText(r.LongId) : IdentifierText(r.ShortId));
        text(r.CallType, kCallTypeList);
        number(r.NetRef);
        number(r.ChRef);
        number(r.PhoneRef);
        number(r.MsgRef);
        text(r.OnOff & 1, kOnOffList);
        break;
    case kListMessage: fields.push_back(TextUntil(r.MsgText, IsPrintable)); break;
    case kListPhoneLink:
        fields.push_back(TextUntil(r.Name, IsPrintable));
        fields.push_back(IdentifierText(r.ShortId));
        number(r.NetRef);
        number(r.ChRef);
        break;
    case kListProfile:
        fields.push_back(TextUntil(r.Name, IsPrintable));
        fields.push_back(IdentifierText(r.ShortId));
        number(r.NetRef);
        break;
    case kListAleNetId: fields.push_back(TextUntil(r.AleId, IsAleIdChar)); break;
    case kListAleSelfId:
    case kListAleCallId:
        fields.push_back(TextUntil(r.AleId, IsAleIdChar));
        number(r.AleNetRef);
        number(r.NetRef);
        number(r.AleNumber);
        break;
    case kListAleMessage: fields.push_back(TextUntil(r.AleMsgText, IsSixBit)); break;
    default: break;
    }
    fields.push_back(FlagText(r.RowFlag));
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
        cmcEeprom& image = *record_.Image();
        const bool used = record_.LoadAt(kListChannel, entry).Used != 0;
        for (int network = 0; network < kNetworkCount; ++network) {
            int32_t value = 0;
            if (!lists_.FindValue(kSelectedList.key, kSelectedList.id, fields[static_cast<size_t>(network) + 1], value))
                continue;
            // An unused channel belongs to no network, whatever a file says.
            if (value == 0 || used)
                SetNetworkMember(image, network, entry, value != 0);
        }
        return kOk;
    }
    datCh& r = record_.LoadAt(kind, entry);
    datCh templ(r.Context(), &r.Context().TemplateImage());
    templ.LoadAt(kind, entry);
    RowReader read(r, lists_, fields);
    const auto reference8 = [&](uint8_t& field, const uint8_t& templateField, int referencedKind) {
        read.Reference(field, templateField, Entries(referencedKind), kNoReference8);
    };
    switch (kind) {
    case kListChannel:
        read.Text(r.Name, EditCellTextFF);
        read.Frequency(true);
        read.Frequency(false);
        read.Selection(kModeList, r.Mode);
        break;
    case kListNetwork: {
        read.Text(r.Name, EditCellTextFF);
        for (const uint8_t bit : kOptionBits)
            read.OptionBit(bit);
        const SelectionList* callSystems = CallSystemList(r.Context().ModelType());
        if (callSystems)
            read.Selection(*callSystems, r.CallSystem);
        else
            read.Next();
        read.Selection(kCallDetectList, r.CallDetect);
        read.RangedNumber(r.NetNumber, 1, 61, NetworkNumberEditor);
        read.Selection(kSoundingList, r.Sounding);
        read.Selection(kOnOff2List, r.Exclusive);
        break;
    }
    case kListAddress: {
        read.Text(r.Name, EditCellTextFF);
        const std::string_view identifier = read.Next();
        read.Selection(kCallTypeList, r.CallType);
        cmcCellCapsule capsule = Typed(identifier);
        CellAnswer request = CellAnswer::None;
        if (r.CallType == kLongIdCallType)
            EditCellBcd(capsule, r.LongId, request);
        else
            EditCellBcdShort(capsule, r.ShortId, request);
        reference8(r.NetRef, templ.NetRef, kListNetwork);
        read.Reference(r.ChRef, templ.ChRef, Entries(kListChannel), kNoReference);
        reference8(r.PhoneRef, templ.PhoneRef, kListPhoneLink);
        reference8(r.MsgRef, templ.MsgRef, kListMessage);
        read.Selection(kOnOffList, r.OnOff);
        break;
    }
    case kListMessage: read.Text(r.MsgText, EditCellTextFF); break;
    case kListPhoneLink:
        read.Text(r.Name, EditCellTextFF);
        read.Text(r.ShortId, EditCellBcdShort);
        reference8(r.NetRef, templ.NetRef, kListNetwork);
        read.Reference(r.ChRef, templ.ChRef, Entries(kListChannel), kNoReference);
        break;
    case kListProfile:
        read.Text(r.Name, EditCellTextFF);
        read.Text(r.ShortId, EditCellBcdShort);
        reference8(r.NetRef, templ.NetRef, kListNetwork);
        break;
    case kListAleNetId: read.Text(r.AleId, EditCellUpperAlnum); break;
    case kListAleSelfId:
    case kListAleCallId:
        read.Text(r.AleId, EditCellUpperAlnum);
        reference8(r.AleNetRef, templ.AleNetRef, kListAleNetId);
        reference8(r.NetRef, templ.NetRef, kListNetwork);
        read.RangedNumber(r.AleNumber, 1, 20, AleNumberEditor);
        break;
    case kListAleMessage: read.Text(r.AleMsgText, EditCellSixBit); break;
    default: break;
    }
    read.Flag();
    r.Store();
    return kOk;
}
