/*
 * Keeps the editor's shown state beside the window's: Open shows it, and Dismiss or Take hide it
 * and answer only while it shows, so a second call finds nothing.
 */
#include "sheets/SheetEditor.h"

void SheetEditor::Open(SheetDisplay& display, GridCoord cell, const SheetEditorPlacement& placement)
{
    visible_ = true;
    cell_ = cell;
    text_ = placement.text;
    display.ShowEditor(placement);
}

bool SheetEditor::Dismiss(SheetDisplay& display)
{
    if (!visible_)
        return false;
    visible_ = false;
    display.HideEditor();
    return true;
}

std::optional<SheetEditor::Commit> SheetEditor::Take(SheetDisplay& display)
{
    if (!visible_)
        return std::nullopt;
    visible_ = false;
    display.HideEditor();
    return Commit{cell_, text_};
}
