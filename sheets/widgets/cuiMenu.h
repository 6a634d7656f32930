#pragma once
#include "foundation/cmcEvMan.h"
#include "sheets/MenuItems.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class cmcGTex;

// A main menu (over a QMenuBar) or a pop-up menu (over a QMenu) built from a menu
// definition, its items' captions, ticks, enabled states and pictures kept by the cell
// procedure (see MenuItems). Each action carries its cell label's name as object name
// (CellActionName) and the shortcut its cell's parameter text names.
//
// Its owner holds it (the controller, or the sheet whose pop-up menu it fills); it may
// outlive its root control, and then shows nothing more. The actions of a submenu that is
// replaced are deleted later, so a click whose case rebuilds the menu is safe.
class cuiMenu : public QObject {
    Q_OBJECT
public:
    // `owner` is the object named as owner in the cells' requests (the main form or a
    // sheet); `pictures` the program's tool-bar picture list.
    cuiMenu(QMenuBar* root, const void* owner, cmcGTex& table, std::string name, QList<QIcon> pictures = {},
            cmcEvMan& bus = EvManService::Current());
    cuiMenu(QMenu* root, const void* owner, cmcGTex& table, std::string name, QList<QIcon> pictures = {},
            cmcEvMan& bus = EvManService::Current());
    ~cuiMenu() override;

    // Replaces every item with those of the definition.
    void Build() { items_.Build(); }
    void SetItemSource(cmcGTex& table, std::string name) { items_.SetItemSource(table, std::move(name)); }
    void RefreshStates() { items_.RefreshStates(); }
    void SetClickHandler(MenuItems::ClickHandler handler) { items_.SetClickHandler(std::move(handler)); }
    // While the lock answers true, clicks and shortcuts do nothing.
    void SetLock(MenuItems::Lock lock) { items_.SetLock(std::move(lock)); }

    MenuItems& Items() { return items_; }
    const MenuItems& Items() const { return items_; }
    // The action that shows the item; null for none (the root).
    QAction* ActionOf(const MenuItem& item) const;

private:
    cuiMenu(QWidget* root, bool isBar, const void* owner, cmcGTex& table, std::string name, QList<QIcon> pictures,
            cmcEvMan& bus);

    // The widget the item's children show in: the root for the root, else its submenu
    // (null while it has none).
    QWidget* ContainerOf(const MenuItem& item) const;
    void ShowItemsUnder(const MenuItem& parent);
    void ClearContainer(QWidget& container);
    void AddAction(QWidget& container, const MenuItem& item);
    void ShowStates();
    void ShowState(QAction& action, const MenuItem& item);
    void OnTriggered(QAction* action);

    QPointer<QWidget> root_;
    bool isBar_;
    QList<QIcon> pictures_;
    MenuItems items_;
    std::map<const MenuItem*, QAction*> actions_;
    std::map<const QAction*, const MenuItem*> itemOf_;
};
