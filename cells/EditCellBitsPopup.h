#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

class cmcCellCapsule;
enum class CellAnswer : int;

// A bit set of the numbers first..last (at most 25 numbers) as the flag-bit window edits
// it: left-aligned, the number `first` at bit 25 and first + p at bit 25 - p. A set of
// at most 8 numbers is a byte read from its most significant bit down (`first` is bit 7
// of the value); a larger one has `first` at bit count - 1 and `last` at bit 0.
uint32_t BitsToPattern(uint32_t value, int first, int last);
// The value back from a pattern; bits outside the number range come back 0.
uint32_t PatternToBits(uint32_t pattern, int first, int last);

// A bit set stays within its field: 1 to 25 numbers and no more than the field's
// `fieldBits`. Anything else is a fault in the program's configuration and fatal.
void CheckBitCount(int first, int last, int fieldBits);

// The flag-bit window's answer (the pattern in decimal); false when it is no number.
bool ReadPatternAnswer(const std::string& text, uint32_t& pattern);

// Opens the flag-bit window beside the cell on `pattern`, its column headings named by
// `mode`, with the window's sheet from `titleKey` ("" for the generated one) and, with
// `modelRules`, the model's rule that some bits lock others; editor request Popup.
void OpenFlagBitsWindow(cmcCellCapsule& capsule, uint32_t pattern, int first, int last, int mode,
                        const std::string& titleKey, bool modelRules, CellAnswer& editorRequest);

// Edits a bit set in the flag-bit window only (with the model's locking rules), for
// cells whose bits have no key of their own. Enter, Space and Backspace open the window
// on the capsule (editor request Popup); when the window answers (edit mode 2, the pattern
// in decimal as the typed text) the value takes the answer, the key is cleared and the
// answer is 1 (changed). Writes no display text. `mode` names the window's headings.
bool EditCellBitsPopup(cmcCellCapsule& capsule, uint32_t& value, int first, int last, int mode,
                      const std::string& titleKey, CellAnswer& editorRequest);

// The same on a field narrower than 32 bits, which must hold every number.
template <std::unsigned_integral Field>
    requires(sizeof(Field) < sizeof(uint32_t))
bool EditCellBitsPopup(cmcCellCapsule& capsule, Field& field, int first, int last, int mode,
                      const std::string& titleKey, CellAnswer& editorRequest)
{
    CheckBitCount(first, last, std::numeric_limits<Field>::digits);
    uint32_t value = field;
    const bool changed = EditCellBitsPopup(capsule, value, first, last, mode, titleKey, editorRequest);
    if (changed)
        field = static_cast<Field>(value);
    return changed;
}
