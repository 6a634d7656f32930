#include "app/ProgramEnding.h"

#include "app/MainView.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

#include <utility>

ProgramEnding::ProgramEnding(cmcGTex& texts, Parts parts) : texts_(texts), parts_(std::move(parts)) {}

void ProgramEnding::Terminate()
{
    if (terminating_)
        return;
    terminating_ = true;
    if (parts_.cancelPrintJob)
        parts_.cancelPrintJob();
    if (parts_.cancelListImport)
        parts_.cancelListImport();
    if (!parts_.abandonRadioRequest || !parts_.abandonRadioRequest())
        return;
    // The clone error's own words, where a person or the session's log can see them:
    // the program ends now, and no box would be read.
    platform::StderrPrompter().MessageBox(texts_.GetLine("GI_Sys_AppTitle", 0),
                                          GetGtexMessage(texts_, "GI_Mess_CloneWrite_Incomplete"),
                                          platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
    exitStatus_ = 1;
}

bool ProgramEnding::OnIdle(MainView& view)
{
    if (!terminating_)
        return false;
    // The window refused the first close: a modal call had not returned, or a print job
    // or the preview held the lock, which they let go as they unwind. Nobody is there to
    // close it later.
    view.Close();
    return true;
}
