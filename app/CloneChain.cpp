/*
 * Holds the steps shared by every clone chain. Start refuses when Blocked, marks the chain running
 * and then identifies the radio. The identify request's callback runs only while this chain object
 * lives, and a failed result shows the error box and returns the chain to rest.
 */
#include "app/CloneChain.h"

#include "app/CloneErrorBox.h"
#include "app/CloneRequestSettings.h"

CloneChain::CloneChain(Context context) : context_(std::move(context)) {}

bool CloneChain::Blocked() const { return context_.locked() || state_.running || context_.man.IsBusy(); }

bool CloneChain::Start(AdjustState state, Step next)
{
    if (Blocked())
        return false;
    // Start also clears the write-confirmed and clock-set flags of any earlier chain.
    state_ = {.running = true, .adjust = state};
    Identify(std::move(next));
    return true;
}

void CloneChain::Identify(Step next)
{
    context_.man.SetModel(context_.modelId(), 0);
    // A refused identify ends the chain at once; otherwise it would stay marked running and block
    // every later command.
    if (!context_.man.ReadRadioInfo(RequestSettings(), Guarded(std::move(next))))
        End();
}

bool CloneChain::StopOnFailure(const dst_CDrv_Result& result)
{
    if (result.error == CDERR_Ok)
        return false;
    ShowCloneError(result);
    End();
    return true;
}

CloneSettings CloneChain::RequestSettings() const { return CloneSettingsOf(context_.settings); }
