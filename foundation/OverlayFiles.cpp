/*
 * Finds the language index, main and help text tables in the data folder. The base table is opened
 * first, because both the language count and each language's main-table file name come from its
 * language list; the main table then names the help file. LanguageOfCode opens each listed main
 * table that exists and compares its locale line with the code.
 */
#include "foundation/OverlayFiles.h"

#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"

#include <string_view>

namespace {

constexpr std::string_view kProductSignature = "KTR5520";
constexpr std::string_view kLanguageKey = "GI_Sys_Language";
constexpr std::string_view kHelpFileKey = "GI_Sys_MyHelpOvl";
constexpr std::string_view kLocaleKey = "GI_Sys_Locale";
constexpr int kLanguageLinesExamined = 256;

// Field i of a TAB-separated line; empty when the line has fewer fields.
std::string Field(std::string_view line, int i)
{
    for (; i > 0; --i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {};
        line.remove_prefix(tab + 1);
    }
    // Example: "Deutsch\tde.ovl" with i 1 gives "de.ovl"; the last field runs to the end of the
    // line.
    return std::string(line.substr(0, line.find('\t')));
}

} // namespace

int CountLanguages(cmcGTex& base)
{
    for (int i = 0; i < kLanguageLinesExamined; ++i)
        if (base.GetLine(kLanguageKey, i).starts_with('#'))
            return i;
    return kLanguageLinesExamined - 1;
}

std::string LanguageName(cmcGTex& base, int i) { return Field(base.GetLine(kLanguageKey, i), 0); }

std::optional<int> LanguageOfCode(const std::filesystem::path& dataDir, cmcGTex& base, std::string_view code)
{
    if (code.empty())
        return std::nullopt;
    for (int i = 0; i < CountLanguages(base); ++i) {
        const std::filesystem::path file = dataDir / Field(base.GetLine(kLanguageKey, i), 1);
        // A main table that is listed but not present in the folder is skipped rather than opened.
        if (!std::filesystem::is_regular_file(file))
            continue;
        cmcGTex main;
        main.Open(file.string());
        if (main.GetLine(kLocaleKey, 0) == code)
            return i;
    }
    return std::nullopt;
}

void OpenTextTables(const std::filesystem::path& dataDir, int& language, cmcGTex& base, cmcGTex& main,
                    cmcHelpGTex& help)
{
    base.Open((dataDir / (std::string(kProductSignature) + ".OVL")).string());
    // The clamp can only run once base is open, since the count is read from it; main then opens
    // the file of the clamped language.
    if (language < 0 || language >= CountLanguages(base))
        language = 0;
    main.Open((dataDir / Field(base.GetLine(kLanguageKey, language), 1)).string());
    help.SetFileName((dataDir / main.GetText(kHelpFileKey)).string());
}
