#include "app/ConfirmBoxes.h"

#include "foundation/cmcGTex.h"

namespace {

using platform::Prompter;

Prompter::Answer Confirm(const char* key, Prompter::Buttons buttons = Prompter::Buttons::OkCancel)
{
    cmcGTex& texts = GTexService::Current();
    return platform::PrompterService::Current().MessageBox(texts.GetText("GI_Sys_AppTitle"),
                                                           GetGtexMessage(texts, key), Prompter::Icon::Exclamation,
                                                           buttons);
}

} // namespace

Prompter::Answer ConfirmCloneWrite() { return Confirm("GI_Mess_Confirm_CloneWrite"); }
Prompter::Answer ConfirmCloneWriteClonePass() { return Confirm("GI_Mess_Confirm_CloneWriteClonePass"); }
Prompter::Answer ConfirmImportFile() { return Confirm("GI_Mess_Confirm_ImportFile"); }
Prompter::Answer ConfirmInit() { return Confirm("GI_Mess_Confirm_Init"); }
Prompter::Answer ConfirmStun() { return Confirm("GI_Mess_Confirm_Stun", Prompter::Buttons::Ok); }
Prompter::Answer MakerCaution() { return Confirm("GI_Mess_Maker_Caution"); }
