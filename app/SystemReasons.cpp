/*
 * Replaces system error phrases in a message with the program's own lines. The group advice goes
 * first, keeping its group's name. Then each phrase, in list order, is replaced wherever it
 * appears, ignoring case. A flag per character marks text already replaced, so no later phrase
 * matches inside a replacement.
 */
#include "app/SystemReasons.h"

#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kReasonsKey = "GI_Sys_Reasons";

// The lines of "GI_Sys_Reasons".
enum Line { kNoDevice, kPermission, kBusy, kNoSpace, kReadOnly, kNoFile, kGroupGrants };

struct Phrase {
    std::string text;
    Line line;
};

// The ports' own words and the C library's; a phrase that begins another one ("No such
// device" of "No such device or address") comes after it.
std::vector<Phrase> Phrases()
{
    return {
        {std::strerror(ENXIO), kNoDevice},
        {"no such device", kNoDevice},
        {"permission denied", kPermission},
        {"in use by another program", kBusy},
        {std::strerror(ENODEV), kNoDevice},
        {std::strerror(EACCES), kPermission},
        {std::strerror(EPERM), kPermission},
        {std::strerror(EBUSY), kBusy},
        {std::strerror(ENOSPC), kNoSpace},
        {std::strerror(EROFS), kReadOnly},
        {std::strerror(ENOENT), kNoFile},
    };
}

bool SameLetters(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

size_t FindIgnoringCase(std::string_view text, std::string_view phrase, size_t from)
{
    // An empty phrase or a start past the end reports no match.
    if (phrase.empty() || from > text.size())
        return std::string_view::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), phrase.begin(),
                                   phrase.end(), SameLetters);
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

// `local` with its first letter as `original` has it.
std::string CasedAs(std::string local, std::string_view original)
{
    // The first letter is only raised, never lowered: a "Permission denied" in the text gives a
    // capitalised line, while a lowercase match leaves the line as the table has it.
    if (!local.empty() && !original.empty() && std::isupper(static_cast<unsigned char>(original.front())))
        local.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(local.front())));
    return local;
}

// "the group "dialout" grants access (join it, then log in again)", naming its group.
void LocalGroupAdvice(std::string& text, cmcGTex& texts)
{
    constexpr std::string_view kStart = "the group \"";
    constexpr std::string_view kEnd = "\" grants access (join it, then log in again)";
    const size_t start = text.find(kStart);
    if (start == std::string::npos)
        return;
    const size_t end = text.find(kEnd, start + kStart.size());
    if (end == std::string::npos)
        return;
    const std::string group = text.substr(start + kStart.size(), end - start - kStart.size());
    // The whole English sentence, from its opening words through the closing wording, becomes the
    // table line with the group as its one argument.
    text.replace(start, end + kEnd.size() - start,
                 SafeFormat(texts.GetLine(kReasonsKey, kGroupGrants), {group}));
}

} // namespace

std::string LocalReasons(std::string text, cmcGTex& texts)
{
    LocalGroupAdvice(text, texts);
    // done stays as long as text: each replacement swaps the flags of the replaced characters for
    // one true flag per character of the new line.
    std::vector<bool> done(text.size(), false); // what was put in already is not read again
    for (const Phrase& phrase : Phrases()) {
        for (size_t at = FindIgnoringCase(text, phrase.text, 0); at != std::string::npos;
             at = FindIgnoringCase(text, phrase.text, at + 1)) {
            if (std::any_of(done.begin() + static_cast<std::ptrdiff_t>(at),
                            done.begin() + static_cast<std::ptrdiff_t>(at + phrase.text.size()),
                            [](bool d) { return d; }))
                continue;
            const std::string local =
                CasedAs(texts.GetLine(kReasonsKey, phrase.line), std::string_view(text).substr(at, 1));
            text.replace(at, phrase.text.size(), local);
            done.erase(done.begin() + static_cast<std::ptrdiff_t>(at),
                       done.begin() + static_cast<std::ptrdiff_t>(at + phrase.text.size()));
            done.insert(done.begin() + static_cast<std::ptrdiff_t>(at), local.size(), true);
            // Moves the search past the new line. Example: a 17-character match at 5 replaced by a
            // 12-character line puts at at 16, so the next search starts at 17.
            at += local.size() - 1;
        }
    }
    return text;
}

// Uses the language texts of the current service.
std::string LocalReasons(std::string text) { return LocalReasons(std::move(text), GTexService::Current()); }
