// The shown sheet's in-place editor and its cell's context menu.
#include "sheets/cuiSheet.h"

#include "foundation/CellIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"

namespace {

// The main menu's item that mirrors the cell's context menu.
constexpr intptr_t kEditMenuLabel = CL_Menu_Edit_Top;

} // namespace

// ---- The in-place editor.

void cuiSheet::OpenEditor(int col, int row, const std::string& text, int selStart, int selLength, int maxLength)
{
    if (!Contains(col, row) || closing_)
        return;
    // Any marks are cleared, and the target becomes current before the editor opens over it.
    ClearMarks();
    if (Current() != GridCoord{col, row})
        SetCurrentCell(col, row);
    CellRect rect = grid_.GetCellRect(col, row);
    // The bottom edge is pulled up by one; a rect left under one unit wide or high gets no editor.
    rect.bottom -= 1;
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    const cmcCellObj& cell = slots_.At(col, row).Cell;
    // The editor takes the cell's effective font and vertical placement, along with the given
    // text, selection and length limit.
    editor_.Open(Display(), {col, row}, {rect, EffectiveFont(cell), cell.VertPlacement(), text, selStart, selLength, maxLength});
}

void cuiSheet::CloseEditor(bool commit)
{
    // Committing sends the text to the cell; otherwise it is discarded. In both cases focus
    // returns to the grid only while the sheet is not closing.
    if (commit) {
        CommitEditor();
    } else {
        editor_.Dismiss(Display());
    }
    if (!closing_ && Display().EditorHasFocus())
        Display().FocusGrid();
}

void cuiSheet::CommitEditor()
{
    if (!editor_.Visible())
        return;
    // Focus is read before the editor is taken down.
    const bool hadFocus = Display().EditorHasFocus();
    const std::optional<SheetEditor::Commit> commit = editor_.Take(Display());
    // The text goes to the editor's own cell as typed text, not to whatever cell is current now.
    SendTypedText(commit->cell.col, commit->cell.row, commit->text);
    // The cell's procedure may have retired the sheet.
    if (hadFocus && !closing_)
        Display().FocusGrid();
}

bool cuiSheet::EditorKeyDown(int virtualKey)
{
    SendStatusClear();
    switch (virtualKey) {
    // Escape discards and Return commits; Up and Down commit and then move one row; page keys
    // commit and then go to the grid's key handler. Other keys return false and stay with the
    // editor.
    case kVkEscape:
        CloseEditor(false);
        Display().FocusGrid();
        return true;
    case kVkReturn:
        CommitEditor();
        Display().FocusGrid();
        return true;
    case kVkUp:
    case kVkDown:
        CommitEditor();
        Display().FocusGrid();
        MoveCursor(0, virtualKey == kVkUp ? -1 : 1);
        return true;
    case kVkPrior:
    case kVkNext:
        CommitEditor();
        Display().FocusGrid();
        return GridKeyDown(virtualKey, false);
    default:
        return false;
    }
}

// ---- The context menu.

void cuiSheet::UpdateCellMenu(int col, int row, bool force)
{
    if (!Contains(col, row))
        return;
    // Recorded even when the menu is not rebuilt, so PopupCell acts on this cell.
    menuStateCell_ = GridCoord{col, row};
    const std::string name = slots_.At(col, row).Cell.PopupMenuName();
    // The rebuild is skipped while printing, without grid focus, or, unless forced, for the same
    // cell with the same menu name; menus are still refreshed.
    if (printing_ || !Display().GridHasFocus() ||
        (!force && menuCell_ == GridCoord{col, row} && menuName_ == name)) {
        SendToBus(EV_RefreshMenus, 0, 0);
        return;
    }
    menuCell_ = {col, row};
    menuName_ = name;
    // An empty name leaves no prepared menu, and the Edit submenu is removed without being
    // rebuilt.
    preparedMenu_ = name.empty() ? nullptr : Display().PrepareMenu(name);
    SendToBus(EV_RemoveSubmenu, 0, kEditMenuLabel);
    if (!name.empty() && bus_)
        SendRebuildSubmenu(*bus_, MenuToken(), kEditMenuLabel, name);
    SendToBus(EV_RefreshMenus, 0, 0);
}

void cuiSheet::PopupMenuAt(int x, int y)
{
    // The current cell's menu is used; an empty name shows nothing.
    const std::string name = slots_.At(grid_.Col(), grid_.Row()).Cell.PopupMenuName();
    if (!name.empty())
        Display().PopupMenu(name, x, y);
}

void cuiSheet::MenuKey()
{
    if (!built_ || closing_)
        return;
    const CellRect rect = grid_.GetCellRect(grid_.Col(), grid_.Row());
    // The keyboard menu opens at the current cell's bottom-left corner.
    PopupMenuAt(rect.left, rect.bottom);
}

void cuiSheet::MenuItemClick(int32_t itemLabel)
{
    // A menu item runs as a show command on the current cell, with the item's label as its pop-up
    // item.
    if (built_)
        DoCellAction(grid_.Col(), grid_.Row(), kCommandShow, itemLabel);
}

void cuiSheet::GridEnter()
{
    if (!built_ || closing_)
        return;
    // Forced, because GridExit removed the submenu and unforced updates skip rebuilds.
    UpdateCellMenu(grid_.Col(), grid_.Row(), true);
    InvalidateMarkedCells();
}

void cuiSheet::GridExit()
{
    if (!built_ || closing_)
        return;
    // Clearing the cache stops a later unforced update from taking the removed submenu as still
    // current.
    menuCell_ = {};
    menuName_.clear();
    SendToBus(EV_RemoveSubmenu, 0, kEditMenuLabel);
    SendToBus(EV_RefreshMenus, 0, 0);
    // Marked cells are repainted on both focus entry and exit.
    InvalidateMarkedCells();
}
