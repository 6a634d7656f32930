// This model's side of the clone commands: the radio's identity, the stun state, the clone
// password, the write's confirmations and variant check, the clock, the initialise
// command, the service read's second stage and the A/D status read.
#include "app/indMain.h"

#include "app/CloneErrorBox.h"
#include "app/ConfirmBoxes.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelCapabilities.h"
#include "image/ModelIdentity.h"

#include <utility>
#include <vector>

namespace {

using Answer = platform::Prompter::Answer;

// Where the document keeps its administrator password; 0xFF bytes mean none is set.
constexpr int kAdminPasswordAddress = 0x0762;

bool IsKnownSubCode(int subCode) { return subCode == 1 || subCode == 2 || subCode == 4; }

// A status answer counts only whole: half a reading shown as a value would mislead.
std::optional<uint16_t> StatusValue(const std::vector<std::optional<AdjustAnswer>>& answers, size_t item)
{
    if (item >= answers.size() || !answers[item] || answers[item]->length != 2)
        return std::nullopt;
    const auto& bytes = answers[item]->bytes;
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

} // namespace

// ---- the checks the manager runs ----

int indMain::CheckReplyIdentity(const dst_CDrv_Result& result) const
{
    const bool wellFormed = result.data.Length() == radio_info::kSize && result.data.At(0) == radio_info::kSize;
    return result.model == static_cast<int>(ModelIdA()) && IsKnownSubCode(result.subCode) && wellFormed
               ? CDERR_Ok
               : CDERR_Identify;
}

int indMain::CheckIdentifyReply(const dst_CDrv_Result& result)
{
    if (const int code = CheckReplyIdentity(result))
        return code;
    KeepRadioReply(result);
    if (!IsMapRevSupported(result.data.At(radio_info::kMapRevisionOffset)))
        return CDERR_InfoBlock;
    return IsInfoAcceptable({result.data.Data(), static_cast<size_t>(result.data.Length())}) ? CDERR_Identify
                                                                                               : CDERR_Ok;
}

// The search keeps nothing: it only asks whether this port has our radio.
int indMain::CheckSearchReply(const dst_CDrv_Result& result) { return CheckReplyIdentity(result); }

// ---- steps shared by the chains ----

bool indMain::StopWhenStunned()
{
    const std::optional<radio_info::Fields> fields = RadioFields();
    if (!fields || !fields->isStunned)
        return false;
    ConfirmStun();
    EndCloneChain();
    return true;
}

void indMain::UnlockThen(const dst_CDrv_Result& result, CloneStep next)
{
    const std::optional<radio_info::Fields> fields = RadioFields();
    if (!fields || !fields->isProtected)
        next(result);
    else if (Ctx().settings.ClonePassword.empty())
        AskPasswordThen(std::move(next));
    else
        SendPasswordThen(std::move(next));
}

void indMain::AskPasswordThen(CloneStep next)
{
    ClonePasswordDialog(Guarded(std::function<void(bool)>([this, next = std::move(next)](bool accepted) {
        if (accepted)
            SendPasswordThen(next);
        else
            EndCloneChain();
    })));
}

// A refused password asks again; the person ends the loop with Cancel.
void indMain::SendPasswordThen(CloneStep next)
{
    const bool started = CloneMan().SendClonePassword(
        RequestSettings(), Guarded(CloneStep([this, next](const dst_CDrv_Result& result) {
            if (result.error == CDERR_Password)
                AskPasswordThen(next);
            else if (!StopOnFailure(result))
                next(result);
        })));
    if (!started)
        EndCloneChain();
}

// ---- read ----

void indMain::CloneRead() { cuiMain::CloneRead(); }

void indMain::OnReadPortOpen(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result) || StopWhenStunned())
        return;
    UnlockThen(result, [this](const dst_CDrv_Result& unlocked) { cuiMain::OnReadPortOpen(unlocked); });
}

// ---- write ----

// What is checked is what is written: the editor's text goes into the image first.
void indMain::CloneWrite()
{
    View().CommitEditor();
    if (CloneCommandsBlocked())
        return;
    int errors = 0;
    int warnings = 0;
    RunWarningCheckList(&errors, &warnings);
    if (errors || warnings) {
        cmcGTex& texts = Ctx().texts;
        platform::PrompterService::Current().MessageBox(texts.GetLine("GI_Sys_AppTitle", 0),
                                                        GetGtexMessage(texts, "GI_Mess_DataError"),
                                                        platform::Prompter::Icon::Stop,
                                                        platform::Prompter::Buttons::Ok);
        return;
    }
    cuiMain::CloneWrite();
}

// Two passes: the first asks the questions, the second (after identifying the radio again,
// as the questions may have taken a while) unlocks and writes.
void indMain::OnWritePortOpen(const dst_CDrv_Result& result)
{
    if (Chain().TakeWriteConfirmed()) {
        if (StopOnFailure(result) || StopWhenStunned())
            return;
        UnlockThen(result, [this](const dst_CDrv_Result& unlocked) { CloneWriteStart(unlocked); });
        return;
    }
    if (StopOnFailure(result) || StopWhenStunned())
        return;
    if (!ExpertMode() && SubCodeToModelVariant(result.subCode) != Ctx().settings.ModelType) {
        dst_CDrv_Result variant = result;
        variant.error = CDERR_Variant;
        StopOnFailure(variant);
        return;
    }
    AskWriteConfirmations(0);
}

