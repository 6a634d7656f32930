/*
 * Reads the locale variables from the environment and reduces the one that decides to its
 * lowercase language code; the first entry of LANGUAGE overrides it, unless that locale is C,
 * POSIX or unset.
 */
#include "platform/posix/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// "de_DE.UTF-8@euro" -> "de"; empty for the C locale.
std::string LanguagePart(std::string_view locale)
{
    // C.UTF-8 and its kind count as the C locale, so they give no language.
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return {};
    std::string code;
    for (const char c : locale.substr(0, locale.find_first_of("_.@")))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

} // namespace

std::string SystemLanguage()
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = Variable(name); !locale.empty())
            break;
    const std::string language = LanguagePart(locale);
    if (language.empty())
        return {};
    const std::string_view preferred = Variable("LANGUAGE");
    // Only the first colon-separated entry counts; an empty or C entry falls back to the locale's
    // own language.
    const std::string first = LanguagePart(preferred.substr(0, preferred.find(':')));
    return first.empty() ? language : first;
}

} // namespace platform
