#include "app/CloneErrorBox.h"

#include "clone/CloneErrorText.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

void ShowCloneError(int code, const std::string& device, const std::string& detail)
{
    cmcGTex& texts = GTexService::Current();
    std::optional<std::string> text = FormatCloneError(code, device, texts);
    if (!text)
        return;
    if (!detail.empty())
        *text += "\n\n" + detail;
    platform::PrompterService::Current().MessageBox(texts.GetLine("GI_Sys_AppTitle", 0), *text,
                                                    platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}
