#pragma once
#include "cells/cmcCellObj.h"
#include "sheets/CellItemState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MenuItems;
class cmcEvMan;
class cmcGTex;
struct TreeBodyLayout;
struct cmcEvent;

// One item of a menu: its cell (caption, shortcut text and picture come from it), where
// it hangs, and the state the last refresh gave it.
class MenuItem {
public:
    // The item's cell; null only for the menu's root.
    const cmcCellObj* Cell() const { return cell_.get(); }
    const MenuItem* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<MenuItem>>& Children() const { return children_; }
    // The characters before its line's first '+'.
    int Depth() const { return depth_; }
    // A line whose cell shows "-": a separator, never run and never clicked.
    bool IsSeparator() const { return cell_ && cell_->Text() == "-"; }
    const std::string& Caption() const { return caption_; }
    // The cell's parameter text: the GUI reads it as a keyboard shortcut when it is one.
    const std::string& ShortcutText() const { return shortcut_; }
    // Ticked, visible, enabled and picture as the last refresh left them.
    const CellItemState& State() const { return state_; }
    // The menu whose click handler and sheet cell the item goes with: another menu for an
    // item mirrored from it (EV_RebuildSubmenu), else null.
    const MenuItems* Source() const { return source_; }

private:
    friend class MenuItems;

    std::unique_ptr<cmcCellObj> cell_;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> children_;
    int depth_ = 0;
    std::string caption_;
    std::string shortcut_;
    CellItemState state_;
    const MenuItems* source_ = nullptr;
    // The submenus already built under this item, by source and key, so a repeated
    // EV_RebuildSubmenu adds nothing twice.
    std::vector<std::pair<const MenuItems*, std::string>> built_;
};

// A menu without a window: a main menu or a pop-up menu built from a definition in a text
// table, whose items are cells. A refresh runs every item's cell for display and keeps
// what the cell procedure answers; a click runs the item's cell with Enter.
//
// The definition of a menu N: value 0 of N + "_BasicCell" is the cell every item's cell
// inherits; N + "_Body" holds one item per line up to a line that begins with '#', a '+'
// followed by the item's cell, its depth the characters before the '+' (see WalkTreeBody).
//
// The menu listens on the bus: EV_RefreshMenus refreshes it; EV_RemoveSubmenu clears the
// submenu of the item whose cell has the label p2; EV_RebuildSubmenu builds that submenu
// from the definition named by the event's text, its items going with the menu p1 (the
// menu object, or 0 for this one); EV_ObjectClosing drops the items that go with a menu
// owned by the closing object.
//
// A sheet's pop-up menu is about the sheet's current cell: the sheet hands it over
// (SetPopupCell), and every item's request, the mirrored items' in the main menu too,
// links a copy of it.
class MenuItems {
public:
    // Runs a clicked item's cell; it gets a copy, valid during the call.
    using ClickHandler = std::function<void(const cmcCellObj& cell)>;
    // Answers true while the program refuses input (a clone request runs).
    using Lock = std::function<bool()>;
    // Called after the items under `parent` were replaced (the root after a build).
    using ItemsChanged = std::function<void(const MenuItem& parent)>;

    // `owner` is the object named as owner in the cells' requests (the main form or a
    // sheet). The menu reads the definition `name` from `table` when it is built.
    MenuItems(const void* owner, cmcGTex& table, std::string name, cmcEvMan& bus);
    ~MenuItems();
    MenuItems(const MenuItems&) = delete;
    MenuItems& operator=(const MenuItems&) = delete;

    // Replaces every item with those of the definition.
    void Build();
    void Build(std::string_view basicCell, const TreeBodyLayout& body);
    // A new definition for the next Build (after a change of language).
    void SetItemSource(cmcGTex& table, std::string name);

    // Runs every item's cell for display and keeps the answers.
    void RefreshStates();
    // A click on the item: nothing while locked or on a separator; else a command starts
    // (the status line is emptied) and the click handler of the menu the item goes with
    // runs, by default its cell with Enter, about the current sheet cell, after which
    // every item is refreshed.
    void Click(const MenuItem& item);
    // The item's menu opens: as a click, but no command starts (the Edit item's Enter
    // gives an empty Edit menu its stand-in); while locked every item is only refreshed.
    void Open(const MenuItem& item);

    // The first item under `start` (depth-first, `start` excluded) whose cell has the
    // label; null when none has.
    const MenuItem* FindItemByCellId(const MenuItem& start, int32_t label) const;
    // Deletes the item's submenu.
    void ClearItems(const MenuItem& item);
    // Adds the items of the definition `name` under the item (once per definition and
    // source); they go with `source` (null: this menu).
    void BuildSubmenu(const MenuItem& item, std::string_view name, const MenuItems* source);

    const MenuItem& Root() const { return root_; }
    const void* Owner() const { return owner_; }
    const cmcCellObj& BasicCell() const { return basicCell_; }

    void SetClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }
    // The sheet cell the items are about, asked afresh at each refresh and click; null
    // answers none. Without one the items are about no sheet cell (the main menu's own).
    void SetPopupCell(std::function<const cmcCellObj*()> cell) { popupCell_ = std::move(cell); }
    const cmcCellObj* PopupCell() const { return popupCell_ ? popupCell_() : nullptr; }
    void SetLock(Lock lock) { lock_ = std::move(lock); }
    void SetOnItemsChanged(ItemsChanged hook) { onItemsChanged_ = std::move(hook); }
    // Called after each refresh.
    void SetOnRefreshed(std::function<void()> hook) { onRefreshed_ = std::move(hook); }

private:
    MenuItem& Mutable(const MenuItem& item) { return const_cast<MenuItem&>(item); }
    // Adds the walked lines under `parent`.
    void AddItems(MenuItem& parent, const TreeBodyLayout& body, const MenuItems* source);
    void RefreshItemsUnder(MenuItem& parent);
    void RefreshItem(MenuItem& item, const std::function<cmcCellCapsule*(const MenuItems*)>& sheetCell);
    void RunDefaultClick(const cmcCellObj& cell);
    // Takes out the items that go with `source` wherever they hang.
    void DropItemsOf(const MenuItems* source);
    void DropItemsOf(MenuItem& parent, const MenuItems* source);
    void ItemsChangedUnder(const MenuItem& parent);
    void OnEvent(const cmcEvent& event);
    // The live menu the bus argument names; null for any other value.
    static const MenuItems* LiveMenu(const void* token);

    const void* owner_;
    cmcGTex* table_;
    std::string name_;
    cmcEvMan& bus_;
    cmcCellObj basicCell_;
    MenuItem root_;
    ClickHandler clickHandler_;
    std::function<const cmcCellObj*()> popupCell_;
    Lock lock_;
    ItemsChanged onItemsChanged_;
    std::function<void()> onRefreshed_;
    // Shared with running clicks, which must not touch the menu once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
