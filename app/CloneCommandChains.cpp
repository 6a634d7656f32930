/*
 * Drives the clone commands as callback-joined chains of clone-manager requests on the shared
 * CloneChain. Read identifies the radio, passes the model's checks and unlock, and reads the whole
 * memory; the document then takes the image. In the service read's first stage, the read hands on
 * to ServiceReadChain, which may show a reboot wait before sending the end-of-service item. Write
 * identifies, asks the model's questions, identifies again, unlocks, optionally sets the radio
 * clock and writes a prepared copy. Every failed step goes through StopOnFailure, and every way
 * out ends the chain.
 */
#include "app/CloneCommandChains.h"

#include "app/CloneErrorBox.h"
#include "app/CloneView.h"
#include "foundation/EventIds.h"
#include "foundation/Fatal.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"

#include <charconv>
#include <vector>

namespace {

// The read takes the whole memory; the write leaves the radio's own area below 0x700 alone.
constexpr int kReadRangesMode = 1;
// The plain write uses mode 0, while maker mode's write passes mode 1, the same mode the read
// passes.
constexpr int kWriteRangesMode = 0;
constexpr int kMakerWriteRangesMode = 1;

} // namespace

// ---- read ----

bool ReadChain::Start(AdjustState state)
{
    // Start's refusal is returned to the caller. The state, None or Stage1, stays in the chain for
    // OnDone to test.
    return context_.chain.Start(state, [this](const dst_CDrv_Result& result) { OnPortOpen(result); });
}

void ReadChain::OnPortOpen(const dst_CDrv_Result& result)
{
    CloneChain& chain = context_.chain;
    if (chain.StopOnFailure(result))
        return;
    // A model that stops at this radio ends the chain here without an error box.
    if (context_.model.StopsAtRadio()) {
        chain.End();
        return;
    }
    // The unlock's result goes to StartTransfer, which checks it for failure before reading.
    context_.model.Unlock(result, [this](const dst_CDrv_Result& unlocked) { StartTransfer(unlocked); });
}

void ReadChain::StartTransfer(const dst_CDrv_Result& unlocked)
{
    CloneChain& chain = context_.chain;
    if (chain.StopOnFailure(unlocked))
        return;
    const std::vector<CloneRange> ranges = MakeCloneRanges(kReadRangesMode);
    // The driver refuses ranges past its image, and the manager takes that for a fault of
    // the program: the size must be the document's before every read.
    chain.Man().SetImageSize(context_.imageSize());
    // A refused read request ends the chain at once.
    if (!chain.Man().StartRead(chain.RequestSettings(), ranges,
                               chain.Guarded(CloneChain::Step([this](const dst_CDrv_Result& result) { OnDone(result); }))))
        chain.End();
}

void ReadChain::OnDone(const dst_CDrv_Result& result)
{
    CloneChain& chain = context_.chain;
    if (chain.StopOnFailure(result))
        return;
    // Stage1 marks the service read's first stage. Its chain is not ended here, so the second
    // stage can go on under the same running state.
    const bool serviceRead = chain.Adjust() == AdjustState::Stage1;
    // The document takes the image only after the read succeeded.
    context_.take(result.image, serviceRead);
    if (serviceRead)
        context_.continueServiceRead();
    else
        chain.End();
}

// ---- the service read after its first stage ----

int ServiceReadChain::RebootWaitSeconds() const
{
    // The whole text must be digits with an optional leading minus: "30" gives 30, while "30 "
    // stops the program with Fatal. A text of "-5" parses as -5, and Continue then skips the wait.
    const std::string text = context_.texts.GetLine("GI_Mess_AdjRead_RebootWait_Time", 0);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size())
        Fatal("GI_Mess_AdjRead_RebootWait_Time is not a whole number: '" + text + "'.");
    return seconds;
}

void ServiceReadChain::Continue()
{
    const int seconds = RebootWaitSeconds();
    // Without the network setting, or with a wait of zero or fewer seconds, the second stage
    // follows at once.
    if (!context_.settings.UseNetwork || seconds <= 0) {
        EndService();
        return;
    }
    cmcGTex& texts = context_.texts;
    CloneView::RebootWait wait;
    wait.title = texts.GetLine("GI_Mess_AdjRead_RebootWait_Title", 0);
    wait.messageFormat = texts.GetLine("GI_Mess_AdjRead_RebootWait_Message", 0);
    wait.button = texts.GetLine("GI_Mess_AdjRead_RebootWait_Button", 0);
    wait.seconds = seconds;
    // The wait's end is guarded, so a wait that finishes after the chain object is gone sends
    // nothing.
    context_.view().ShowRebootWait(wait, context_.chain.Guarded(std::function<void()>([this] { EndService(); })));
}

