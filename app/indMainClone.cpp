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
