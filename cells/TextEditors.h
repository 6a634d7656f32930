#pragma once
#include <cstdint>
#include <span>

class cmcCellCapsule;
enum class CellAnswer : int;

// The editors of text fields, one per encoding. They follow the editor call of
// CellEditor.h on a field of the image (or of a record), given as a span. A typed text
// (edit mode 1) or a pop-up's text (edit mode 2) is stored in the field's encoding and
// answers true; only then is the field written, and every byte of it brought into its
// encoding. Showing a field formats a cleaned copy and leaves the field as it is.
// The keys: Space, Backspace and Enter open the in-place editor over the text, a
// printable character opens it with that character.

// EditCellText, EditCellTextFF and EditCellSixBit store each typed character their
// encoding cannot hold (a UTF-8 sequence counts as one character) as one '?', and name
// the characters so replaced in the capsule's ReplacedChars; six-bit text takes a
// single byte outside its set as a blank, as said below.

// Printable ASCII padded with blanks; any other byte counts as a blank. Shows the text
// without its trailing blanks.
bool EditCellText(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

// Printable ASCII padded with 0xFF; any other byte counts as 0xFF, which ends the text.
// A typed text of blanks only empties the field (all 0xFF).
bool EditCellTextFF(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

// Decimal digits packed to the front, padded with 0xFF; the other typed characters are
// dropped.
bool EditCellDigits(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);
// The same in all but the last kPinTailBytes bytes, which an edit sets to 0xFF (the PIN
// code).
inline constexpr int kPinTailBytes = 6;
bool EditCellDigitsShort(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

// Two decimal digits a byte, high nibble first, a nibble without a digit 0xF; the typed
// digits fill the nibbles from the front. Non-digit nibbles show as blanks.
bool EditCellBcd(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);
// The same in all but the last 2 bytes, which an edit sets to 0xFF.
bool EditCellBcdShort(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

// 'A'-'Z', '0'-'9', '@' and '?' packed to the front, padded with 0xFF; typed lower-case
// letters become upper case, other characters are dropped.
bool EditCellUpperAlnum(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);

// Characters 0x20..0x5F padded with 0xFF; typed letters become upper case and other
// characters blanks. A typed text of blanks only empties the field.
bool EditCellSixBit(cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest);
