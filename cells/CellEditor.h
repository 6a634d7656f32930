#pragma once
#include "cells/cmcCellCapsule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cmcCellCapsule;
class indActiveCell;

// The value editors turn one value or field of the image into the text of its cell and
// take a key, a typed text or a pop-up's answer back into it. Every editor has one shape:
//
//     bool EditCellX(cmcCellCapsule& capsule, <value or field>, <field parameters>,
//                   CellAnswer& editorRequest);
//
// - `capsule` is the cell event. Its Command is the key (13 Enter, 32 Space, 8 Backspace,
//   1..127 a typed character; 0 none); EditMode Typed carries the in-place editor's committed
//   TypedText, EditMode Answer a pop-up's answer: a chooser's through OwnerCapsule (see
//   ChooserAnswer), the flag-bit window's as TypedText. An editor writes the DisplayText
//   and the selection (SelStart, SelLength) unless it says otherwise, and may rewrite the
//   Command.
// - The value is a copy of an image value that the caller writes back only when the
//   editor answers true. A text field is a span over the image (or a record) that the editor
//   changes in place, and only when it takes an edit.
// - `editorRequest` is set to CellAnswer::Popup when the editor opened a window, to
//   CellAnswer::InPlace when the sheet is to open the in-place editor over the display text
//   and selection just set, and is left alone otherwise; label cases pass the call's
//   Result, so a lock check's answer survives the editor that follows it.
// - The answer is true when the value or field changed.
//
// Showing a cell (Command 0, EditMode None) never changes the value, the field or anything
// else: the display paths are pure.

// Horizontal placement of a cell's text (the low bits of its first flag byte).
enum CellAlignment : int {
    kAlignLeft = 0,
    kAlignCentre = 1,
    kAlignRight = 2,
};

// Vertical placement of a cell's text (bits 2-3 of its first flag byte), as the markup's
// '~', '-' and '_' set it.
enum CellVerticalPlacement : int {
    kVertTop = 0,
    kVertMiddle = 1,
    kVertBottom = 2,
};

// The font colour of a cell that may not be edited: olive.
inline constexpr uint32_t kLockedCellColor = 0x008080;
// Bit of the rights byte that locks a cell.
inline constexpr uint8_t kRightsLocked = 0x08;

// Which character keys an editor takes as the first character of the in-place editor.
using CellKeyFilter = bool (*)(int32_t key);
bool IsTextKey(int32_t key);  // 32..126
bool IsNameKey(int32_t key);  // a text key, or a character outside ASCII (kCommandWideChar)
bool IsDigitKey(int32_t key); // '0'..'9'
bool IsHexKey(int32_t key);   // '0'..'9', 'A'..'F', 'a'..'f'

// The cell's horizontal placement; the editors of numbers, tones and frequencies
// right-align their cells.
void SetCellAlignment(cmcCellCapsule& capsule, CellAlignment alignment);
// The cell's vertical placement; the cells of fields that do not apply centre their
// stand-by text in both directions.
void SetCellVerticalPlacement(cmcCellCapsule& capsule, CellVerticalPlacement placement);

// The display text, all of it selected.
void ShowText(cmcCellCapsule& capsule, std::string text);
// Asks for the in-place editor over the display text, all of it selected.
void OpenInPlaceEditor(cmcCellCapsule& capsule, CellAnswer& editorRequest);
// Asks for the in-place editor holding only the key's character, the caret after it: so
// typing into a cell opens the editor with the first character already in it.
void OpenInPlaceEditorWithKey(cmcCellCapsule& capsule, CellAnswer& editorRequest);

// The common key tail, after an editor has used the key for its own purpose: Space and
// Backspace become Enter; Enter opens the in-place editor over the display text; a
// character key that `accepts` opens it with that character; any other key does nothing.
void CommonKeyTail(cmcCellCapsule& capsule, CellKeyFilter accepts, CellAnswer& editorRequest);

// The value a chooser of list `listId` answered: with edit mode Answer, the index of the owner
// capsule's cell when that cell's label is the list id; nullopt for anything else.
std::optional<int32_t> ChooserAnswer(const cmcCellCapsule& capsule, int32_t listId);
// Opens the chooser of the selection list (listKey, listId) beside the cell with
// `current` selected; editor request Popup.
void OpenListChooser(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t current,
                     CellAnswer& editorRequest);
// Opens the chooser of the entries of an image list (`kind` picks the sheet, `param` goes
// to it) with `current` selected; editor request Popup.
void OpenReferenceChooser(cmcCellCapsule& capsule, std::string_view listKey, int32_t kind, int32_t current,
                          std::string_view param, CellAnswer& editorRequest);

// The lock check that each value case runs before its editor. When the cell is not
// `editable`: while painting, its text turns olive; a key 1..126 is cleared and a typed or
// chosen value (edit mode Typed or Answer) dropped, so no route changes a locked value; then
// `refused` is raised (the frame reports it in the status line) and the editor request
// set to Popup. The editor that follows still shows the value.
void EditCellLocked(cmcCellCapsule& capsule, bool editable, bool& refused, CellAnswer& editorRequest);

// The rights byte of the call's cell: the table flag of its category, the row flag of the
// category at its index and the table flag of the field its parameter names, or-ed.
uint8_t CellRights(indActiveCell& call);
// The lock check on the cell's own rights, with the call's refused flag and result;
// answers whether the cell is editable.
bool CheckCellLock(indActiveCell& call);
