/*
 * Builds the window's top tool bars from the buttons that ToolBarButtons reads from the
 * definition, one QAction per button, and shows each button's enabled, ticked and picture state on
 * its action. BuildButtons removes the old bars, lets buttons_ build, then walks the buttons and
 * opens a new bar at each row break. actions_ is indexed like the button list, so ShowStates and
 * ActionAt pair actions with buttons by index. States are shown after a build, after each click
 * and whenever buttons_ reports a change.
 */
#include "sheets/widgets/cuiToolBar.h"

#include "sheets/widgets/CellActions.h"
#include "sheets/widgets/StripToolBar.h"

#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

cuiToolBar::cuiToolBar(QMainWindow& owner, cmcGTex& table, std::string name, QList<QIcon> pictures, cmcEvMan& bus)
    : owner_(&owner), table_(&table), name_(std::move(name)), pictures_(std::move(pictures)), buttons_(&owner, bus)
{
    // The lambda holds this, so the destructor clears it before anything else goes.
    buttons_.SetOnChanged([this] { ShowStates(); });
}

cuiToolBar::~cuiToolBar()
{
    buttons_.SetOnChanged({});
    RemoveBars();
}

void cuiToolBar::BuildButtons(ToolBarButtons::ClickHandler handler)
{
    // Old bars and actions go first, so actions_ never holds a previous definition's buttons.
    RemoveBars();
    buttons_.SetClickHandler(std::move(handler));
    buttons_.Build(*table_, name_);
    // With the window gone, the buttons are still built in buttons_, but no bar is shown and
    // actions_ stays empty after RemoveBars.
    if (!owner_)
        return;
    QToolBar* bar = AddBar();
    const auto& buttons = buttons_.Buttons();
    // One slot per button, null until a Button line fills it; separators and row breaks keep null,
    // which ActionAt then returns.
    actions_.assign(buttons.size(), nullptr);
    for (size_t index = 0; index < buttons.size(); ++index) {
        const ToolButton& button = buttons[index];
        switch (button.GetKind()) {
        case ToolButton::Kind::Separator:
            bar->addSeparator();
            break;
        // A row break ends the current bar; the next bar starts on a new row of the top area, e.g.
        // lines "A", "/", "B" put A in bar 0 and B in bar 1 below it.
        case ToolButton::Kind::RowBreak:
            owner_->addToolBarBreak(Qt::TopToolBarArea);
            bar = AddBar();
            break;
        case ToolButton::Kind::Button: {
            QAction* action = bar->addAction(QString());
            action->setObjectName(CellActionName(button.Cell()));
            action->setToolTip(QString::fromUtf8(button.ToolTip()));
            action->setText(QString::fromUtf8(button.ToolTip()));
            connect(action, &QAction::triggered, this, [this, index] {
                // The cell a click runs may delete this object; the guard keeps ShowStates from
                // running on it then.
                const QPointer<cuiToolBar> alive(this);
                buttons_.Click(index);
                // A click toggles a checkable action by itself: the button shows again
                // what its cell said at the last refresh.
                if (alive)
                    ShowStates();
            });
            actions_[index] = action;
            break;
        }
        }
    }
    ShowStates();
}

void cuiToolBar::SetItemSource(cmcGTex& table, std::string name)
{
    table_ = &table;
    name_ = std::move(name);
}

void cuiToolBar::SetVisible(bool visible)
{
    // Bars already deleted are skipped, and only those whose visibility differs are shown or
    // hidden.
    for (const auto& bar : bars_)
        if (bar && bar->isVisible() != visible)
            bar->setVisible(visible);
}

QList<QToolBar*> cuiToolBar::Bars() const
{
    QList<QToolBar*> bars;
    for (const auto& bar : bars_)
        if (bar)
            bars.push_back(bar);
    return bars;
}

// Same index as in Buttons(); past the end gives null.
QAction* cuiToolBar::ActionAt(size_t index) const { return index < actions_.size() ? actions_[index].data() : nullptr; }

// Deleted later: a button's own click may rebuild the bar (a change of language).
void cuiToolBar::RemoveBars()
{
    for (const auto& bar : bars_) {
        // A bar deleted elsewhere is null through its QPointer; removeToolBar needs a living
        // window.
        if (!bar)
            continue;
        if (owner_)
            owner_->removeToolBar(bar);
        bar->deleteLater();
    }
    bars_.clear();
    actions_.clear();
}

QToolBar* cuiToolBar::AddBar()
{
    // Reached only after BuildButtons found the window alive, since owner_ is used unchecked
    // below.
    auto* bar = new StripToolBar(owner_);
    // The name is the definition's name plus the bar's index, e.g. "Main" gives "Main0", then
    // "Main1" after a row break.
    bar->setObjectName(QString::fromStdString(name_) + QString::number(bars_.size()));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The bars' visibility is the program's setting, not something a context menu toggles.
    bar->toggleViewAction()->setVisible(false);
    // Square icons at the style's small-icon extent.
    const int extent = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
    bar->setIconSize(QSize(extent, extent));
    owner_->addToolBar(Qt::TopToolBarArea, bar);
    bars_.push_back(bar);
    return bar;
}

void cuiToolBar::ShowStates()
{
    const auto& buttons = buttons_.Buttons();
    // Stops at the shorter list, so a change reported while no bars exist (actions_ empty) shows
    // nothing.
    for (size_t index = 0; index < actions_.size() && index < buttons.size(); ++index) {
        QAction* action = actions_[index];
        if (!action)
            continue;
        const CellItemState& state = buttons[index].State();
        ShowEnabled(*action, state.enabled);
        ShowTicked(*action, state.ticked);
        ShowPicture(*action, pictures_, state.imageIndex);
    }
}
