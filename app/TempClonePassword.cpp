// Stand in for the clone password and access-code dialogs until the communication dialogs
// arrive: the password is asked through the prompter and kept for the run; the service
// read is permitted only where no access code is stored.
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

bool cuiMain::AdjustReadPasswordDialog() { return context_.settings.AdjustAccessCode.empty(); }