void indMain::AskWriteConfirmations(int step)
{
    const auto then = [this](int following) {
        return Guarded(std::function<void(Answer)>([this, following](Answer answer) {
            if (answer == Answer::Ok)
                AskWriteConfirmations(following);
            else
                EndCloneChain();
        }));
    };
    switch (step) {
    case 0:
        if (MakerMode()) {
            MakerCautionAsync(then(1));
            return;
        }
        [[fallthrough]];
    case 1:
        if (CurrentImage().GetByte(kAdminPasswordAddress) < 0xFF) {
            ConfirmCloneWriteClonePassAsync(then(2));
            return;
        }
        [[fallthrough]];
    case 2: ConfirmCloneWriteAsync(then(3)); return;
    default:
        Chain().SetWriteConfirmed();
        IdentifyRadio([this](const dst_CDrv_Result& result) { OnWritePortOpen(result); });
        return;
    }
}

void indMain::CloneWriteStart(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result))
        return;
    if (Ctx().settings.SynchTime && !Chain().ClockSet()) {
        if (!CloneMan().SetRadioClock(RequestSettings(), Guarded(CloneStep([this](const dst_CDrv_Result& clock) {
                                          OnClockSet(clock);
                                      }))))
            EndCloneChain();
        return;
    }
    StartWriteTransfer();
}

// A clock the radio took goes straight on to the write: asking the flag again could ask
// for the clock for ever.
void indMain::OnClockSet(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result))
        return;
    Chain().SetClockSet(result.clockSet);
    StartWriteTransfer();
}

// ---- information and initialise ----

void indMain::OnCloneInfo(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result) || StopWhenStunned())
        return;
    cuiMain::OnCloneInfo(result);
}

// Nothing confirms the initialise command (the radio does not answer it), so no success
// box follows it.
void indMain::InitRadio()
{
    StartCloneChain(AdjustState::None, [this](const dst_CDrv_Result& result) { OnInitIdentified(result); });
}

void indMain::OnInitIdentified(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result))
        return;
    ConfirmInitAsync(Guarded(std::function<void(Answer)>([this](Answer answer) {
        const auto done = Guarded(CloneStep([this](const dst_CDrv_Result& sent) {
            if (!StopOnFailure(sent))
                EndCloneChain();
        }));
        if (answer != Answer::Ok || !CloneMan().SendInitRadio(RequestSettings(), done))
            EndCloneChain();
    })));
}

// ---- the service read's second stage ----

void indMain::ReadRangeRequest(uint8_t code, uint8_t value)
{
    indCloneMan& man = CloneMan();
    if (man.IsBusy()) {
        EndCloneChain();
        return;
    }
    man.SetModel(static_cast<int>(ModelIdA()), 0);
    man.SetAdjustParams(code, value, false);
    Chain().SetAdjust(AdjustState::Stage2);
    const bool started = man.StartAdjustRead(RequestSettings(), Guarded(CloneStep([this](const dst_CDrv_Result& r) {
                                                 if (!StopOnFailure(r))
                                                     EndCloneChain();
                                                 Ctx().bus.Post(EV_RefreshAllCells);
                                             })),
                                             imcCloneDrv::kSlowValueStepMs);
    if (!started)
        EndCloneChain();
}

// ---- the A/D status read ----

void indMain::StartStatusRead()
{
    if (CloneCommandsBlocked())
        return;
    std::vector<AdjustItem> items;
    for (const uint8_t request : adRequests_)
        items.push_back({.code = kStatusItemCode, .value = request, .wantAnswer = true});
    items.push_back({.code = imcCloneDrv::kEndOfItems, .value = std::nullopt, .wantAnswer = false});
    indCloneMan& man = CloneMan();
    man.SetModel(static_cast<int>(ModelIdA()), 0);
    man.SetAdjustBuffer(items);
    man.StartAdjustWrite(RequestSettings(),
                         Guarded(CloneStep([this](const dst_CDrv_Result& result) { OnStatusRead(result); })));
}

// The items answered before a failure are real readings and stay; the others show dashes.
void indMain::OnStatusRead(const dst_CDrv_Result& result)
{
    for (size_t item = 0; item < adValues_.size(); ++item)
        adValues_[item] = StatusValue(result.answers, item);
    if (result.error != CDERR_Ok)
        ShowCloneError(result);
    if (Ctx().settings.AdWindowActive)
        Ctx().bus.Send(EV_RefreshAdjustWindow);
    Ctx().bus.Send(EV_RefreshAllCells);
}

std::optional<uint16_t> indMain::AdValue(int item)
{
    return item >= 0 && item < kAdItems ? adValues_[static_cast<size_t>(item)] : std::nullopt;
}
