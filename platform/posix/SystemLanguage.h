#pragma once
#include <string>

namespace platform {

// The language the user's locale names for messages, as its two- or three-letter code
// ("de" for LANG=de_DE.UTF-8): the first of LC_ALL, LC_MESSAGES and LANG that is set
// decides, and a LANGUAGE list set beside it goes first, as the C library's messages
// take it. Empty for the "C" and "POSIX" locales and when nothing is set.
std::string SystemLanguage();

} // namespace platform
