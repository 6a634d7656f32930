#pragma once
#include "platform/Prompter.h"

// The model's confirmation boxes: the message of a text key, titled with the program's
// title, with OK and Cancel (OK alone for the stun notice). Each answers the button.

platform::Prompter::Answer ConfirmCloneWrite();
platform::Prompter::Answer ConfirmCloneWriteClonePass();
platform::Prompter::Answer ConfirmImportFile();
platform::Prompter::Answer ConfirmInit();
platform::Prompter::Answer ConfirmStun();
platform::Prompter::Answer MakerCaution();
