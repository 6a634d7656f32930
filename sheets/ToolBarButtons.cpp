/*
 * Turns a text-table definition into tool bar buttons, each owning a cell parsed with the shared
 * basic cell as its parent. Build fills the list, and Refresh reruns each button's cell for its
 * state whenever EV_RefreshToolBar arrives on the bus. Click dispatches a press, and the onChanged
 * hook runs after each build and each refresh.
 */
#include "sheets/ToolBarButtons.h"

#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "sheets/TreeBody.h"

namespace {

ToolButton::Kind KindOf(const cmcCellObj& cell)
{
    // Only the exact texts count, so " -" or an empty text still makes a button.
    if (cell.Text() == "-")
        return ToolButton::Kind::Separator;
    if (cell.Text() == "/")
        return ToolButton::Kind::RowBreak;
    return ToolButton::Kind::Button;
}

} // namespace

ToolBarButtons::ToolBarButtons(const void* owner, cmcEvMan& bus) : owner_(owner), bus_(bus)
{
    // The bus keeps this object's address until the destructor removes it, and copying is deleted
    // so no second object shares that registration.
    bus_.AddListener<&ToolBarButtons::OnEvent>(this);
}

ToolBarButtons::~ToolBarButtons()
{
    bus_.RemoveListener<&ToolBarButtons::OnEvent>(this);
}

void ToolBarButtons::Build(cmcGTex& table, std::string_view name)
{
    const std::string basicCell = table.GetLine(std::string(name) + "_BasicCell", 0);
    Build(basicCell, ReadTreeBody(table, name));
}

void ToolBarButtons::Build(std::string_view basicCell, const std::vector<std::string>& lines)
{
    buttons_.clear();
    basicCell_ = cmcCellObj();
    basicCell_.Parse(basicCell);
    buttons_.reserve(lines.size());
    for (const std::string& line : lines) {
        ToolButton button;
        // The cell sits behind a unique_ptr, so its address stays put when the ToolButton is moved
        // into buttons_.
        button.cell_ = std::make_unique<cmcCellObj>();
        button.cell_->Parse(line, nullptr, &basicCell_);
        button.kind_ = KindOf(*button.cell_);
        // Until the first refresh, the picture is the one the line's own markup gives.
        button.state_.imageIndex = button.cell_->ImageIndex;
        buttons_.push_back(std::move(button));
    }
    Changed();
}

void ToolBarButtons::Refresh()
{
    for (ToolButton& button : buttons_)
        if (button.kind_ == ToolButton::Kind::Button)
            button.state_ = RunCellForState(*button.cell_, owner_, nullptr, ItemFlags::Kept);
    Changed();
}

void ToolBarButtons::Click(size_t index)
{
    if ((lock_ && lock_()) || index >= buttons_.size() || buttons_[index].kind_ != ToolButton::Kind::Button)
        return;
    ClearStatusLine(bus_);
    if (clickHandler_) {
        // Copies: the handler may rebuild the tool bar (a change of language).
        const ClickHandler handler = clickHandler_;
        cmcCellObj cell;
        cell.Assign(*buttons_[index].cell_);
        handler(cell);
    } else {
        RunCellClick(*buttons_[index].cell_, owner_, nullptr);
    }
}

void ToolBarButtons::OnEvent(const cmcEvent& event)
{
    if (event.Id == EV_RefreshToolBar)
        Refresh();
}

void ToolBarButtons::Changed()
{
    if (onChanged_)
        onChanged_();
}
