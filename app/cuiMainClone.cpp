// The controller's clone commands: each is a chain of clone-manager requests joined by
// their completion callbacks. The manager releases the window's lock before each callback
// and shows no box of its own, so every step here shows the error box of a failed request
// and ends the chain. Nothing in a chain waits on a person: questions asked inside one go
// through the prompter's Async calls and the chain goes on from their answers.
#include "app/cuiMain.h"

#include "app/CloneErrorBox.h"
#include "app/ConfirmBoxes.h"
#include "foundation/EventIds.h"
#include "foundation/Fatal.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// The read takes the whole memory; the write leaves the radio's own area below 0x700 alone.
constexpr int kReadRangesMode = 1;
constexpr int kWriteRangesMode = 0;
constexpr int kMakerWriteRangesMode = 1;
// What the write's copy of the document is prepared as: the radio's whole memory.
constexpr int kPrepareForRadio = 1;

} // namespace

// ---- the chain ----

std::optional<radio_info::Fields> cuiMain::RadioFields() const { return radio_info::Decode(radioInformation_); }

// ---- the checks the manager runs ----

bool cuiMain::IsMapRevSupported(int mapRevision) { return mapRevision == kMapRevision; }

int cuiMain::IsInfoAcceptable(std::span<const uint8_t>) const { return 0; }

void cuiMain::KeepRadioReply(const dst_CDrv_Result& result)
{
    replyModel_ = static_cast<uint16_t>(result.model);
    replySubCode_ = static_cast<uint16_t>(result.subCode);
    const int length = std::min<int>(result.data.Length(), radio_info::kSize);
    radioInformation_.fill(0);
    std::copy_n(result.data.Data(), length, radioInformation_.begin());
}

// The base model: the radio's variant must be the document's, and the block must say its
// own length.
int cuiMain::CheckIdentifyReply(const dst_CDrv_Result& result)
{
    if (result.model != static_cast<int>(modelIdA_) || result.subCode != static_cast<int>(modelIdB_) ||
        result.data.Length() < 1 || result.data.At(0) != result.data.Length())
        return CDERR_Identify;
    KeepRadioReply(result);
    if (!IsMapRevSupported(result.data.Length() > radio_info::kMapRevisionOffset
                               ? result.data.At(radio_info::kMapRevisionOffset)
                               : -1))
        return CDERR_InfoBlock;
    return IsInfoAcceptable({result.data.Data(), static_cast<size_t>(result.data.Length())}) ? CDERR_Identify
                                                                                               : CDERR_Ok;
}

int cuiMain::CheckSearchReply(const dst_CDrv_Result& result)
{
    return result.model == static_cast<int>(modelIdA_) ? CDERR_Ok : CDERR_Identify;
}

// The received image must be one of this model before it may become the document. The
// maker text is not asked for: the write's preparation copies it from the template anyway.
int cuiMain::CheckImageReply(const dst_CDrv_Result& result) const
{
    if (CheckImageModel(result.image, false))
        return CDERR_ImageCheck;
    return IsImageNewer(result.image) ? 16 : CDERR_Ok;
}

// ---- read ----

void cuiMain::CloneRead()
{
    if (CloneCommandsBlocked())
        return;
    if (QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return;
    StartCloneChain(AdjustState::None, [this](const dst_CDrv_Result& result) { OnReadPortOpen(result); });
}

void cuiMain::OnReadPortOpen(const dst_CDrv_Result& result)
{
    if (!StopOnFailure(result))
        StartReadTransfer();
}

void cuiMain::StartReadTransfer()
{
    const std::vector<CloneRange> ranges = MakeCloneRanges(kReadRangesMode);
    // The driver refuses ranges past its image, and the manager takes that for a fault of
    // the program: the size must be the document's before every read.
    cloneMan_.SetImageSize(CurrentImage().Size());
    if (!cloneMan_.StartRead(RequestSettings(), ranges,
                             Guarded([this](const dst_CDrv_Result& result) { OnReadDone(result); })))
        EndCloneChain();
}

// The document changes only here, after the read completed and passed every check.
void cuiMain::OnReadDone(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result))
        return;
    const bool serviceRead = chain_.Adjust() == AdjustState::Stage1;
    CurrentImage().Assign(result.image);
    AfterLoad(CurrentImage());
    SecondImage().Assign(CurrentImage());
    MarkModified();
    SetFileName("");
    // After the load: a model change inside it forgets the flag. The tree is built with
    // it, so a service read shows the adjustment nodes.
    SetAdjustDataFlag(serviceRead);
    RememberSheetPosition();
    BuildTree();
    if (serviceRead)
        ContinueAdjustRead();
    else
        EndCloneChain();
}

