#pragma once
#include "cells/cmcCellObj.h"
#include "sheets/CellItemState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cmcEvMan;
class cmcGTex;
struct cmcEvent;

// One place of a tool bar: a button, a separator ("-") or a row break ("/").
class ToolButton {
public:
    enum class Kind { Button, Separator, RowBreak };

    Kind GetKind() const { return kind_; }
    const cmcCellObj& Cell() const { return *cell_; }
    // The cell's display text, shown as the button's tool tip.
    const std::string& ToolTip() const { return cell_->Text(); }
    // Pressed, enabled and picture as the last refresh left them.
    const CellItemState& State() const { return state_; }

private:
    friend class ToolBarButtons;

    Kind kind_ = Kind::Button;
    std::unique_ptr<cmcCellObj> cell_;
    CellItemState state_;
};

// A tool bar without a window: one button per line of a definition in a text table, each a
// cell whose state the cell procedure decides, and whose click is the cell's Enter.
//
// The definition of a tool bar N: value 0 of N + "_BasicCell" is the cell every button's
// cell inherits; N + "_Body" holds one button per line (no depth), up to a line that
// begins with '#'. A line whose cell shows "-" is a separator, "/" a row break.
// EV_RefreshToolBar refreshes the buttons.
class ToolBarButtons {
public:
    using ClickHandler = std::function<void(const cmcCellObj& cell)>;
    using Lock = std::function<bool()>;

    // `owner` is the object named as owner in the cells' requests (the main form).
    ToolBarButtons(const void* owner, cmcEvMan& bus);
    ~ToolBarButtons();
    ToolBarButtons(const ToolBarButtons&) = delete;
    ToolBarButtons& operator=(const ToolBarButtons&) = delete;

    // Replaces the buttons with those of the definition `name` in `table`.
    void Build(cmcGTex& table, std::string_view name);
    void Build(std::string_view basicCell, const std::vector<std::string>& lines);

    const std::vector<ToolButton>& Buttons() const { return buttons_; }

    // Runs every button's cell for display and keeps the answers: pressed exactly while
    // Flag0 is set, enabled while Flag2 is clear. The flags are not cleared first.
    void Refresh();
    // A click on the button at `index`: nothing while locked, on a separator or a row
    // break; else the click handler, by default the cell with Enter. No refresh follows:
    // a command that changes what the buttons show sends EV_UiStateChanged itself.
    void Click(size_t index);

    void SetClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }
    void SetLock(Lock lock) { lock_ = std::move(lock); }
    // Called after each build and each refresh.
    void SetOnChanged(std::function<void()> hook) { onChanged_ = std::move(hook); }

private:
    void OnEvent(const cmcEvent& event);
    void Changed();

    const void* owner_;
    cmcEvMan& bus_;
    cmcCellObj basicCell_;
    std::vector<ToolButton> buttons_;
    ClickHandler clickHandler_;
    Lock lock_;
    std::function<void()> onChanged_;
};
