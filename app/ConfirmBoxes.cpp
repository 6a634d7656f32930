/*
 * Shows the model's warning boxes, each from a text key's message with an exclamation icon and the
 * program's title. Confirm waits for the answer and returns it. ConfirmAsync hands `done` to the
 * prompter, which runs it with the answer later. Each named function just picks its key, and every
 * box uses Ok with Cancel as the default button. The stun notice is the one exception: it has Ok
 * alone.
 */
#include "app/ConfirmBoxes.h"

#include "foundation/cmcGTex.h"

#include <utility>

namespace {

using platform::Prompter;

// Every question here is OK to a loss (the radio's settings, a list, the open document),
// so Enter answers Cancel.
constexpr Prompter::Buttons kLossQuestion = Prompter::Buttons::OkCancelDefaultCancel;

Prompter::Answer Confirm(const char* key, Prompter::Buttons buttons = kLossQuestion)
{
    cmcGTex& texts = GTexService::Current();
    return platform::PrompterService::Current().MessageBox(texts.GetText("GI_Sys_AppTitle"),
                                                           GetGtexMessage(texts, key), Prompter::Icon::Exclamation,
                                                           buttons);
}

// Unlike Confirm, this takes no button choice, so every asynchronous question uses the
// Cancel-default pair.
void ConfirmAsync(const char* key, ConfirmDone done)
{
    cmcGTex& texts = GTexService::Current();
    platform::PrompterService::Current().MessageBoxAsync(texts.GetText("GI_Sys_AppTitle"), GetGtexMessage(texts, key),
                                                         Prompter::Icon::Exclamation, kLossQuestion, std::move(done));
}

} // namespace

Prompter::Answer ConfirmCloneWrite() { return Confirm("GI_Mess_Confirm_CloneWrite"); }
Prompter::Answer ConfirmCloneWriteClonePass() { return Confirm("GI_Mess_Confirm_CloneWriteClonePass"); }
Prompter::Answer ConfirmImportFile() { return Confirm("GI_Mess_Confirm_ImportFile"); }
Prompter::Answer ConfirmInit() { return Confirm("GI_Mess_Confirm_Init"); }
// A notice, not a question: with a single button, its answer decides nothing.
Prompter::Answer ConfirmStun() { return Confirm("GI_Mess_Confirm_Stun", Prompter::Buttons::Ok); }
Prompter::Answer MakerCaution() { return Confirm("GI_Mess_Maker_Caution"); }
Prompter::Answer ConfirmAdjustRead() { return Confirm("GI_Mess_Adjust_Caution"); }

void ConfirmCloneWriteAsync(ConfirmDone done) { ConfirmAsync("GI_Mess_Confirm_CloneWrite", std::move(done)); }
void ConfirmCloneWriteClonePassAsync(ConfirmDone done)
{
    ConfirmAsync("GI_Mess_Confirm_CloneWriteClonePass", std::move(done));
}
void ConfirmInitAsync(ConfirmDone done) { ConfirmAsync("GI_Mess_Confirm_Init", std::move(done)); }
void MakerCautionAsync(ConfirmDone done) { ConfirmAsync("GI_Mess_Maker_Caution", std::move(done)); }
