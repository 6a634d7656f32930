#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class cmcCellCapsule;
enum class CellAnswer : int;

// The editors of numbers: hexadecimal, integer and fixed-point. They follow the editor
// call of CellEditor.h, right-align their cells, and take a typed text with edit mode 1.
// A range whose min exceeds its max, or a step or scale below 1, is a fault in the
// program's configuration and fatal.

// `value` as at least `digits` upper-case hexadecimal digits, as the editor below shows it.
std::string HexDigitsText(int32_t value, int digits);

// A value shown as at least `digits` upper-case hexadecimal digits. A typed text (trimmed,
// cut to digits + 1 characters) of hexadecimal digits only is taken, clamped into
// [min, max]; an empty one keeps the value; any other is dropped. The hexadecimal digit
// keys open the in-place editor.
bool EditCellHexNumber(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, int digits,
                      CellAnswer& editorRequest);

// An integer shown as value + offset, or as `fixedText` when that is not empty.
// - A typed text with a digit or '.' is rounded to an integer, less the offset, rounded to
//   the nearest multiple of `step` (halves away from zero) and clamped into [min, max].
// - With `clamp`, an event (a key or an edit) brings a value outside [min, max] inside,
//   which counts as a change; showing leaves it as it is.
// - Space adds a step, Backspace takes one off; past an end the value wraps to the other
//   end, or stays at the end with `stopAtEnds` (still a change).
// - A digit key, '-' when min is negative, and Enter open the in-place editor.
bool EditCellNumberEx(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, int32_t offset,
                     int32_t step, std::string_view fixedText, bool clamp, bool stopAtEnds, CellAnswer& editorRequest);
// Steps of 1, wrapping at the ends.
bool EditCellNumber(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, CellAnswer& editorRequest);
// Steps of 1, stopping at the ends.
bool EditCellNumberStop(cmcCellCapsule& capsule, int32_t& value, int32_t min, int32_t max, CellAnswer& editorRequest);

// The word a fixed-point value may show instead of its number: variant 0 ("off") or 1
// ("auto") of "GI_AppInd_TimerOff".
enum DecimalWord : int {
    kDecimalNoWord = 0,
    kDecimalWordOff = 1,
    kDecimalWordAuto = 2,
};

// A fixed-point value: value / scale with three decimals, up to `zerosToTrim` trailing
// zeros (and then the point) removed; with kDecimalWordAuto a whole number. The value
// `wordValue` shows the word when no key is pressed.
// - A typed number (its digits and '.' kept, 9 characters) is scaled, rounded at the
//   third decimal and clamped into [min, max]; the typed word ("off" or "auto", in any
//   case) gives `wordValue`.
// - Space and Backspace step by 1 and wrap at the ends.
// - Digit keys, '.' (not with the auto word), 'o' with the off word and 'a' with the auto
//   word open the in-place editor.
bool EditCellDecimal(cmcCellCapsule& capsule, int32_t& value, int32_t scale, int32_t min, int32_t max,
                    DecimalWord wordMode, int32_t wordValue, int zerosToTrim, CellAnswer& editorRequest);
