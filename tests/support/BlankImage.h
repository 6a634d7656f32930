#pragma once
#include "image/cmcEeprom.h"

namespace testing_support {

// A document as a fresh template holds it, written from the documented memory map:
// "QM4410" at 0x643, the model type in the low nibble of 0x680, map revision 2 at 0x700,
// "QARN Inc" at 0xD38D, 0xFF at 0xCA3B/0xCA3C; every list blank (texts and identifiers
// 0xFF, references 0xFF / 0xFFFF, numbers, modes and member bits 0), every used-bitmap
// bit set (no entry in use); option and row-flag bytes 0 (nothing hidden or locked).
// Every other byte is 0.
cmcEeprom MakeBlankImage(int modelType);

} // namespace testing_support