// The single item that ends the radio's service state; it has no answer.
void ServiceReadChain::EndService()
{
    constexpr uint8_t kEndOfServiceCode = 0x02;
    constexpr uint8_t kEndOfServiceValue = 0x01;
    CloneChain& chain = context_.chain;
    indCloneMan& man = chain.Man();
    // A busy manager drops the second stage, and the chain just ends.
    if (man.IsBusy()) {
        chain.End();
        return;
    }
    // The radio leaves its service state: readings of it taken before no longer hold.
    if (context_.forgetStatus)
        context_.forgetStatus();
    man.SetModel(chain.ModelId(), 0);
    man.SetAdjustParams(kEndOfServiceCode, kEndOfServiceValue, false);
    // The adjust state becomes Stage2 before the request starts, so the chain reports the second
    // stage while it is under way.
    chain.SetAdjust(AdjustState::Stage2);
    const bool started =
        man.StartAdjustRead(chain.RequestSettings(), chain.Guarded(CloneChain::Step([this](const dst_CDrv_Result& r) {
                                CloneChain& done = context_.chain;
                                if (!done.StopOnFailure(r))
                                    done.End();
                                // All cells are refreshed whether the second stage succeeded or
                                // failed.
                                context_.bus.Post(EV_RefreshAllCells);
                            })),
                            imcCloneDrv::kSlowValueStepMs);
    // A refused request ends the chain; Stage2 is cleared with the rest of the state.
    if (!started)
        chain.End();
}

// ---- write ----

void WriteChain::Start()
{
    context_.chain.Start(AdjustState::None, [this](const dst_CDrv_Result& result) { OnPortOpen(result); });
}

// Two passes: the first asks the questions, the second unlocks and writes.
void WriteChain::OnPortOpen(const dst_CDrv_Result& result)
{
    CloneChain& chain = context_.chain;
    // The flag is read and cleared before the failure check, so a failed second identify leaves no
    // confirmation behind for the next write.
    const bool confirmed = chain.TakeWriteConfirmed();
    if (chain.StopOnFailure(result))
        return;
    if (context_.model.StopsAtRadio()) {
        chain.End();
        return;
    }
    // On the first pass the flag is false and the model asks its questions. On the second pass,
    // after OnConfirmed set the flag, the radio is unlocked.
    if (confirmed)
        context_.model.Unlock(result, [this](const dst_CDrv_Result& unlocked) { SetClockThenWrite(unlocked); });
    else
        context_.model.ConfirmWrite(result, chain.Guarded(std::function<void(bool)>([this](bool ok) { OnConfirmed(ok); })));
}

void WriteChain::OnConfirmed(bool confirmed)
{
    CloneChain& chain = context_.chain;
    if (!confirmed) {
        chain.End();
        return;
    }
    // Set before the second identify, so OnPortOpen takes the unlock branch next time.
    chain.SetWriteConfirmed();
    chain.Identify([this](const dst_CDrv_Result& result) { OnPortOpen(result); });
}

void WriteChain::SetClockThenWrite(const dst_CDrv_Result& unlocked)
{
    CloneChain& chain = context_.chain;
    if (chain.StopOnFailure(unlocked))
        return;
    // The clock is set only when the SynchTime setting asks for it and the radio has not yet
    // confirmed it in this chain; Start clears ClockSet.
    if (context_.settings.SynchTime && !chain.ClockSet()) {
        if (!chain.Man().SetRadioClock(chain.RequestSettings(), chain.Guarded(CloneChain::Step(
                                                                    [this](const dst_CDrv_Result& clock) { OnClockSet(clock); }))))
            chain.End();
        return;
    }
    StartTransfer();
}

// A clock the radio took goes straight on to the write: asking the flag again could ask
// for the clock for ever.
void WriteChain::OnClockSet(const dst_CDrv_Result& result)
{
    if (context_.chain.StopOnFailure(result))
        return;
    // Even when the radio reports the clock not set, the write goes on.
    context_.chain.SetClockSet(result.clockSet);
    StartTransfer();
}

