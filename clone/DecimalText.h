#pragma once
#include <optional>
#include <string_view>

// The value of a decimal number that fills the text (blanks around it allowed), read
// without the process locale; nullopt for anything else, an empty text included.
std::optional<int> ParseDecimal(std::string_view text);
