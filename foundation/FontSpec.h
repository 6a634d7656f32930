#pragma once
#include "foundation/ColorNames.h"

#include <cstdint>
#include <string>
#include <string_view>

// Style bits of a font.
enum FontStyle : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

enum FontPitch : int {
    fpDefault = 0,
    fpVariable = 1,
    fpFixed = 2,
};

inline constexpr int kDefaultCharset = 1;

// A font as cell and sheet descriptions give it. The height (in pixels; negative for
// the character height, positive for the cell height) is the one truth: the size in
// points derives from it through the pixels per inch.
struct FontSpec {
    // The largest height either way, in pixels: far above any screen or page, and
    // small enough that no conversion of it overflows.
    static constexpr int kMaxHeight = 32767;

    int charset = kDefaultCharset;
    std::string face = ""; // empty: the desktop's default face
    uint32_t colour = clWindowText;
    int height = -11;
    int style = 0; // FontStyle bits
    int pitch = fpDefault;
    int pixelsPerInch = 96;

    // Size = -Height x 72 / PixelsPerInch, rounded to the nearest.
    int Size() const;
    // Height = -Size x PixelsPerInch / 72, rounded to the nearest, at most kMaxHeight either way.
    void SetSize(int points);

    bool operator==(const FontSpec&) const = default;
};

// Applies a description of up to seven comma-separated fields to the font:
// character set, face name, colour, height, size, style, pitch. Empty fields, and
// missing fields at the end, leave that property unchanged. A height or size beyond
// the largest height gives the largest height.
void ParseFontSpec(std::string_view description, FontSpec& font);

// Assigns the source font to the destination; nothing when either is null.
void CopyFont(FontSpec* destination, const FontSpec* source);
