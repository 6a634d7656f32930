/*
 * Builds a clone failure's message and shows it in a stop box with an Ok button, titled with the
 * program's title. Both overloads go through BoxText, which asks FormatCloneError for the code's
 * text and puts the translated detail under it. An empty result means the code has no box, and
 * then nothing is shown. The result overload also passes the cause, and adds the incomplete-write
 * line last.
 */
#include "app/CloneErrorBox.h"

#include "app/SystemReasons.h"
#include "clone/CloneErrorText.h"
#include "clone/dst_CDrv_Result.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

#include <optional>

namespace {

void ShowBox(const std::string& text)
{
    cmcGTex& texts = GTexService::Current();
    platform::PrompterService::Current().MessageBox(texts.GetLine("GI_Sys_AppTitle", 0), text,
                                                    platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}

std::optional<std::string> BoxText(int code, const TriedLine& line, const std::string& detail,
                                   CloneCause cause = CloneCause::None)
{
    std::optional<std::string> text = FormatCloneError(code, line, GTexService::Current(), cause);
    // The detail is added only when the code has a text, so a silent code stays silent even when a
    // detail came with it.
    if (text && !detail.empty())
        *text += "\n\n" + LocalReasons(detail);
    return text;
}

} // namespace

void ShowCloneError(int code, const TriedLine& line, const std::string& detail)
{
    if (const std::optional<std::string> text = BoxText(code, line, detail))
        ShowBox(*text);
}

void ShowCloneError(const dst_CDrv_Result& result)
{
    std::optional<std::string> text = BoxText(result.error, {result.device, result.network}, result.detail, result.cause);
    if (!text)
        return;
    // This goes after the detail, so the warning about the radio's memory is the last thing in the
    // box.
    if (result.MayLeaveMemoryIncomplete())
        *text += "\n\n" + GetGtexMessage(GTexService::Current(), "GI_Mess_CloneWrite_Incomplete");
    ShowBox(*text);
}
