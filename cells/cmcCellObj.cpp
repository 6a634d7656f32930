/*
 * Resets cell records, starts their parse and reads and sets their numbered flags. Parse and
 * ParseStrict both go through ParseWith, which splits off the first cell, sets Parent before Reset
 * and hands the cell's markup to CellMarkupParser. Flag and SetFlag find their bit through
 * FlagBit.
 */
#include "cells/cmcCellObj.h"

#include "foundation/CellIds.h"
#include "cells/CellMarkupParser.h"

namespace {

// Reset clears only these five bits of ThirdFlags, so bits 5 to 7 keep their values across a
// reset.
constexpr uint8_t kThirdFlagsUsed = 0x1F; // Flag4 .. Flag8

// The byte and bit of Flag0 .. Flag8.
std::pair<uint8_t cmcCellObj::*, uint8_t> FlagBit(int n)
{
    // Flag0 to Flag3 map to bits 4 to 7 of SecondFlags and Flag4 to Flag8 to bits 0 to 4 of
    // ThirdFlags: n 2 gives SecondFlags 0x40 and n 8 gives ThirdFlags 0x10. Callers check first
    // that n lies in 0 to 8.
    if (n < 4)
        return {&cmcCellObj::SecondFlags, static_cast<uint8_t>(0x10 << n)};
    return {&cmcCellObj::ThirdFlags, static_cast<uint8_t>(1 << (n - 4))};
}

} // namespace

cmcCellObj::cmcCellObj() { Reset(); }

void cmcCellObj::Reset()
{
    Param.clear();
    text_.clear();
    PopupMenu.clear();
    Font.reset();
    Label = kLabelNone;
    ImageIndex = -1;
    FirstFlags = 0;
    SecondFlags = 0;
    ThirdFlags &= ~kThirdFlagsUsed;
    Color = clWindow;
    if (!Parent)
        return;
    // A child starts as its parent, but the font and pop-up menu stay the parent's own.
    const cmcCellObj* parent = Parent;
    *this = *parent;
    // The whole-object copy brought in the parent's own Parent, so this puts the parent back.
    Parent = parent;
    Font.reset();
    PopupMenu.clear();
}

void cmcCellObj::Assign(const cmcCellObj& other) { *this = other; }

std::string_view cmcCellObj::Parse(std::string_view source, ChannelVariables* chVars, const cmcCellObj* parent,
                                   bool splitOnly, cmcGTex* models)
{
    return ParseWith(source, chVars, parent, splitOnly, nullptr, models);
}

std::string_view cmcCellObj::ParseStrict(std::string_view source, ChannelVariables* chVars,
                                         const cmcCellObj* parent, CellMarkupProblems& problems)
{
    return ParseWith(source, chVars, parent, false, &problems, nullptr);
}

std::string_view cmcCellObj::ParseWith(std::string_view source, ChannelVariables* chVars, const cmcCellObj* parent,
                                       bool splitOnly, CellMarkupProblems* problems, cmcGTex* models)
{
    // When end is at or past the size of source there is no separator and the rest is empty;
    // otherwise the rest starts one character after it.
    const size_t end = CellMarkupParser::FindCellEnd(source);
    const std::string_view rest = end < source.size() ? source.substr(end + 1) : std::string_view();
    // Parent is set before Reset so that the reset starts this cell as a copy of the new parent.
    Parent = parent;
    Reset();
    if (!splitOnly)
        CellMarkupParser(*this, chVars, problems, models).ParseCell(source.substr(0, end));
    return rest;
}

std::string cmcCellObj::PopupMenuName() const
{
    if (!PopupMenu.empty())
        return PopupMenu;
    return Parent ? Parent->PopupMenuName() : std::string();
}

bool cmcCellObj::Flag(int n) const
{
    if (n < 0 || n >= kCellFlagCount)
        return false;
    const auto [byte, bit] = FlagBit(n);
    return (this->*byte & bit) != 0;
}

void cmcCellObj::SetFlag(int n, bool on)
{
    if (n < 0 || n >= kCellFlagCount)
        return;
    const auto [byte, bit] = FlagBit(n);
    // Only the chosen bit changes; the other flags sharing that byte keep their values.
    this->*byte = on ? (this->*byte | bit) : (this->*byte & ~bit);
}
