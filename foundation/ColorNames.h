#pragma once
#include <cstdint>
#include <string_view>

// Colours are 32-bit values in blue-green-red byte order (0x0000FF is red), or a
// system colour: 0xFF000000 plus the index of a desktop colour role.
inline constexpr uint32_t kSystemColourBase = 0xFF000000;

enum SystemColour : uint32_t {
    clScrollBar = kSystemColourBase,
    clBackground,
    clActiveCaption,
    clInactiveCaption,
    clMenu,
    clWindow,
    clWindowFrame,
    clMenuText,
    clWindowText,
    clCaptionText,
    clActiveBorder,
    clInactiveBorder,
    clAppWorkSpace,
    clHighlight,
    clHighlightText,
    clBtnFace,
    clBtnShadow,
    clGrayText,
    clBtnText,
    clInactiveCaptionText,
    clBtnHighlight,
};

constexpr bool IsSystemColour(uint32_t colour) { return (colour & 0xFF000000) == kSystemColourBase; }

// Looks up a colour name of the cell and font descriptions (exact letters and case).
// Answers 0 and sets `colour` when found, 1 when not.
int LookupColorName(std::string_view name, uint32_t& colour);
