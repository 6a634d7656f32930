#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One argument of SafeFormat: a whole number for "%d", a text for "%s".
using FormatArg = std::variant<long long, std::string>;

// Fills a format taken from a text table. Texts come from files a translator edits, so
// they never reach printf: only "%d", "%s" and "%%" are conversions here. Conversion k
// takes argument k; when that argument is missing or of the other kind, the conversion
// is shown as written. Every other "%" sequence ("%x", "%5d", "%n", a "%" at the end)
// is shown as written, and arguments left over are ignored.
std::string SafeFormat(std::string_view format, std::span<const FormatArg> args);
std::string SafeFormat(std::string_view format, std::initializer_list<FormatArg> args);
