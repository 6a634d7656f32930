// The controller's side of the clone commands: the checks the clone manager runs on the
// radio's answers, and what a chain does to the document. The chains themselves are
// objects (CloneCommandChains.h).
#include "app/cuiMain.h"

#include "foundation/cmcGTex.h"
#include "image/ModelIdentity.h"

#include <algorithm>

namespace {

// What the write's copy of the document is prepared as: the radio's whole memory.
constexpr int kPrepareForRadio = 1;

} // namespace

std::optional<radio_info::Fields> cuiMain::RadioFields() const { return radio_info::Decode(radioInformation_); }

// ---- the checks the manager runs ----

bool cuiMain::IsMapRevSupported(int mapRevision) { return IsSupportedMapRev(mapRevision); }

bool cuiMain::IsInfoAcceptable(std::span<const uint8_t>) const { return true; }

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
    return IsInfoAcceptable({result.data.Data(), static_cast<size_t>(result.data.Length())}) ? CDERR_Ok
                                                                                               : CDERR_Identify;
}

int cuiMain::CheckSearchReply(const dst_CDrv_Result& result)
{
    return result.model == static_cast<int>(modelIdA_) ? CDERR_Ok : CDERR_Identify;
}

// The received image must be one of this model before it may become the document. The
// maker text is not asked for: the write's preparation copies it from the template anyway.
int cuiMain::CheckImageReply(const dst_CDrv_Result& result) const
{
    if (CheckImageModel(result.image, false) == ImageCheck::Failed)
        return CDERR_ImageCheck;
    return IsImageNewer(result.image) ? CDERR_ImageNewer : CDERR_Ok;
}

// ---- what the chains do to the document ----

// The document changes only here, after the read completed and passed every check.
void cuiMain::TakeReadImage(const cmcEeprom& image, bool serviceRead)
{
    CurrentImage().Assign(image);
    AfterLoad(CurrentImage());
    document_.Second().Assign(CurrentImage());
    document_.MarkModified();
    document_.SetFileName("");
    // Only New, a file and a model change forget adjustment values once read; a plain
    // read keeps them. Set after the load (a model change inside it forgets the flag) and
    // before the tree is built, so a service read shows the adjustment nodes.
    if (serviceRead)
        document_.SetAdjustDataFlag(true);
    ShowReplacedDocument();
}

// The radio gets a prepared copy; the document stays as the person edited it.
void cuiMain::PrepareForRadio(cmcEeprom& copy)
{
    copy.Assign(CurrentImage());
    PrepareSettings(copy, kPrepareForRadio);
}

void cuiMain::TellWriteSucceeded()
{
    RememberAndCloseSheet();
    prompter_.MessageBox(context_.texts.GetLine("GI_Sys_AppTitle", 0),
                         GetGtexMessage(context_.texts, "GI_Mess_CloneWrite_Succeeded"),
                         platform::Prompter::Icon::Information, platform::Prompter::Buttons::Ok);
}

std::optional<uint16_t> cuiMain::AdValue(int) { return std::nullopt; }
