/*
 * Runs three clone commands over the shared CloneChain. Information and initialise each start a
 * chain that identifies the radio and stop with the error box when that fails. Information ends
 * the chain before showing its dialog. Initialise asks first and ends the chain once the send is
 * refused, declined or answered. The status read does not start a chain: it only checks Blocked,
 * then sends one adjust batch whose answers become the readings that Value returns.
 */
#include "app/CloneChains.h"

#include "app/CloneErrorBox.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/indEnviron.h"

#include <vector>

// ---- information ----

void InfoChain::Start()
{
    context_.chain.Start(AdjustState::None, [this](const dst_CDrv_Result& result) { OnIdentified(result); });
}

void InfoChain::OnIdentified(const dst_CDrv_Result& result)
{
    if (context_.chain.StopOnFailure(result))
        return;
    // When the model stops at this radio, the chain still ends but no dialog is shown.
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
    // The answer to the question and the send's callback are both guarded, so each runs only while
    // the chain object lives. Declining, or a refused send, ends the chain here; otherwise the
    // send's callback ends it, after the error box on failure.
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
    // The first byte is the high one: bytes 0x01 and 0x2C give 0x012C, that is 300.
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

} // namespace

StatusReadChain::StatusReadChain(Context context) : context_(context)
{
    // Each request's value is its own index, so the batch asks for readings 0 through 16 in order.
    for (size_t item = 0; item < requests_.size(); ++item)
        requests_[item] = static_cast<uint8_t>(item);
}

void StatusReadChain::Start()
{
    CloneChain& chain = context_.chain;
    // Refused silently when blocked. Unlike Start, this neither marks the chain running nor
    // identifies the radio first.
    if (chain.Blocked())
        return;
    std::vector<AdjustItem> items;
    for (const uint8_t request : requests_)
        items.push_back({.code = kStatusItemCode, .value = request, .wantAnswer = true});
    // The batch holds 17 status items that want answers, followed by one end-of-items marker that
    // wants none.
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
    // Every slot is rewritten on each read: an item past the answers, without an answer, or not
    // exactly two bytes long becomes nullopt.
    for (size_t item = 0; item < values_.size(); ++item)
        values_[item] = StatusValue(result.answers, item);
    if (result.error != CDERR_Ok)
        ShowCloneError(result);
    // The A/D window is refreshed only while it is active; all cells are refreshed every time.
    if (context_.settings.AdWindowActive)
        context_.bus.Send(EV_RefreshAdjustWindow);
    context_.bus.Send(EV_RefreshAllCells);
}

std::optional<uint16_t> StatusReadChain::Value(int item) const
{
    // A negative item, or one from 17 up, gives nullopt instead of indexing past the array.
    return item >= 0 && item < kItems ? values_[static_cast<size_t>(item)] : std::nullopt;
}
