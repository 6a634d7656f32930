#include "cells/TextEditors.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"

#include "foundation/Fatal.h"
#include "foundation/StringUtils.h"
#include "image/ListLayout.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint8_t kEmptyByte = 0xFF;
constexpr size_t kPinTail = kPinTailBytes;
constexpr size_t kShortIdTail = kShortIdSize - kShortIdDigits / 2;

using Bytes = std::vector<uint8_t>;

// How a text encoding stores a typed text and which bytes it keeps.
struct TextRule {
    uint8_t fill;              // pads the text; replaces every byte the rule does not keep
    bool (*keeps)(int byte);
    uint8_t (*stores)(uint8_t typed);
    bool blanksEmpty;          // a typed text of blanks only empties the field
};

uint8_t AsTyped(uint8_t c) { return c; }

uint8_t AsSixBit(uint8_t c)
{
    const auto upper = static_cast<uint8_t>(AsciiUpper(static_cast<char>(c)));
    return IsSixBitChar(upper) ? upper : ' ';
}

bool IsDigitByte(int c) { return c >= '0' && c <= '9'; }

constexpr TextRule kBlankPadded{' ', IsPrintableChar, AsTyped, false};
constexpr TextRule kEmptyPadded{kEmptyByte, IsPrintableChar, AsTyped, true};
constexpr TextRule kSixBit{kEmptyByte, IsSixBitChar, AsSixBit, true};

void Clean(std::span<uint8_t> bytes, const TextRule& rule)
{
    std::ranges::replace_if(bytes, [&rule](uint8_t b) { return !rule.keeps(b); }, rule.fill);
}

void Store(std::span<uint8_t> field, std::string_view typed, const TextRule& rule)
{
    const auto inside = typed.substr(0, std::min(typed.size(), field.size()));
    std::ranges::fill(field, rule.fill);
    std::ranges::transform(inside, field.begin(), [&rule](char c) { return rule.stores(static_cast<uint8_t>(c)); });
    const auto stored = field.first(inside.size());
    if (rule.blanksEmpty && std::ranges::all_of(stored, [](uint8_t b) { return b == ' '; }))
        std::ranges::fill(field, rule.fill);
    Clean(field, rule);
}

