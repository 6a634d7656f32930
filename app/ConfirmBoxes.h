#pragma once
#include "platform/Prompter.h"

#include <functional>

// The model's confirmation boxes: the message of a text key, titled with the program's
// title, with OK and Cancel (OK alone for the stun notice). Each answers the button; as
// every OK here loses data in the radio or the image, Enter presses Cancel.

platform::Prompter::Answer ConfirmCloneWrite();
platform::Prompter::Answer ConfirmCloneWriteClonePass();
platform::Prompter::Answer ConfirmImportFile();
platform::Prompter::Answer ConfirmInit();
platform::Prompter::Answer ConfirmStun();
platform::Prompter::Answer MakerCaution();
// The service read's warning: it replaces the document and restarts the radio.
platform::Prompter::Answer ConfirmAdjustRead();

// The same questions asked from inside a clone request's chain, which must not wait on a
// person: `done` runs once with the answer, after the call returned.
using ConfirmDone = std::function<void(platform::Prompter::Answer)>;
void ConfirmCloneWriteAsync(ConfirmDone done);
void ConfirmCloneWriteClonePassAsync(ConfirmDone done);
void ConfirmInitAsync(ConfirmDone done);
void MakerCautionAsync(ConfirmDone done);
