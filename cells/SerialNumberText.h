#pragma once
#include <optional>
#include <string>
#include <string_view>

// The radio's serial number as the clone information shows it and the pop-up menu
// copies it. The radio sends a 16-digit hexadecimal field of four numbers (4, 2, 2 and
// 8 digits); the number shown is the third in 2 decimal digits and the fourth in 7 or
// more, or "---------" when either is erased (all F). nullopt when the field is not 16
// hexadecimal digits.
std::optional<std::string> FormatSerialNumber(std::string_view field);
