#pragma once
#include "image/cmcEeprom.h"

namespace testing_support {

// A document as a fresh template holds it, from the program's own memory map
// (image/ModelIdentity.h, image/ListLayout.h): the model code, the model type in the low
// nibble of its byte, map revision 2, the maker text, both save marks 0xFF; every list
// blank (texts and identifiers 0xFF, references 0xFF / 0xFFFF, numbers, modes and member
// bits 0), every used-bitmap bit set (no entry in use); option and row-flag bytes 0
// (nothing hidden or locked). Every other byte is 0.
cmcEeprom MakeBlankImage(int modelType);

} // namespace testing_support
