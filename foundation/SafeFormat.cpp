/*
 * Scans the format once, copying ordinary bytes and replacing only "%d", "%s" and "%%"; Substitute
 * decides whether each argument fits its conversion.
 */
#include "foundation/SafeFormat.h"

#include <charconv>

namespace {

std::string Decimal(long long value)
{
    char digits[24];
    // 24 bytes hold any long long with its sign, so to_chars cannot run out of room.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return {digits, end};
}

// Appends `arg` for conversion `kind` ('d' or 's'); false when the argument is missing
// or of the other kind.
bool Substitute(char kind, const FormatArg* arg, std::string& out)
{
    if (arg == nullptr)
        return false;
    if (const auto* number = std::get_if<long long>(arg); number != nullptr && kind == 'd') {
        out += Decimal(*number);
        return true;
    }
    if (const auto* text = std::get_if<std::string>(arg); text != nullptr && kind == 's') {
        out += *text;
        return true;
    }
    return false;
}

} // namespace

std::string SafeFormat(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(format.size());
    size_t next = 0; // the argument of the next conversion
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
        // A "%" followed by any other byte, or by nothing, is copied as an ordinary byte, and the
        // byte after it is then handled on its own.
        if (c != '%' || (kind != 'd' && kind != 's' && kind != '%')) {
            out += c;
            continue;
        }
        ++i;
        if (kind == '%') {
            out += '%';
            continue;
        }
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        // The argument slot is used up even when substitution fails: "%s %d" with {5, 6} keeps
        // "%s" and gives "%s 6".
        ++next;
        if (!Substitute(kind, arg, out)) {
            out += '%';
            out += kind;
        }
    }
    return out;
}

std::string SafeFormat(std::string_view format, std::initializer_list<FormatArg> args)
{
    return SafeFormat(format, std::span<const FormatArg>(args.begin(), args.size()));
}
