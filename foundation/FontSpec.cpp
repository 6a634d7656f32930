#include "foundation/FontSpec.h"

#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>

namespace {

struct Keyword {
    const char* name;
    int value;
};

constexpr Keyword kCharsets[] = {
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

constexpr Keyword kStyles[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

constexpr Keyword kPitches[] = {
    {"fpDefault", fpDefault},
    {"fpFixed", fpFixed},
    {"fpVariable", fpVariable},
};

enum Field { kCharsetField, kFaceField, kColourField, kHeightField, kSizeField, kStyleField, kPitchField, kFieldCount };

constexpr int64_t kIntLimit = std::numeric_limits<int>::max();

// Within -INT_MAX .. INT_MAX, so the caller may negate it.
int Saturated(int64_t value) { return static_cast<int>(std::clamp(value, -kIntLimit, kIntLimit)); }

int ClampedHeight(int64_t height)
{
    return static_cast<int>(std::clamp<int64_t>(height, -FontSpec::kMaxHeight, FontSpec::kMaxHeight));
}

// number x numerator / denominator rounded to the nearest, halves away from zero;
// saturated, for a small denominator can take the result past an int.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t{number} * numerator;
    const int64_t half = std::abs(int64_t{denominator}) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t quotient = (std::abs(product) + half) / std::abs(int64_t{denominator});
    return Saturated(negative ? -quotient : quotient);
}

// A keyword matches when the field, after leading blanks, begins with it and only
// blanks follow it.
bool MatchesKeyword(std::string_view field, std::string_view keyword)
{
    field = SkipBlanks(field);
    return field.starts_with(keyword) && std::ranges::all_of(field.substr(keyword.size()), IsBlank);
}

std::optional<int> FindKeyword(std::string_view field, std::span<const Keyword> table)
{
    const auto it = std::ranges::find_if(table, [&](const Keyword& k) { return MatchesKeyword(field, k.name); });
    return it == table.end() ? std::nullopt : std::optional<int>(it->value);
}

// An integer at the start of the text, after blanks and an optional sign; 0 when
// none. Saturated, so that any product of two of them fits in 64 bits.
int LeadingNumber(std::string_view text)
{
    text = SkipBlanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = text.starts_with('-') ? -kIntLimit : kIntLimit;
    return Saturated(value);
}

// A height or size field: the number itself, or "%" and a percentage of `current`
// (truncated, and at least 1). 0 means no change.
int ScaledValue(std::string_view field, int current)
{
    field = SkipBlanks(field);
    if (!field.starts_with('%'))
        return LeadingNumber(field);
    const int64_t value = int64_t{current} * LeadingNumber(field.substr(1)) / 100;
    return value == 0 ? 1 : Saturated(value);
}

// Style names joined by "+": the recognised ones replace the style; with none
// recognised the style stays.
void ApplyStyle(std::string_view field, int& style)
{
    std::optional<int> bits;
    for (int part = 0;; ++part) {
        const auto name = GetToken(field, '+', part);
        if (!name)
            break;
        if (const auto bit = FindKeyword(*name, kStyles))
            bits = bits.value_or(0) | *bit;
    }
    if (bits)
        style = *bits;
}

void ApplyKeyword(std::string_view field, std::span<const Keyword> table, int& property)
{
    if (const auto value = FindKeyword(field, table))
        property = *value;
}

void ApplyField(int index, std::string_view field, FontSpec& font)
{
    switch (index) {
    case kCharsetField:
        ApplyKeyword(field, kCharsets, font.charset);
        break;
    case kFaceField:
        if (const std::string_view face = SkipBlanks(field); !face.empty())
            font.face = face;
        break;
    case kColourField: {
        std::string name(field);
        TrimBlanks(name);
        LookupColorName(name, font.colour);
        break;
    }
    case kHeightField:
        if (const int height = ScaledValue(field, font.height))
            font.height = ClampedHeight(height);
        break;
    case kSizeField:
        if (const int size = ScaledValue(field, font.Size()))
            font.SetSize(size);
        break;
    case kStyleField:
        ApplyStyle(field, font.style);
        break;
    case kPitchField:
        ApplyKeyword(field, kPitches, font.pitch);
        break;
    }
}

} // namespace

int FontSpec::Size() const { return -MulDiv(height, 72, pixelsPerInch); }

void FontSpec::SetSize(int points) { height = -ClampedHeight(MulDiv(points, pixelsPerInch, 72)); }

void ParseFontSpec(std::string_view description, FontSpec& font)
{
    for (int index = 0; index < kFieldCount; ++index) {
        const auto field = GetToken(description, ',', index);
        if (!field)
            return;
        if (!field->empty())
            ApplyField(index, *field, font);
    }
}

void CopyFont(FontSpec* destination, const FontSpec* source)
{
    if (destination && source)
        *destination = *source;
}
