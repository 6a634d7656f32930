#include "app/indMain.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"

// The window keeps the open flag of its placement record in step on every way it
// closes; still, the live window decides here: a flag left standing by a window that
// went some other way would turn the command into one that only ever closes.
void indMain::OpenAdWindowSheet()
{
    if (View().IsAdWindowOpen())
        Ctx().bus.SendText(EV_CloseToolWindow, kAdWindowSheet);
    else
        View().ShowAdWindow(Ctx().texts.GetLine("GI_Sys_AppTitle", 0), kAdWindowSheet);
}