void WriteChain::StartTransfer()
{
    CloneChain& chain = context_.chain;
    cmcEeprom copy;
    // Only the copy is prepared and sent, so the document keeps the person's edits.
    context_.prepare(copy);
    const std::vector<CloneRange> ranges =
        MakeCloneRanges(context_.makerMode() ? kMakerWriteRangesMode : kWriteRangesMode);
    // The manager's image size comes from the copy just prepared, before the write is started.
    chain.Man().SetImageSize(copy.Size());
    if (!chain.Man().StartWrite(chain.RequestSettings(), copy, ranges,
                                chain.Guarded(CloneChain::Step([this](const dst_CDrv_Result& result) { OnDone(result); }))))
        chain.End();
}

// Success is said only here, on the write request's own code 0: the radio confirmed the
// end of the write.
void WriteChain::OnDone(const dst_CDrv_Result& result)
{
    if (context_.chain.StopOnFailure(result))
        return;
    // The chain is back at rest before the success is reported.
    context_.chain.End();
    context_.succeeded();
}

// ---- information ----

void InfoChain::Start()
{
    context_.chain.Start(AdjustState::None, [this](const dst_CDrv_Result& result) { OnIdentified(result); });
}

void InfoChain::OnIdentified(const dst_CDrv_Result& result)
{
    if (context_.chain.StopOnFailure(result))
        return;
    // When the model stops at this radio, the chain ends without the information dialog.
    const bool stopped = context_.model.StopsAtRadio();
    context_.chain.End();
    if (!stopped)
        context_.show();
}

// ---- initialise ----

void InitChain::Start()
{
    context_.chain.Start(AdjustState::None, [this](const dst_CDrv_Result& result) { OnIdentified(result); });
}

void InitChain::OnIdentified(const dst_CDrv_Result& result)
{
    CloneChain& chain = context_.chain;
    if (chain.StopOnFailure(result))
        return;
    // Declining, or a refused send, ends the chain here; otherwise the guarded send callback ends
    // it, after the error box on failure.
    context_.confirm(chain.Guarded(std::function<void(bool)>([&chain](bool confirmed) {
        const auto sent = chain.Guarded(CloneChain::Step([&chain](const dst_CDrv_Result& answer) {
            if (!chain.StopOnFailure(answer))
                chain.End();
        }));
        if (!confirmed || !chain.Man().SendInitRadio(chain.RequestSettings(), sent))
            chain.End();
    })));
}

// ---- the A/D status read ----

namespace {

// A status answer counts only whole: half a reading shown as a value would mislead.
std::optional<uint16_t> StatusValue(const std::vector<std::optional<AdjustAnswer>>& answers, size_t item)
{
    if (item >= answers.size() || !answers[item] || answers[item]->length != 2)
        return std::nullopt;
    const auto& bytes = answers[item]->bytes;
    // Big-endian: bytes 0x00 and 0x64 give 100.
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

} // namespace

StatusReadChain::StatusReadChain(Context context) : context_(context)
{
    for (size_t item = 0; item < requests_.size(); ++item)
        requests_[item] = static_cast<uint8_t>(item);
}

void StatusReadChain::Start()
{
    CloneChain& chain = context_.chain;
    // No running state is set and no identify precedes the batch.
    if (chain.Blocked())
        return;
    std::vector<AdjustItem> items;
    for (const uint8_t request : requests_)
        items.push_back({.code = kStatusItemCode, .value = request, .wantAnswer = true});
    // The 17 answered status items are closed by the end-of-items marker, which wants no answer.
    items.push_back({.code = imcCloneDrv::kEndOfItems, .value = std::nullopt, .wantAnswer = false});
    indCloneMan& man = chain.Man();
    man.SetModel(chain.ModelId(), 0);
    man.SetAdjustBuffer(items);
    man.StartAdjustWrite(chain.RequestSettings(),
                         chain.Guarded(CloneChain::Step([this](const dst_CDrv_Result& result) { OnDone(result); })));
}

// The items answered before a failure are real readings and stay; the others show dashes.
void StatusReadChain::OnDone(const dst_CDrv_Result& result)
{
    // A shorter answer list leaves every later slot nullopt, so cut-off items show no value.
    for (size_t item = 0; item < values_.size(); ++item)
        values_[item] = StatusValue(result.answers, item);
    if (result.error != CDERR_Ok)
        ShowCloneError(result);
    if (context_.settings.AdWindowActive)
        context_.bus.Send(EV_RefreshAdjustWindow);
    context_.bus.Send(EV_RefreshAllCells);
}

std::optional<uint16_t> StatusReadChain::Value(int item) const
{
    // Items outside 0 to 16 give nullopt.
    return item >= 0 && item < kItems ? values_[static_cast<size_t>(item)] : std::nullopt;
}
