// This model's side of the clone commands: the radio's identity, and its steps in the
// chains (the stun state, the clone password, the write's variant check and questions);
// the commands start their chain objects.
#include "app/indMain.h"

#include "app/CloneErrorBox.h"
#include "app/ConfirmBoxes.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelCapabilities.h"
#include "image/ModelIdentity.h"

#include <functional>
#include <utility>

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
    return IsInfoAcceptable({result.data.Data(), static_cast<size_t>(result.data.Length())}) ? CDERR_Ok
                                                                                               : CDERR_Identify;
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

void indMain::AskPasswordThen(CloneStep next, PasswordAsk ask)
{
    auto answered = Guarded(std::function<void(bool)>([this, next = std::move(next)](bool accepted) {
        if (accepted)
            SendPasswordThen(next);
        else
            EndCloneChain();
    }));
    ClonePasswordDialog(std::move(answered), ask);
}

// A refused password asks again; the person ends the loop with Cancel.
void indMain::SendPasswordThen(CloneStep next)
{
    const bool started = CloneMan().SendClonePassword(
        RequestSettings(), Guarded(CloneStep([this, next](const dst_CDrv_Result& result) {
            if (result.error == CDERR_Password)
                AskPasswordThen(next, PasswordAsk::AfterRefusal);
            else if (!StopOnFailure(result))
                next(result);
        })));
    if (!started)
        EndCloneChain();
}

// ---- the commands ----

void indMain::CloneRead()
{
    if (CloneCommandsBlocked())
        return;
    if (QuerySaveChanges() == Answer::Cancel)
        return;
    readChain_.Start(AdjustState::None);
}

// Replaces the document and restarts the radio: unsaved edits are offered a save first, and
// nothing goes to the radio before the access code and the warning were answered.
void indMain::AdjustRead()
{
    if (CloneCommandsBlocked())
        return;
    if (QuerySaveChanges() == Answer::Cancel)
        return;
    if (!AdjustReadPasswordDialog() || ConfirmAdjustRead() != Answer::Ok)
        return;
    // The questions may have taken a while: the start looks again.
    readChain_.Start(AdjustState::Stage1);
}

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
    writeChain_.Start();
}

// ---- the write's questions ----

void indMain::ConfirmWrite(const dst_CDrv_Result& identified, std::function<void(bool)> done)
{
    if (!ExpertMode() && SubCodeToModelVariant(identified.subCode) != Ctx().settings.ModelType) {
        dst_CDrv_Result variant = identified;
        variant.error = CDERR_Variant;
        ShowCloneError(variant);
        done(false);
        return;
    }
    AskWriteConfirmations(0, std::move(done));
}

void indMain::AskWriteConfirmations(int step, std::function<void(bool)> done)
{
    const auto then = [this, done](int following) {
        return Guarded(std::function<void(Answer)>([this, following, done](Answer answer) {
            if (answer == Answer::Ok)
                AskWriteConfirmations(following, done);
            else
                done(false);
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
    default: done(true); return;
    }
}
