#pragma once
#include "foundation/CellIds.h"
#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;

// The channel variables @ch0 to @ch9 of the cell markup. A sheet owns one set and
// shares it with all its cells; a parse reads and changes it.
using ChannelVariables = std::array<int32_t, 10>;

// Where a cell's value lives.
struct CellAddress {
    int32_t category;
    int32_t label;
    int32_t index;

    bool operator==(const CellAddress&) const = default;
};

// What the strict (lint) parse found wrong in a markup text; empty when nothing.
using CellMarkupProblems = std::vector<std::string>;

// Bits of the three flag bytes of a cell.
enum CellFlagBits : uint8_t {
    // FirstFlags
    kCellHorzMask = 0x03, // 0 left, 1 centre, 2 right
    kCellVertMask = 0x0C, // (0 top, 1 middle, 2 bottom) << 2
    kCellFlagW = 0x10,    // the text width may widen the column
    kCellFlagH = 0x20,    // the text height may raise the row
    kCellFlagPlus = 0x40,
    kCellFlagB = 0x80,
    // SecondFlags
    kCellXQMask = 0x03, // 0 none, 1 X, 2 Q
    kCellFlagS = 0x04,  // the sheet cursor may stop here
    kCellFlagT = 0x08,
    // Flag0 to Flag3 are bits 4 to 7 of SecondFlags, Flag4 to Flag8 bits 0 to 4 of ThirdFlags.
};

inline constexpr int kCellFlagCount = 9; // Flag0 .. Flag8

// The definition of one cell: where its value lives, how it is drawn and which
// pop-up menu belongs to it. Filled from the cell markup by Parse.
//
// The record owns its texts and font as values, so a copy (Assign) is deep and a
// child never shares anything with its parent but the Parent pointer itself.
class cmcCellObj {
public:
    cmcCellObj();

    // Drops the own parts and the parse results. With a Parent, becomes a copy of the
    // parent without a font or pop-up menu of its own (those stay the parent's);
    // without one, Category and Index keep their values.
    void Reset();
    // Copies every field of `other` (Parent included).
    void Assign(const cmcCellObj& other);

    // Takes the first cell of `source` (cells are separated by an unescaped "|"),
    // makes `parent` this cell's Parent, resets and, unless `splitOnly`, parses it.
    // Answers the rest of `source` after the "|" (a view into `source`; "" when there
    // is none). Faults in the markup (unknown names, bad channel variables, a missing
    // or endlessly nested cell model, more cell models than one cell may use) are
    // fatal; whatever else the parse does not know it ignores. Cell models are looked
    // up in `models` when given (a sheet that carries its own models in its own
    // table), else in the main texts.
    std::string_view Parse(std::string_view source, ChannelVariables* chVars = nullptr,
                           const cmcCellObj* parent = nullptr, bool splitOnly = false, cmcGTex* models = nullptr);
    // The same parse, for checking the overlays: what the tolerant parse ignores, and
    // the faults that would end the program, are added to `problems` instead.
    std::string_view ParseStrict(std::string_view source, ChannelVariables* chVars,
                                 const cmcCellObj* parent, CellMarkupProblems& problems);

    // The display text; "" when there is none.
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_ = text; }

    // The own pop-up menu key when not empty, else the parent's (asked the same way);
    // "" for none.
    std::string PopupMenuName() const;
    CellAddress Address() const { return {Category, Label, Index}; }

    // The flag bytes by meaning.
    int HorzPlacement() const { return FirstFlags & kCellHorzMask; }
    int VertPlacement() const { return (FirstFlags & kCellVertMask) >> 2; }
    int XQ() const { return SecondFlags & kCellXQMask; }
    bool HasFlag(uint8_t bit) const { return (FirstFlags & bit) != 0; }   // W, H, +, B
    bool HasSecondFlag(uint8_t bit) const { return (SecondFlags & bit) != 0; } // S, T
    // Flag0 .. Flag8; false for any other n.
    bool Flag(int n) const;
    void SetFlag(int n, bool on);

    const cmcCellObj* Parent = nullptr; // not owned
    int32_t Category = kCategoryNone;
    int32_t Label = kLabelNone;
    int32_t Index = 0;
    std::string Param;                  // "" for none
    int32_t ImageIndex = -1;            // -1: none
    uint8_t FirstFlags = 0;             // placement, W, H, +, B
    uint8_t SecondFlags = 0;            // X/Q, S, T, Flag0-Flag3
    uint8_t ThirdFlags = 0;             // Flag4-Flag8 in bits 0-4
    uint32_t Color = clWindow;          // background
    std::optional<FontSpec> Font;       // none: the sheet's font
    std::string PopupMenu;              // text-table key; "" for none

private:
    friend class CellMarkupParser;

    std::string_view ParseWith(std::string_view source, ChannelVariables* chVars, const cmcCellObj* parent,
                               bool splitOnly, CellMarkupProblems* problems, cmcGTex* models);

    std::string text_;
};
