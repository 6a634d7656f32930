// Stands in for the clone password dialog until the communication dialogs arrive: asks
// for the password through the prompter and keeps it for the run.
#include "app/cuiMain.h"

#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"

#include <utility>

void cuiMain::ClonePasswordDialog(std::function<void(bool accepted)> done)
{
    // A password the radio refused is not offered again.
    context_.settings.ClonePassword.clear();
    platform::Prompter::EntryRequest request;
    request.title = context_.texts.GetLine("GI_Sys_AppTitle", 0);
    request.notice = "Clone password";
    request.maxLength = 10;
    request.masked = true;
    prompter_.EntryAsync(request, [this, done = std::move(done)](platform::Prompter::Text typed) {
        if (typed && !typed->empty())
            context_.settings.ClonePassword = *typed;
        done(typed && !typed->empty());
    });
}
