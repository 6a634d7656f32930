/*
 * Checks that platform::SystemLanguage takes the language from the locale variables. Each case
 * sets LC_ALL, LC_MESSAGES, LANG and LANGUAGE and expects the part of the locale before any
 * underscore, dot or at sign. Empty LC_ALL and LC_MESSAGES are passed over. The C, C.UTF-8 and
 * POSIX locales, or no locale at all, give an empty result, even when LANGUAGE lists languages.
 */
#include "platform/posix/SystemLanguage.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedVariable;

// One environment per row. A nullptr marks a variable the case does not give, and it is printed as
// "-" in the trace.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language; // LANGUAGE
    const char* expected;
};

// The locale's variables in the order the C library weighs them for messages.
TEST(SystemLanguageTest, TheLocaleForMessagesNamesTheLanguage)
{
    const LocaleCase cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, "de"},
        {nullptr, nullptr, "de_AT@euro", nullptr, "de"},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, "en"},
        {nullptr, nullptr, "fr", nullptr, "fr"},
        {"en_GB.UTF-8", nullptr, "de_DE.UTF-8", nullptr, "en"},
        {nullptr, "de_CH.UTF-8", "en_US.UTF-8", nullptr, "de"},
        {"", "", "de_DE.UTF-8", nullptr, "de"},
        {nullptr, nullptr, "en_US.UTF-8", "de:en", "de"},
        {nullptr, nullptr, "C", "de:en", ""},
        {nullptr, nullptr, "C.UTF-8", nullptr, ""},
        {nullptr, nullptr, "POSIX", nullptr, ""},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    // The four ScopedVariable objects are created and destroyed within one iteration, so their
    // lifetime is exactly one case.
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "LC_ALL=" << (c.lcAll ? c.lcAll : "-") << " LC_MESSAGES="
                                        << (c.lcMessages ? c.lcMessages : "-") << " LANG=" << (c.lang ? c.lang : "-")
                                        << " LANGUAGE=" << (c.language ? c.language : "-"));
        const ScopedVariable all("LC_ALL", c.lcAll);
        const ScopedVariable messages("LC_MESSAGES", c.lcMessages);
        const ScopedVariable lang("LANG", c.lang);
        const ScopedVariable language("LANGUAGE", c.language);
        EXPECT_EQ(platform::SystemLanguage(), c.expected);
    }
}

} // namespace
