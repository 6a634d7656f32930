/*
 * Keeps a tree of menu items, each with its own parsed cell built from a tree body in a text
 * table, and drives their states and clicks. Build parses the basic cell and adds the items.
 * RefreshStates runs each item's cell for its state, and Click and Open run a click handler or the
 * cell's Enter. Mirrored items record the menu they came from and are answered with that menu's
 * handler and sheet cell. A set of live menus lets bus events name menus by address and lets a
 * destroyed menu's mirrored items be dropped from the others.
 */
#include "sheets/MenuItems.h"

#include "cells/cmcCellCapsule.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "sheets/TreeBody.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Every menu alive, so a menu named on the bus is used only while it exists: a posted
// event can outlive the menu it names.
std::set<const MenuItems*>& LiveMenus()
{
    static std::set<const MenuItems*> menus;
    return menus;
}

// The sheet cell a menu is about, as its sheet tells it: a copy of the cell (the sheet's
// own may go away) and a request for it to link into the items' requests.
struct SheetCellLink {
    cmcCellObj cell;
    cmcCellCapsule capsule;

    // Null when the menu is about no sheet cell.
    static std::unique_ptr<SheetCellLink> Of(const MenuItems& menu)
    {
        const cmcCellObj* current = menu.PopupCell();
        if (!current)
            return nullptr;
        // Held by pointer, so the capsule's pointer to the link's own cell keeps its address when
        // the link is moved.
        auto link = std::make_unique<SheetCellLink>();
        link->cell.Assign(*current);
        link->capsule.Cell = &link->cell;
        return link;
    }
};

} // namespace

MenuItems::MenuItems(const void* owner, cmcGTex& table, std::string name, cmcEvMan& bus)
    : owner_(owner), table_(&table), name_(std::move(name)), bus_(bus)
{
    LiveMenus().insert(this);
    bus_.AddListener<&MenuItems::OnEvent>(this);
}

MenuItems::~MenuItems()
{
    *alive_ = false;
    bus_.RemoveListener<&MenuItems::OnEvent>(this);
    LiveMenus().erase(this);
    // Items mirrored from this menu would run a click handler and ask about a sheet cell
    // that are gone.
    for (const MenuItems* other : std::vector(LiveMenus().begin(), LiveMenus().end()))
        const_cast<MenuItems*>(other)->DropItemsOf(this);
}

void MenuItems::Build()
{
    const std::string basicCell = table_->GetLine(name_ + "_BasicCell", 0);
    Build(basicCell, WalkTreeBody(ReadTreeBody(*table_, name_)));
}

void MenuItems::Build(std::string_view basicCell, const TreeBodyLayout& body)
{
    // Clearing built_ too lets every submenu be built again after a rebuild.
    root_.children_.clear();
    root_.built_.clear();
    basicCell_ = cmcCellObj();
    // Parsed before the items, which take it as their base cell.
    basicCell_.Parse(basicCell);
    AddItems(root_, body, nullptr);
    ItemsChangedUnder(root_);
}

void MenuItems::SetItemSource(cmcGTex& table, std::string name)
{
    table_ = &table;
    name_ = std::move(name);
}

void MenuItems::AddItems(MenuItem& parent, const TreeBodyLayout& body, const MenuItems* source)
{
    std::vector<MenuItem*> added;
    added.reserve(body.nodes.size());
    // line.parent indexes the nodes already added: nodes A (parent -1), B (parent 0) and C (parent
    // -1) put A and C under parent and B under A. An index not yet added throws from at().
    for (const TreeBodyNode& line : body.nodes) {
        auto item = std::make_unique<MenuItem>();
        item->cell_ = std::make_unique<cmcCellObj>();
        item->cell_->Parse(line.cellText, nullptr, &basicCell_);
        item->depth_ = line.depth;
        item->caption_ = item->cell_->Text();
        item->shortcut_ = item->cell_->Param;
        item->state_.imageIndex = item->cell_->ImageIndex;
        // Null for this menu's own items; mirrored items name the menu they came from.
        item->source_ = source;
        MenuItem& under = line.parent < 0 ? parent : *added.at(static_cast<size_t>(line.parent));
        item->parent_ = &under;
        added.push_back(item.get());
        under.children_.push_back(std::move(item));
    }
}

void MenuItems::RefreshStates()
{
    RefreshItemsUnder(root_);
    if (onRefreshed_)
        onRefreshed_();
}

void MenuItems::RefreshItemsUnder(MenuItem& parent)
{
    // One question per menu the items go with: a mirrored item is about the cell of the
    // sheet whose menu it mirrors.
    std::map<const MenuItems*, std::unique_ptr<SheetCellLink>> links;
    // Caches one link per menu, a null one included, so each menu is asked once per refresh; the
    // links live until the walk ends, so the capsules handed out stay valid.
    const auto sheetCell = [&](const MenuItems* source) -> cmcCellCapsule* {
        const MenuItems* menu = source ? source : this;
        auto found = links.find(menu);
        if (found == links.end())
            found = links.emplace(menu, SheetCellLink::Of(*menu)).first;
        return found->second ? &found->second->capsule : nullptr;
    };
    for (const auto& child : parent.children_)
        RefreshItem(*child, sheetCell);
}

