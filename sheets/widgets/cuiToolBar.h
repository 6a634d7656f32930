#pragma once
#include "foundation/cmcEvMan.h"
#include "sheets/ToolBarButtons.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QToolBar;
class cmcGTex;

// The main window's tool bar built from a tool-bar definition (see ToolBarButtons): one
// button per line, each a QAction with its cell label's name as object name
// (CellActionName), its display text as tool tip and its picture from the caller's list.
// A "-" line is a separator; a "/" line breaks the row, and the rest stands in a tool bar
// of its own below. The bars stand at the window's top and cannot be moved away.
class cuiToolBar : public QObject {
    Q_OBJECT
public:
    // The window is the owner named in the cells' requests; `pictures` the program's
    // tool-bar picture list.
    cuiToolBar(QMainWindow& owner, cmcGTex& table, std::string name, QList<QIcon> pictures,
               cmcEvMan& bus = EvManService::Current());
    ~cuiToolBar() override;

    // Replaces the bars and buttons with those of the definition; `handler` runs a clicked
    // button's cell (by default its Enter).
    void BuildButtons(ToolBarButtons::ClickHandler handler = {});
    void SetItemSource(cmcGTex& table, std::string name);
    void RefreshButtons() { buttons_.Refresh(); }
    // While the lock answers true, clicks do nothing.
    void SetLock(ToolBarButtons::Lock lock) { buttons_.SetLock(std::move(lock)); }
    // Shows or hides every row.
    void SetVisible(bool visible);

    const ToolBarButtons& Buttons() const { return buttons_; }
    // The rows, top first.
    QList<QToolBar*> Bars() const;
    // The action of the button at `index` of the definition; null for a separator or row
    // break.
    QAction* ActionAt(size_t index) const;

private:
    void RemoveBars();
    QToolBar* AddBar();
    void ShowStates();

    QPointer<QMainWindow> owner_;
    cmcGTex* table_;
    std::string name_;
    QList<QIcon> pictures_;
    ToolBarButtons buttons_;
    std::vector<QPointer<QToolBar>> bars_;
    std::vector<QPointer<QAction>> actions_; // by button; null for separators and row breaks
};
