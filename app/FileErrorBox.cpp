/*
 * Turns a result code into a file error box. kMessageKeys is indexed by the code itself.
 * ShowFileError and ShowImportError pick the key, and ShowBox joins the headline, the code's
 * message and any detail, separated by blank lines. SystemReason words a file-system reason for
 * use as that detail.
 */
#include "app/FileErrorBox.h"

#include "app/SystemReasons.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "image/cmcQcfFile.h"
#include "platform/Prompter.h"

#include <array>
#include <string_view>

namespace {

// The message of each result code; code 0 is success and has none. The clone-data file
// answers 1 to 9; the CSV list files share those and add 10 to 13.
constexpr std::array<std::string_view, 14> kMessageKeys = {
    "",
    "GI_Mess_FileErr_FileOpen",
    "GI_Mess_FileErr_FileAccess",
    "GI_Mess_FileErr_Model",
    "GI_Mess_FileErr_Extra",
    "GI_Mess_FileErr_MapRev",
    "GI_Mess_FileErr_Format",
    "GI_Mess_FileErr_Coverage",
    "GI_Mess_FileErr_Data",
    "GI_Mess_FileErr_Newer",
    "GI_Mess_ImportErr_ChNo",
    "GI_Mess_ImportErr_SheetName",
    "GI_Mess_ImportErr_Header",
    "GI_Mess_ImportErr_ChType",
};
// The index is the code, so a new code needs its key added here and kLastFileErrorCode raised, or
// the build stops here.
static_assert(kMessageKeys.size() == kLastFileErrorCode + 1, "a message for every code");
// The clone-data file's highest code must lie inside this table.
static_assert(cmcQcfFile::kNewer < kLastFileErrorCode);

void ShowBox(std::string_view key, const std::string& detail)
{
    cmcGTex& texts = GTexService::Current();
    std::string text = texts.GetText("GI_Mess_FileErr_Headline") + "\n\n" + texts.GetText(key);
    if (!detail.empty())
        text += "\n\n" + detail;
    platform::PrompterService::Current().MessageBox(texts.GetText("GI_Sys_AppTitle"), text,
                                                    platform::Prompter::Icon::Exclamation,
                                                    platform::Prompter::Buttons::Ok);
}

// Code 0 and negative codes such as CsvCommands::kUnderWay fall outside the table and show no box.
bool IsKnownCode(int code) { return code > 0 && code < static_cast<int>(kMessageKeys.size()); }

} // namespace

void ShowFileError(int code, const std::string& detail)
{
    if (IsKnownCode(code))
        ShowBox(kMessageKeys[static_cast<size_t>(code)], detail);
}

void ShowImportError(int code, const std::string& detail)
{
    if (!IsKnownCode(code))
        return;
    // Only the format code changes its text for an import; every other code keeps the clone-data
    // message.
    ShowBox(code == cmcQcfFile::kFormat ? "GI_Mess_ImportErr_Format" : kMessageKeys[static_cast<size_t>(code)],
            detail);
}

std::string SystemReason(const std::string& reason)
{
    // An empty reason gives empty text, so the result can be passed straight on as detail and adds
    // no paragraph.
    if (reason.empty())
        return {};
    return SafeFormat(GTexService::Current().GetText("GI_Mess_FileErr_Reason"), {LocalReasons(reason)});
}
