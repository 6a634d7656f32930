/*
 * Keeps one sheet's column widths in the settings under its own path, and reads the list in the
 * main texts that says which sheets keep widths. An instance is bound to one settings object and
 * one name, while the static functions only walk the list.
 */
#include "sheets/StoredColumnWidths.h"

#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view kListKey = "GI_CellWidthRegList";

struct ListEntry {
    std::string key;
    std::string name;
};

// The "key:name" lines up to a "#" line; a line without ":" ends the list too.
std::vector<ListEntry> ReadList(cmcGTex& mainTexts)
{
    std::vector<ListEntry> entries;
    for (int n = 0;; ++n) {
        const std::string line = mainTexts.GetLine(kListKey, n);
        const size_t colon = line.find(':');
        // A '#' line ends the list even when it holds a ':'. The name is everything after the
        // first ':', so "a:b:c" gives key "a" and name "b:c".
        if (line.starts_with('#') || colon == std::string::npos)
            return entries;
        entries.push_back({line.substr(0, colon), line.substr(colon + 1)});
    }
}

} // namespace

StoredColumnWidths::StoredColumnWidths(indEnviron& settings, std::string name)
    : settings_(settings), name_(std::move(name))
{
}

std::string StoredColumnWidths::Path() const { return "Display/" + name_ + "/colwidth"; }

std::optional<int> StoredColumnWidths::Read(int col, int fitted) const
{
    const int32_t stored = settings_.RegReadInt(Path(), std::to_string(col));
    if (stored < 1)
        return std::nullopt;
    // Example: stored 800 with fitted 700 gives 700, and with fitted 300 it gives 650; stored 5
    // gives 10. Since kAtFit is 0, a column stored at its fit leaves through the nullopt case
    // above.
    return std::clamp<int>(stored, kMinWidth, std::max(kMaxWidth, fitted));
}

void StoredColumnWidths::Write(int col, int width, int fitted)
{
    settings_.RegWriteInt(Path(), std::to_string(col), width == fitted ? kAtFit : width);
}

// Kept beside the widths, so deleting them forgets it too.
constexpr const char* kLanguageName = "language";

std::optional<int> StoredColumnWidths::Language() const
{
    const int32_t stored = settings_.RegReadInt(Path(), kLanguageName);
    // Only a negative value counts as not kept; a stored 0 is answered as language 0.
    return stored < 0 ? std::nullopt : std::optional<int>(stored);
}

void StoredColumnWidths::SetLanguage(int language) { settings_.RegWriteInt(Path(), kLanguageName, language); }

std::optional<std::string> StoredColumnWidths::RegName(cmcGTex& mainTexts, std::string_view key)
{
    for (ListEntry& entry : ReadList(mainTexts))
        if (entry.key == key)
            return std::move(entry.name);
    return std::nullopt;
}

std::vector<std::string> StoredColumnWidths::RegNames(cmcGTex& mainTexts)
{
    std::vector<std::string> names;
    for (ListEntry& entry : ReadList(mainTexts))
        names.push_back(std::move(entry.name));
    return names;
}

void StoredColumnWidths::ResetAll(indEnviron& settings, cmcGTex& mainTexts)
{
    // This deletes the whole colwidth key that Path names, so the stored language goes along with
    // the widths.
    for (const std::string& name : RegNames(mainTexts))
        settings.RegDeleteKey("Display/" + name, "colwidth");
}