// The text of a field: a blank-padded one without its trailing blanks, another up to its
// first fill byte.
std::string Shown(std::span<const uint8_t> field, const TextRule& rule)
{
    Bytes copy(field.begin(), field.end());
    Clean(copy, rule);
    std::string text(copy.begin(), std::ranges::find(copy, kEmptyByte));
    if (rule.fill == ' ')
        text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Moves the bytes that `keeps` to the front in their order; the rest becomes 0xFF.
void PackKept(std::span<uint8_t> bytes, bool (*keeps)(int))
{
    const auto rest = std::ranges::remove_if(bytes, [keeps](uint8_t b) { return !keeps(b); });
    std::ranges::fill(rest, kEmptyByte);
}

// The part of a field before its fixed tail; a field not longer than the tail is a fault
// in the program's configuration.
std::span<uint8_t> HeadBefore(std::span<uint8_t> field, size_t tail, const char* editor)
{
    if (field.size() <= tail)
        Fatal(std::string(editor) + ": a field of " + std::to_string(field.size()) + " bytes is too short.");
    return field.first(field.size() - tail);
}

char NibbleChar(int nibble) { return nibble <= 9 ? static_cast<char>('0' + nibble) : ' '; }

uint8_t DigitNibble(char c) { return IsDigitByte(static_cast<unsigned char>(c)) ? c - '0' : 0xF; }

std::string BcdText(std::span<const uint8_t> field)
{
    std::string text;
    for (const uint8_t b : field) {
        text += NibbleChar(b >> 4);
        text += NibbleChar(b & 0xF);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void StoreBcd(std::span<uint8_t> field, std::string_view typed)
{
    std::string digits(typed.substr(0, std::min(typed.size(), 2 * field.size())));
    std::erase_if(digits, [](char c) { return !IsDigitByte(static_cast<unsigned char>(c)); });
    digits.resize(2 * field.size(), 'F');
    for (size_t i = 0; i < field.size(); ++i)
        field[i] = static_cast<uint8_t>(DigitNibble(digits[2 * i]) << 4 | DigitNibble(digits[2 * i + 1]));
}

void StoreDigits(std::span<uint8_t> field, std::string_view typed)
{
    Store(field, typed, kBlankPadded);
    PackKept(field, IsDigitByte);
}

void StoreUpperAlnum(std::span<uint8_t> field, std::string_view typed)
{
    Store(field, typed, kBlankPadded);
    std::ranges::transform(field, field.begin(),
                           [](uint8_t c) { return static_cast<uint8_t>(AsciiUpper(static_cast<char>(c))); });
    PackKept(field, IsUpperAlnumChar);
}

// One event on a field: an edit taken is stored by `store`; the display is what `show`
// makes of the field as it then is.
template <typename StoreFn, typename ShowFn>
bool EditFieldBytes(cmcCellCapsule& capsule, std::span<uint8_t> field, const StoreFn& store, const ShowFn& show,
                    CellAnswer& editorRequest)
{
    const bool taken = capsule.EditMode == CellEditMode::Typed || capsule.EditMode == CellEditMode::Answer;
    if (taken)
        store(field, capsule.TypedText);
    ShowText(capsule, show(field));
    CommonKeyTail(capsule, IsNameKey, editorRequest);
    return taken;
}

// The bytes of the character that begins `text`: a whole UTF-8 sequence (a CSV file or
// a pasted text), else the one byte (plain ASCII, or a Latin-1 character typed in place).
size_t CharLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                          : 1;
    if (length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// A replaced character as the status line names it: itself, or its code where it would
// not show (a control character, a byte that begins no UTF-8 sequence).
std::string CharName(std::string_view character)
{
    if (character.size() > 1)
        return std::string(character);
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned char>(character.front()));
    return code;
}

// The typed text as the field can hold it, cut to `length` characters: each character
// the radio cannot show becomes one stand-in, so the field holds what the cell shows and
// a CSV export writes, in the place the person put it. Left in, such a byte would become
// the fill and hide the rest of the text from the sheet, yet not from the radio. The
// characters replaced are added to `replaced`, once each, for the person to be told.
std::string WithStandIns(std::string_view typed, const TextRule& rule, size_t length,
                         std::vector<std::string>& replaced)
{
    constexpr char kStandIn = '?';
    std::string text;
    while (!typed.empty() && text.size() < length) {
        const size_t bytes = CharLength(typed);
        const uint8_t stored = rule.stores(static_cast<uint8_t>(typed.front()));
        if (bytes == 1 && rule.keeps(stored)) {
            text += static_cast<char>(stored);
        } else {
            text += kStandIn;
            std::string name = CharName(typed.substr(0, bytes));
            if (std::ranges::find(replaced, name) == replaced.end())
                replaced.push_back(std::move(name));
        }
        typed.remove_prefix(bytes);
    }
    return text;
}

bool EditRuledText(cmcCellCapsule& capsule, std::span<uint8_t> field, const TextRule& rule, CellAnswer& editorRequest)
{
    const auto store = [&](std::span<uint8_t> f, std::string_view typed) {
        Store(f, WithStandIns(typed, rule, f.size(), capsule.ReplacedChars), rule);
    };
    // The editor takes no more than the field holds, so nothing typed is cut unseen.
    capsule.EditLimit = static_cast<int32_t>(field.size());
    return EditFieldBytes(capsule, field, store, [&rule](std::span<const uint8_t> f) { return Shown(f, rule); },
                          editorRequest);
}

// The encoding in all but a fixed tail of the field; an edit sets the tail to 0xFF.
template <typename StoreFn, typename ShowFn>
bool EditFieldBeforeTail(cmcCellCapsule& capsule, std::span<uint8_t> field, size_t tail, const char* editor,
                        const StoreFn& store, const ShowFn& show, CellAnswer& editorRequest)
{
    const std::span<uint8_t> head = HeadBefore(field, tail, editor);
    const auto storeHead = [&](std::span<uint8_t>, std::string_view typed) {
        store(head, typed);
        std::ranges::fill(field.last(tail), kEmptyByte);
    };
    return EditFieldBytes(capsule, field, storeHead, [&](std::span<const uint8_t>) { return show(head); },
                          editorRequest);
}

std::string ShownBlankPadded(std::span<const uint8_t> field) { return Shown(field, kBlankPadded); }

} // namespace

bool EditCellText(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditRuledText(capsule, field, kBlankPadded, editorRequest);
}

bool EditCellTextFF(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditRuledText(capsule, field, kEmptyPadded, editorRequest);
}

bool EditCellSixBit(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditRuledText(capsule, field, kSixBit, editorRequest);
}

bool EditCellDigits(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditFieldBytes(capsule, field, StoreDigits, ShownBlankPadded, editorRequest);
}

bool EditCellDigitsShort(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditFieldBeforeTail(capsule, field, kPinTail, "EditCellDigitsShort", StoreDigits, ShownBlankPadded,
                               editorRequest);
}

bool EditCellBcd(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditFieldBytes(capsule, field, StoreBcd, BcdText, editorRequest);
}

bool EditCellBcdShort(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditFieldBeforeTail(capsule, field, kShortIdTail, "EditCellBcdShort", StoreBcd, BcdText, editorRequest);
}

bool EditCellUpperAlnum(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest)
{
    return EditFieldBytes(capsule, field, StoreUpperAlnum, ShownBlankPadded, editorRequest);
}
