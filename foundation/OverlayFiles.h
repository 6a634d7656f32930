#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class cmcGTex;
class cmcHelpGTex;

// The files of the three text tables, all in the data folder: the language index
// "KTR5520.OVL", whose "GI_Sys_Language" lists one language a line as
// "<display name>\t<file of its main table>", the chosen language's main table, and
// the help table that the main table's "GI_Sys_MyHelpOvl" names.

// The number of languages: the index of the first line of the list that begins
// with "#", looking at the first 256 lines at most (255 when none of them does).
int CountLanguages(cmcGTex& base);

// The display name of language i (0-based).
std::string LanguageName(cmcGTex& base, int i);

// Points the three tables at their files. A language number outside the list
// becomes 0. Reads the language list and the help file's name, so a missing base
// or main table is fatal here.
void OpenTextTables(const std::filesystem::path& dataDir, int& language, cmcGTex& base, cmcGTex& main,
                    cmcHelpGTex& help);

// The language whose main table says it is for `code` ("de"): its "GI_Sys_Locale";
// nullopt for an empty code or one no language of `base` (opened) is for.
std::optional<int> LanguageOfCode(const std::filesystem::path& dataDir, cmcGTex& base, std::string_view code);
