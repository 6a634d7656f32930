#include "app/FileDrop.h"

#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // std::ranges::equal also compares lengths, so "csvx" never matches "csv". The cast to
    // unsigned char keeps std::tolower defined for bytes above 127.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The extension without its dot; empty when the file name has none.
std::string_view Extension(std::string_view path)
{
    // Only the last path segment counts, so a dot in a folder name is no extension, and a name
    // that begins with its only dot has none; "/x/list.CSV" gives "CSV".
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

FileDrop Error(std::string key) { return {FileDrop::Action::Error, {}, 0, std::move(key)}; }

} // namespace

FileDrop FileDrop::Decide(const std::vector<std::optional<std::string>>& files, std::optional<int> openListKind,
                          cmcGTex& texts)
{
    // Several items are refused before any is looked at, even when one of them would do.
    if (files.size() > 1)
        return Error("GI_Mess_FileErr_MultiFileDrop");
    // An empty drop and a first item that is no local file both count as a format error.
    if (files.empty() || !files.front())
        return Error("GI_Mess_FileErr_FileFormat");
    const std::string& path = *files.front();
    const std::string_view extension = Extension(path);
    if (!extension.empty() && SameIgnoringCase(extension, texts.GetLine("GI_Sys_Dialog_FOpen", 0)))
        return {Action::OpenDocument, path, 0, {}};
    if (!extension.empty() && SameIgnoringCase(extension, texts.GetLine("GI_Sys_Dialog_FOpenCsv", 0))) {
        // A CSV file with no import-taking sheet open gets its own message rather than the format
        // one.
        if (!openListKind)
            return Error("GI_Mess_FileErr_ImportableSheet");
        return {Action::ImportCsv, path, *openListKind, {}};
    }
    return Error("GI_Mess_FileErr_FileFormat");
}

void ShowDropError(const std::string& errorKey, cmcGTex& texts)
{
    const std::string text = texts.GetLine(errorKey, 0);
    if (text.empty())
        return;
    platform::PrompterService::Current().MessageBox(texts.GetLine("GI_Sys_AppTitle", 0), text,
                                                    platform::Prompter::Icon::Exclamation,
                                                    platform::Prompter::Buttons::Ok);
}
