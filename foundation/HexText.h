#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "foundation/cmcBuff.h"

// Hex digits taken in pairs (first = high nibble); every other character is skipped,
// even inside a pair; an odd last digit becomes its high nibble with a zero low nibble.
cmcBuff HexTextToBytes(std::string_view text);

// Each byte as two upper-case hex digits.
std::string StrToHexText(std::string_view bytes);

// Pairs of characters from the start, each read as one hex byte; a single character
// left at the end is read alone. nullopt when a pair is not hexadecimal.
std::optional<std::string> HexTextToStr(std::string_view text);
