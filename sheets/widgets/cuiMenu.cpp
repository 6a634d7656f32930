#include "sheets/widgets/cuiMenu.h"

#include "sheets/widgets/CellActions.h"

#include <QMenu>
#include <QMenuBar>

cuiMenu::cuiMenu(QMenuBar* root, const void* owner, cmcGTex& table, std::string name, QList<QIcon> pictures,
                 cmcEvMan& bus)
    : cuiMenu(static_cast<QWidget*>(root), true, owner, table, std::move(name), std::move(pictures), bus)
{
}

cuiMenu::cuiMenu(QMenu* root, const void* owner, cmcGTex& table, std::string name, QList<QIcon> pictures,
                 cmcEvMan& bus)
    : cuiMenu(static_cast<QWidget*>(root), false, owner, table, std::move(name), std::move(pictures), bus)
{
    // A pop-up menu shows what holds now.
    connect(root, &QMenu::aboutToShow, this, [this] { items_.RefreshStates(); });
}

cuiMenu::cuiMenu(QWidget* root, bool isBar, const void* owner, cmcGTex& table, std::string name,
                 QList<QIcon> pictures, cmcEvMan& bus)
    : root_(root), isBar_(isBar), pictures_(std::move(pictures)), items_(owner, table, std::move(name), bus)
{
    items_.SetOnItemsChanged([this](const MenuItem& parent) { ShowItemsUnder(parent); });
    items_.SetOnRefreshed([this] { ShowStates(); });
}

cuiMenu::~cuiMenu()
{
    // The items go before the actions that show them; nothing may call back into this.
    items_.SetOnItemsChanged({});
    items_.SetOnRefreshed({});
    if (root_)
        ClearContainer(*root_);
}

QAction* cuiMenu::ActionOf(const MenuItem& item) const
{
    if (!root_)
        return nullptr;
    const auto found = actions_.find(&item);
    return found == actions_.end() ? nullptr : found->second;
}

QWidget* cuiMenu::ContainerOf(const MenuItem& item) const
{
    if (&item == &items_.Root())
        return root_;
    const QAction* action = ActionOf(item);
    return action ? action->menu<QMenu*>() : nullptr;
}

void cuiMenu::ShowItemsUnder(const MenuItem& parent)
{
    if (!root_)
        return; // the actions went with it
    QWidget* container = ContainerOf(parent);
    if (!container) {
        // An item that gains its first submenu: its own action becomes a submenu's.
        if (parent.Parent())
            ShowItemsUnder(*parent.Parent());
        return;
    }
    ClearContainer(*container);
    for (const auto& child : parent.Children())
        AddAction(*container, *child);
}

// Takes every action out of the container and forgets it, with its submenus; they are
// deleted later, as one of them may be emitting the signal that led here.
void cuiMenu::ClearContainer(QWidget& container)
{
    for (QAction* action : container.actions()) {
        container.removeAction(action);
        if (auto* submenu = action->menu<QMenu*>()) {
            ClearContainer(*submenu);
            submenu->deleteLater();
        }
        if (const auto found = itemOf_.find(action); found != itemOf_.end()) {
            actions_.erase(found->second);
            itemOf_.erase(found);
        }
        if (action->parent() == &container)
            action->deleteLater();
    }
}

void cuiMenu::AddAction(QWidget& container, const MenuItem& item)
{
    QAction* action = nullptr;
    // Every top item of a menu bar opens a menu, which may gain its items later.
    const bool barTop = isBar_ && &container == root_.data();
    if (!item.Children().empty() || barTop) {
        auto* submenu = new QMenu(&container);
        action = submenu->menuAction();
        // A menu of the bar runs its item's cell as it opens, which may fill it.
        if (barTop)
            connect(submenu, &QMenu::aboutToShow, this, [this, action] {
                if (const auto found = itemOf_.find(action); found != itemOf_.end())
                    items_.Open(*found->second);
            });
        else
            connect(submenu, &QMenu::aboutToShow, this, [this] { items_.RefreshStates(); });
    } else {
        action = new QAction(&container);
    }
    if (item.IsSeparator()) {
        action->setSeparator(true); // with no text: a menu shows a separator's text as a heading
    } else {
        action->setText(QString::fromUtf8(item.Caption()));
        action->setObjectName(CellActionName(*item.Cell()));
        action->setShortcuts(ShortcutsOf(item.ShortcutText()));
        ShowState(*action, item);
        connect(action, &QAction::triggered, this, [this, action] { OnTriggered(action); });
    }
    container.addAction(action);
    actions_[&item] = action;
    itemOf_[action] = &item;
    if (auto* submenu = action->menu<QMenu*>())
        for (const auto& child : item.Children())
            AddAction(*submenu, *child);
}

void cuiMenu::ShowStates()
{
    if (!root_)
        return;
    for (const auto& [item, action] : actions_)
        if (!item->IsSeparator())
            ShowState(*action, *item);
}

void cuiMenu::ShowState(QAction& action, const MenuItem& item)
{
    const CellItemState& state = item.State();
    ShowText(action, QString::fromUtf8(item.Caption()));
    ShowVisible(action, state.visible);
    ShowEnabled(action, state.enabled);
    ShowTicked(action, state.ticked);
    ShowPicture(action, pictures_, state.imageIndex);
}

void cuiMenu::OnTriggered(QAction* action)
{
    const auto found = itemOf_.find(action);
    if (found != itemOf_.end())
        items_.Click(*found->second);
}