// ---- write ----

void cuiMain::CloneWrite()
{
    view_->CommitEditor();
    StartCloneChain(AdjustState::None, [this](const dst_CDrv_Result& result) { OnWritePortOpen(result); });
}

void cuiMain::OnWritePortOpen(const dst_CDrv_Result& result)
{
    if (!StopOnFailure(result))
        StartWriteTransfer();
}

// The radio gets a prepared copy; the document stays as the person edited it.
void cuiMain::StartWriteTransfer()
{
    cmcEeprom copy;
    copy.Assign(CurrentImage());
    PrepareSettings(copy, kPrepareForRadio);
    const std::vector<CloneRange> ranges = MakeCloneRanges(makerMode_ ? kMakerWriteRangesMode : kWriteRangesMode);
    cloneMan_.SetImageSize(copy.Size());
    if (!cloneMan_.StartWrite(RequestSettings(), copy, ranges,
                              Guarded([this](const dst_CDrv_Result& result) { OnWriteDone(result); })))
        EndCloneChain();
}

// Success is said only here, on the write request's own code 0: the radio confirmed the
// end of the write.
void cuiMain::OnWriteDone(const dst_CDrv_Result& result)
{
    if (StopOnFailure(result))
        return;
    EndCloneChain();
    RememberSheetPosition();
    prompter_.MessageBox(context_.texts.GetLine("GI_Sys_AppTitle", 0),
                         GetGtexMessage(context_.texts, "GI_Mess_CloneWrite_Succeeded"),
                         platform::Prompter::Icon::Information, platform::Prompter::Buttons::Ok);
}

// ---- the service read ----

// Replaces the document and restarts the radio: unsaved edits are offered a save first, and
// nothing goes to the radio before the access code and the warning were answered.
void cuiMain::AdjustRead()
{
    if (CloneCommandsBlocked())
        return;
    if (QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return;
    if (!AdjustReadPasswordDialog() || ConfirmAdjustRead() != platform::Prompter::Answer::Ok)
        return;
    // The questions may have taken a while: the start looks again.
    StartCloneChain(AdjustState::Stage1, [this](const dst_CDrv_Result& result) { OnReadPortOpen(result); });
}

int cuiMain::RebootWaitSeconds() const
{
    const std::string text = context_.texts.GetLine("GI_Mess_AdjRead_RebootWait_Time", 0);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size())
        Fatal("GI_Mess_AdjRead_RebootWait_Time is not a whole number: '" + text + "'.");
    return seconds;
}

// Over TCP the radio's network side restarts after the first stage: the second waits.
void cuiMain::ContinueAdjustRead()
{
    constexpr uint8_t kEndOfServiceCode = 0x02;
    constexpr uint8_t kEndOfServiceValue = 0x01;
    const int seconds = RebootWaitSeconds();
    auto stage2 = [this] { ReadRangeRequest(kEndOfServiceCode, kEndOfServiceValue); };
    if (!context_.settings.UseNetwork || seconds <= 0) {
        stage2();
        return;
    }
    cmcGTex& texts = context_.texts;
    MainView::RebootWait wait;
    wait.title = texts.GetLine("GI_Mess_AdjRead_RebootWait_Title", 0);
    wait.messageFormat = texts.GetLine("GI_Mess_AdjRead_RebootWait_Message", 0);
    wait.button = texts.GetLine("GI_Mess_AdjRead_RebootWait_Button", 0);
    wait.seconds = seconds;
    view_->ShowRebootWait(wait, Guarded(std::function<void()>(stage2)));
}

// A model without the adjustment driver has no second stage.
void cuiMain::ReadRangeRequest(uint8_t, uint8_t) { EndCloneChain(); }

std::optional<uint16_t> cuiMain::AdValue(int) { return std::nullopt; }
