#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

#include "cells/EditCellBitsPopup.h"

class cmcCellCapsule;
enum class CellAnswer : int;

// A bit set of the numbers first..last (first is 1; at most 25 numbers), shown as one
// character per number and toggled by keys. It follows the editor call of CellEditor.h.
// - Keys: a digit d in range toggles number d; '0' toggles 10 and 'Z' 17. With mode 3 the
//   letters stand for 10, 11, ... ('A'..'Z'), or for 10..16 ('A'..'G') with 'Z' for 17
//   when last is 17. A key outside the range toggles nothing.
// - Space sets every number when none is set and clears them all otherwise; Backspace
//   inverts them. Each toggle is a change; no editor opens.
// - Enter opens the flag-bit window (editor request Popup) whose answer (edit mode 2) becomes
//   the set.
// - The display shows '_' for a clear number and a character for a set one: its digit,
//   '0' for the tenth and 'Z' for the seventeenth; with mode 3 letters from 10 on. A line
//   break ends the text.
// Bits of the value outside the numbers come back 0.
bool EditCellBits(cmcCellCapsule& capsule, uint32_t& value, int first, int last, int mode,
                 const std::string& titleKey, CellAnswer& editorRequest);

// The same on a field narrower than 32 bits, which must hold every number.
template <std::unsigned_integral Field>
    requires(sizeof(Field) < sizeof(uint32_t))
bool EditCellBits(cmcCellCapsule& capsule, Field& field, int first, int last, int mode, const std::string& titleKey,
                 CellAnswer& editorRequest)
{
    CheckBitCount(first, last, std::numeric_limits<Field>::digits);
    uint32_t value = field;
    const bool changed = EditCellBits(capsule, value, first, last, mode, titleKey, editorRequest);
    if (changed)
        field = static_cast<Field>(value);
    return changed;
}
