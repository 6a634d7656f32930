/*
 * Holds the helpers the value editors share: key filters, text placement in a cell's first flag
 * byte, the display text and selection, the in-place editor request, choosers opened through the
 * current host's pop-ups, and the lock check. An editor shows its value and passes any key it did
 * not use to CommonKeyTail. A chooser answers later as an Answer event that ChooserAnswer reads
 * back. Label cases run CheckCellLock first, so a locked cell's key or answer is dropped before
 * the editor runs.
 */
#include "cells/CellEditor.h"

#include "cells/CellHost.h"
#include "cells/CellPopups.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "image/ModelData.h"

#include "platform/Painter.h"

#include <cctype>

namespace {

// A locked cell refuses keys from 1 up to this value, and the wide-character command; any other
// command still reaches it.
constexpr int32_t kLastRefusedKey = 126;

void OpenChooser(cmcCellCapsule& capsule, ChooserRequest request, CellAnswer& editorRequest)
{
    // The request carries the opening capsule; the editor request becomes Popup once the chooser
    // has been asked for.
    request.opener = capsule;
    CellHostService::Current().Popups().OpenChooser(request);
    editorRequest = CellAnswer::Popup;
}

} // namespace

bool IsTextKey(int32_t key) { return key >= 0x20 && key <= 0x7E; }

bool IsNameKey(int32_t key) { return IsTextKey(key) || key == kCommandWideChar; }

bool IsDigitKey(int32_t key) { return key >= '0' && key <= '9'; }

// std::isxdigit is defined only for unsigned char values and EOF, so any key outside 0..0x7F is
// rejected before the call.
bool IsHexKey(int32_t key) { return key >= 0 && key <= 0x7F && std::isxdigit(key); }

void SetCellAlignment(cmcCellCapsule& capsule, CellAlignment alignment)
{
    if (!capsule.Cell) // a converter runs the editors without a cell to lay out
        return;
    uint8_t& flags = capsule.Cell->FirstFlags;
    // Only the horizontal bits change; the vertical placement and the other flags in the byte are
    // kept.
    flags = static_cast<uint8_t>((flags & ~kCellHorzMask) | alignment);
}

void SetCellVerticalPlacement(cmcCellCapsule& capsule, CellVerticalPlacement placement)
{
    if (!capsule.Cell)
        return;
    uint8_t& flags = capsule.Cell->FirstFlags;
    // The placement is shifted into bits 2-3 before the merge, so kVertBottom (2) lands as 0x08.
    flags = static_cast<uint8_t>((flags & ~kCellVertMask) | (placement << 2));
}

void ShowText(cmcCellCapsule& capsule, std::string text)
{
    capsule.DisplayText = std::move(text);
    capsule.SelStart = 0;
    capsule.SelLength = static_cast<int32_t>(capsule.DisplayText.size());
}

void OpenInPlaceEditor(cmcCellCapsule& capsule, CellAnswer& editorRequest)
{
    capsule.SelStart = 0;
    capsule.SelLength = static_cast<int32_t>(capsule.DisplayText.size());
    editorRequest = CellAnswer::InPlace;
}

void OpenInPlaceEditorWithKey(cmcCellCapsule& capsule, CellAnswer& editorRequest)
{
    // A wide character's text comes from KeyText; any other key is one byte, the command value
    // itself.
    if (capsule.Command == kCommandWideChar)
        capsule.DisplayText = capsule.KeyText;
    else
        capsule.DisplayText.assign(1, static_cast<char>(capsule.Command));
    capsule.SelStart = 1; // after the one character
    capsule.SelLength = 0;
    editorRequest = CellAnswer::InPlace;
}

void CommonKeyTail(cmcCellCapsule& capsule, CellKeyFilter accepts, CellAnswer& editorRequest)
{
    // Space and Backspace open the editor over the whole current text, as Enter does, instead of
    // typing into it.
    if (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace)
        capsule.Command = kCommandEnter;
    if (capsule.Command == kCommandEnter)
        OpenInPlaceEditor(capsule, editorRequest);
    else if (((capsule.Command > 0 && capsule.Command <= 0x7F) || capsule.Command == kCommandWideChar) &&
             accepts(capsule.Command))
        OpenInPlaceEditorWithKey(capsule, editorRequest);
}

std::optional<int32_t> ChooserAnswer(const cmcCellCapsule& capsule, int32_t listId)
{
    const cmcCellCapsule* owner = capsule.OwnerCapsule;
    // The answer belongs to this list only when the owner capsule has a cell whose label is the
    // list id; that cell's Index is the chosen entry.
    if (capsule.EditMode != CellEditMode::Answer || !owner || !owner->Cell || owner->Cell->Label != listId)
        return std::nullopt;
    return owner->Cell->Index;
}

void OpenListChooser(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t current,
                     CellAnswer& editorRequest)
{
    ChooserRequest request;
    request.listKey = listKey;
    request.listId = listId;
    request.current = current;
    OpenChooser(capsule, std::move(request), editorRequest);
}

void OpenReferenceChooser(cmcCellCapsule& capsule, std::string_view listKey, int32_t kind, int32_t current,
                          std::string_view param, CellAnswer& editorRequest)
{
    ChooserRequest request;
    request.listKey = listKey;
    request.listId = kind;
    request.current = current;
    request.reference = true;
    request.param = param;
    OpenChooser(capsule, std::move(request), editorRequest);
}

void EditCellLocked(cmcCellCapsule& capsule, bool editable, bool& refused, CellAnswer& editorRequest)
{
    if (editable)
        return;
    if (capsule.Canvas)
        capsule.Canvas->SetFontColor(kLockedCellColor);
    const bool keyed =
        (capsule.Command >= 1 && capsule.Command <= kLastRefusedKey) || capsule.Command == kCommandWideChar;
    const bool edited = capsule.EditMode == CellEditMode::Typed || capsule.EditMode == CellEditMode::Answer;
    // Merely showing a locked cell raises no refusal and leaves the command and edit mode as they
    // are.
    if (!keyed && !edited)
        return;
    // Clearing the key and the edit mode leaves the editor that follows with nothing to do but
    // show the value.
    capsule.Command = kCommandShow;
    capsule.EditMode = CellEditMode::None;
    refused = true;
    editorRequest = CellAnswer::Popup;
}

uint8_t CellRights(indActiveCell& call)
{
    ModelData& model = call.Host().Model();
    const int32_t field = CellFieldNumber(call.Cell().Param);
    // The three bytes are or-ed, so a lock bit from any one of them locks the cell.
    return model.GetOwnTableFlag(call.Category) | model.GetOwnRowFlag(call.Category, call.Index) |
           model.GetTableFlag(call.Category, field);
}

bool CheckCellLock(indActiveCell& call)
{
    const bool editable = (CellRights(call) & kRightsLocked) == 0;
    EditCellLocked(call.Capsule(), editable, call.Refused, call.Result);
    return editable;
}
