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
#include "image/ListImport.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// A selection value its list has no text for, as a file holds it: "(42)". An image may
// hold such a byte; written as a number it comes back as it was.
std::string RawValueText(int32_t value) { return "(" + std::to_string(value) + ")"; }

std::optional<uint8_t> RawValue(std::string_view text)
{
    text = Trimmed(text);
    if (text.size() < 3 || text.front() != '(' || text.back() != ')')
        return std::nullopt;
    const std::optional<long long> value = WholeNumber(text.substr(1, text.size() - 2));
    if (!value || *value < 0 || *value > 0xFF)
        return std::nullopt;
    return static_cast<uint8_t>(*value);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Characters of a UTF-8 text: each becomes one byte or one stand-in in a field.
size_t CharacterCount(std::string_view text)
{
    return static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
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
    // A value whose text would read back as another value, or as none (a byte the list
    // has no item for), is written as its number.
    void Choice(int32_t value, const SelectionList& list)
    {
        std::string text = lists_.GetText(list.key, list.id, value);
        int32_t readBack = -1;
        const bool comesBack = lists_.FindValue(list.key, list.id, text, readBack) && readBack == value;
        fields_.push_back(comesBack ? std::move(text) : RawValueText(value));
    }

    const datCh& record_;
    cmcFCache& lists_;
    std::vector<std::string>& fields_;
};

// Takes the fields of one row into the record in column order, each the way the
// entry's cell would take it typed. A field it refuses keeps the template's value, and
// one it changes to fit is stored changed: either way it notes the field, so the person
// learns what the file did not give the entry. An empty field gives nothing.
class datChCsv::RowReader {
public:
    // `templ` holds the template's entry: a field the file gets wrong keeps its value.
    // `held`, when given, holds the entry as it was before the import: a number the
    // editors would refuse or bring into their limits is taken as it stands when it is
    // the very value the entry held, so the program's own file of an image reads back
    // unchanged.
    // Each text field that loses characters to stand-ins adds one to `fieldsWithStandIns`.
    RowReader(datCh& record, const Fields& templ, const Fields* held, cmcFCache& lists,
              std::span<const std::string> fields, int& fieldsWithStandIns, std::vector<FieldNote>& notes)
        : record_(record), templ_(templ), held_(held), lists_(lists), fields_(fields),
          fieldsWithStandIns_(fieldsWithStandIns), notes_(notes)
    {
    }

    template <size_t N>
    void Text(std::array<uint8_t, N> Fields::*field, bool (*keeps)(uint8_t), TextEditor editor)
    {
        Edit(record_.*field, editor, [&] { return TextUntil(record_.*field, keeps); });
    }
    template <size_t N>
    void Identifier(std::array<uint8_t, N> Fields::*field, TextEditor editor)
    {
        Edit(record_.*field, editor, [&] { return IdentifierText(record_.*field); });
    }

    // The identifier's width follows the call type in the next column. Peeking it finds
    // the type the next column will store: an unknown text keeps the record's type there.
    void AddressIdentifier()
    {
        int32_t callType = record_.CallType;
        if (!lists_.FindValue(kCallTypeList.key, kCallTypeList.id, fields_[next_ + 1], callType))
            callType = RawValue(fields_[next_ + 1]).value_or(record_.CallType);
        if (callType == kLongIdCallType)
            Edit(record_.LongId, EditCellBcd, [&] { return IdentifierText(record_.LongId); });
        else
            Edit(record_.ShortId, EditCellBcdShort, [&] { return IdentifierText(record_.ShortId); });
    }

    // A refused transmit text keeps the template's transmit side, not the receive
    // frequency a new receive frequency brought along. A text naming exactly the
    // frequency the entry held is that frequency, whatever the limits say.
    void Frequency(bool rx)
    {
        const std::string_view text = Next();
        if (Trimmed(text).empty())
            return;
        const FrequencyReading reading = ReadFrequency(text, rx);
        if (const uint32_t held = HeldFrequency(rx); held != 0 && reading.typed == held) {
            TakeHeldFrequency(rx, held);
            return;
        }
        if (!reading.value) {
            if (!rx) {
                record_.TxFreq = templ_.TxFreq;
                record_.ChState = static_cast<uint8_t>((record_.ChState & ~datCh::kTxOff) | (templ_.ChState & datCh::kTxOff));
            }
            Refused(text);
            return;
        }
        // The editor answers no change for the frequency the record already holds (a
        // transmit side that followed the receive side): that is no refusal.
        cmcCellCapsule capsule = Typed(text);
        CellAnswer request = CellAnswer::None;
        EditCellFreq(capsule, record_, rx, request);
        if (const uint32_t stored = rx ? record_.RxFreq : record_.TxFreq; reading.typed != stored)
            Changed(text, FrequencyText(stored));
    }

    // A selection column: its list's text, or a value the list has no text for as the
    // program writes it.
    void Selection(const SelectionList& list, uint8_t Fields::*field, uint8_t = 0xFF)
    {
        if (const std::optional<int32_t> value = Choice(list))
            record_.*field = static_cast<uint8_t>(*value);
    }

    void OptionBit(uint8_t bit)
    {
        if (const std::optional<int32_t> value = Choice(kSelectedList))
            record_.NetOptions =
                static_cast<uint8_t>(*value != 0 ? record_.NetOptions | bit : record_.NetOptions & ~bit);
    }

    void CallSystem()
    {
        if (const SelectionList* callSystems = CallSystemList(record_.Context().ModelType()))
            Selection(*callSystems, &Fields::CallSystem);
        else if (const std::string_view text = Next(); !Trimmed(text).empty())
            Refused(text); // this model has no call system
    }

    // A reference: an entry of the referenced list or none; anything else is refused,
    // since stored as it stands it would point at another entry.
    template <typename Field>
    void Reference(Field Fields::*field, int referencedKind)
    {
        const std::string_view text = Next();
        const std::optional<long long> number = WholeNumber(text);
        const bool valid = number && ((*number >= 0 && *number < Entries(referencedKind)) ||
                                      *number == NoReference<Field>());
        const bool held = number && held_ && *number == held_->*field;
        record_.*field = valid || held ? static_cast<Field>(*number) : templ_.*field;
        if (!valid && !held && !Trimmed(text).empty())
            Refused(text);
    }

    // A number the cell's editor takes only inside its range.
    void RangedNumber(uint8_t Fields::*field, int32_t min, int32_t max, NumberEditor editor)
    {
        const std::string_view text = Next();
        if (Trimmed(text).empty())
            return;
        const std::optional<long long> number = WholeNumber(text);
        int32_t value = record_.*field;
        cmcCellCapsule capsule = Typed(text);
        if (number && *number >= min && *number <= max && editor(capsule, value, min, max))
            record_.*field = static_cast<uint8_t>(value);
        else if (number && held_ && *number == held_->*field)
            record_.*field = held_->*field;
        else
            Refused(text);
    }

    // A channel's membership goes straight into the image; an unused channel belongs to
    // no network, whatever a file says.
    void Member(int network)
    {
        const std::string_view text = fields_[next_];
        const std::optional<int32_t> value = Choice(kSelectedList);
        if (!value)
            return;
        if (*value != 0 && record_.Used == 0)
            Refused(text);
        else
            SetNetworkMember(*record_.Image(), network, record_.index, *value != 0);
    }

    void Flag()
    {
        const std::string_view text = Next();
        if (Trimmed(text).empty())
            return;
        const std::optional<long long> flag = WholeNumber(text, 16);
        if (flag && *flag >= 0 && *flag <= 0xFF)
            record_.RowFlag = static_cast<uint8_t>(*flag);
        else
            Refused(text);
    }

private:
    std::string_view Next() { return fields_[next_++]; }

    // The frequency the entry held; 0 (none) without an image to compare with.
    uint32_t HeldFrequency(bool rx) const { return !held_ ? 0 : rx ? held_->RxFreq : held_->TxFreq; }

    // A frequency the entry held, which the editor might bring into its limits or cut
    // to its step: stored as it was, with a receive frequency taking a transmit side
    // that had none along, as the editor's would.
    void TakeHeldFrequency(bool rx, uint32_t held)
    {
        if (!rx) {
            record_.TxFreq = held;
            record_.ChState = static_cast<uint8_t>(record_.ChState & ~datCh::kTxOff);
            return;
        }
        if (!record_.HasData || record_.RxFreq == record_.TxFreq) {
            record_.TxFreq = held;
            record_.ChState = static_cast<uint8_t>(record_.ChState & ~datCh::kTxOff);
        }
        record_.RxFreq = held;
        record_.HasData = true;
    }

    // The value of a selection column's text; none for an empty field, and none, noted,
    // for a text the list does not know.
    std::optional<int32_t> Choice(const SelectionList& list)
    {
        const std::string_view text = Next();
        int32_t value = 0;
        if (lists_.FindValue(list.key, list.id, text, value))
            return value;
        if (const std::optional<uint8_t> raw = RawValue(text))
            return *raw;
        if (!Trimmed(text).empty())
            Refused(text);
        return std::nullopt;
    }

    // A text column through its editor. A text that comes out otherwise than typed is
    // noted, but for its stand-ins, which are counted: letters the editor capitalises
    // and characters the radio cannot show are no surprise, a text cut short is.
    template <class Shown>
    void Edit(std::span<uint8_t> field, TextEditor editor, Shown shown)
    {
        const std::string_view text = Next();
        cmcCellCapsule capsule = Typed(text);
        CellAnswer request = CellAnswer::None;
        editor(capsule, field, request);
        const std::string stored = shown();
        if (!capsule.ReplacedChars.empty()) {
            ++fieldsWithStandIns_;
            if (CharacterCount(text) != stored.size())
                Changed(text, stored);
        } else if (!SameLetters(text, stored)) {
            Changed(text, stored);
        }
    }

    // Of the field just read.
    void Refused(std::string_view text) { notes_.push_back({static_cast<int>(next_ - 1), std::string(text), std::nullopt}); }
    void Changed(std::string_view text, std::string stored)
    {
        notes_.push_back({static_cast<int>(next_ - 1), std::string(text), std::move(stored)});
    }

    datCh& record_;
    const Fields& templ_;
    const Fields* held_;
    cmcFCache& lists_;
    std::span<const std::string> fields_;
    int& fieldsWithStandIns_;
    std::vector<FieldNote>& notes_;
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

// A row of a locked entry is left out; the entry counts once when a row would have
// changed it.
bool datChCsv::LeaveLocked(int kind, int entry, std::span<const std::string> fields)
{
    if (!leaveLocked_ || !ListImport::IsLocked(record_.Context(), *record_.Image(), kind, entry))
        return false;
    const auto own = SplitCommaText(*ToCsv(kind, entry));
    if (own && std::ranges::equal(*own, fields))
        return true;
    lockedLeft_.resize(static_cast<size_t>(GetListLast(kind) + 1));
    if (!lockedLeft_[static_cast<size_t>(entry)]) {
        lockedLeft_[static_cast<size_t>(entry)] = true;
        ++lockedEntriesLeft_;
    }
    return true;
}

int datChCsv::FromCsv(int kind, std::span<const std::string> fields)
{
    fault_.clear();
    notes_.clear();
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
    named_.resize(static_cast<size_t>(GetListLast(kind) + 1));
    named_[static_cast<size_t>(entry)] = true;
    if (LeaveLocked(kind, entry, fields))
        return kOk;
    if (kind == kListMembership) {
        datCh& channel = record_.LoadAt(kListChannel, entry);
        RowReader read(channel, channel, nullptr, lists_, fields, fieldsWithStandIns_, notes_);
        EachColumn(kind, read);
        return kOk;
    }
    datCh& r = record_.LoadAt(kind, entry);
    datCh templ(r.Context(), &r.Context().TemplateImage());
    templ.LoadAt(kind, entry);
    // The record only loads from the image it is given.
    datCh held(r.Context(), const_cast<cmcEeprom*>(held_));
    held.LoadAt(kind, entry);
    RowReader read(r, templ, held_ ? &held : nullptr, lists_, fields, fieldsWithStandIns_, notes_);
    EachColumn(kind, read);
    read.Flag();
    r.Store();
    return kOk;
}
