#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The option texts of a sheet's style line or of a directive line: each option is
// written in parentheses, "(...)", and ends at the first ")" (no nesting); text
// outside parentheses is a comment. A byte that is the second byte of a double-byte
// character never opens or closes an option. An option left open is dropped.
std::vector<std::string_view> SplitSheetOptions(std::string_view line);

// The decimal number at the start of `text` (after blanks, with an optional sign);
// nullopt when there is none. Values beyond int32 saturate, so a huge number stays
// huge and the bounds checks that follow see it.
std::optional<int32_t> LeadingDecimal(std::string_view text);