void MenuItems::RefreshItem(MenuItem& item, const std::function<cmcCellCapsule*(const MenuItems*)>& sheetCell)
{
    // Separators run no cell, but their children are still refreshed.
    if (!item.IsSeparator()) {
        const CellItemState state = RunCellForState(*item.cell_, owner_, sheetCell(item.source_), ItemFlags::Cleared);
        // Without flag 3 the earlier caption stays.
        if (state.caption && *state.caption != item.caption_)
            item.caption_ = *state.caption;
        item.state_ = state;
    }
    for (const auto& child : item.children_)
        RefreshItem(*child, sheetCell);
}

void MenuItems::Click(const MenuItem& item)
{
    // The lock callback refuses every click while it answers true.
    if ((lock_ && lock_()) || !item.cell_ || item.IsSeparator())
        return;
    ClearStatusLine(bus_);
    // A mirrored item uses the handler of the menu it came from.
    const MenuItems* menu = item.source_ ? item.source_ : this;
    if (menu->clickHandler_) {
        // Copies: the handler may rebuild the menu the item hangs in.
        const ClickHandler handler = menu->clickHandler_;
        cmcCellObj cell;
        cell.Assign(*item.cell_);
        handler(cell);
        return;
    }
    RunDefaultClick(*item.cell_);
}

void MenuItems::Open(const MenuItem& item)
{
    if ((lock_ && lock_()) || !item.cell_ || item.IsSeparator())
        RefreshStates();
    else
        RunDefaultClick(*item.cell_);
}

void MenuItems::RunDefaultClick(const cmcCellObj& cell)
{
    // Held as a copy so the flag can still be read when the click destroys this menu, in which
    // case no refresh runs.
    const std::shared_ptr<bool> alive = alive_;
    const auto link = SheetCellLink::Of(*this);
    RunCellClick(cell, owner_, link ? &link->capsule : nullptr);
    if (*alive)
        RefreshStates();
}

const MenuItem* MenuItems::FindItemByCellId(const MenuItem& start, int32_t label) const
{
    // Depth first, so the first match in menu order wins when labels repeat.
    for (const auto& child : start.children_) {
        if (child->cell_ && child->cell_->Label == label)
            return child.get();
        if (const MenuItem* found = FindItemByCellId(*child, label))
            return found;
    }
    return nullptr;
}

void MenuItems::ClearItems(const MenuItem& item)
{
    MenuItem& target = Mutable(item);
    target.children_.clear();
    target.built_.clear();
    ItemsChangedUnder(target);
}

void MenuItems::BuildSubmenu(const MenuItem& item, std::string_view name, const MenuItems* source)
{
    MenuItem& target = Mutable(item);
    std::pair<const MenuItems*, std::string> key{source, std::string(name)};
    // A submenu already built from the same source and name is not added twice; ClearItems clears
    // this record.
    if (std::ranges::find(target.built_, key) != target.built_.end())
        return;
    AddItems(target, WalkTreeBody(ReadTreeBody(*table_, name)), source);
    target.built_.push_back(std::move(key));
    // A menu may open before the next refresh: the new items show their states at once.
    RefreshItemsUnder(target);
    ItemsChangedUnder(target);
}

void MenuItems::DropItemsOf(const MenuItems* source) { DropItemsOf(root_, source); }

void MenuItems::DropItemsOf(MenuItem& parent, const MenuItems* source)
{
    const auto dropped = std::erase_if(parent.children_, [&](const auto& child) { return child->source_ == source; });
    if (dropped > 0) {
        // The build record of that source is dropped only where items were dropped, so those
        // submenus can be built again.
        std::erase_if(parent.built_, [&](const auto& built) { return built.first == source; });
        ItemsChangedUnder(parent);
    }
    for (const auto& child : parent.children_)
        DropItemsOf(*child, source);
}

void MenuItems::ItemsChangedUnder(const MenuItem& parent)
{
    if (onItemsChanged_)
        onItemsChanged_(parent);
}

const MenuItems* MenuItems::LiveMenu(const void* token)
{
    const auto* menu = static_cast<const MenuItems*>(token);
    // The token is only compared with live addresses before use, so a stale one answers null.
    return LiveMenus().contains(menu) ? menu : nullptr;
}

void MenuItems::OnEvent(const cmcEvent& event)
{
    switch (event.Id) {
    case EV_RefreshMenus:
        RefreshStates();
        break;
    case EV_RemoveSubmenu:
        if (const MenuItem* item = FindItemByCellId(root_, static_cast<int32_t>(event.P2)))
            ClearItems(*item);
        break;
    case EV_RebuildSubmenu: {
        const void* named = SubmenuSource(event);
        const MenuItems* source = named ? LiveMenu(named) : nullptr;
        if (named && !source)
            break; // the menu it names is gone
        // A source naming this menu is passed as null, so the new items count as its own.
        if (const MenuItem* item = FindItemByCellId(root_, static_cast<int32_t>(event.P2)))
            BuildSubmenu(*item, event.Text(), source == this ? nullptr : source);
        break;
    }
    case EV_ObjectClosing:
        // Walks a copy of the set, so the set may change while items are dropped.
        for (const MenuItems* menu : std::vector(LiveMenus().begin(), LiveMenus().end()))
            if (menu != this && menu->owner_ == ClosingObject(event))
                DropItemsOf(menu);
        break;
    default:
        break;
    }
}
