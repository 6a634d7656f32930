/*
 * Holds a print job's page records and a current index into them. Every move goes through
 * GotoPage, so the index stays within the records, and the button states and texts are derived
 * from both. Relayout, which the constructor also runs, rebuilds the records and goes back to the
 * first page; the key mapping uses no state.
 */
#include "app/PreviewCore.h"

#include "foundation/SafeFormat.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>

PreviewCore::PreviewCore(Layout layout) : layout_(std::move(layout)) { Relayout(); }

void PreviewCore::Relayout()
{
    pages_ = layout_ ? layout_() : std::vector<PageRecord>{};
    current_ = 0;
}

const PageRecord* PreviewCore::CurrentRecord() const
{
    // The pointer points into pages_, so it does not outlive the next Relayout.
    return pages_.empty() ? nullptr : &pages_[static_cast<size_t>(current_)];
}

void PreviewCore::StepPage(bool forward) { GotoPage(current_ + (forward ? 1 : -1)); }

// With no pages the range is 0 to 0, so current_ stays 0.
void PreviewCore::GotoPage(int index) { current_ = std::clamp(index, 0, std::max(PageCount() - 1, 0)); }

bool PreviewCore::GotoTypedPage(std::string_view typed)
{
    std::string text(typed);
    TrimBlanks(text);
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || ptr != end)
        return false;
    // Clamping in long long first keeps a huge number from overflowing int. For example, "7" with
    // 5 pages gives 6 and then index 4, while "0" gives -1 and then index 0.
    GotoPage(static_cast<int>(std::clamp<long long>(number - 1, -1, PageCount())));
    return true;
}

PreviewCore::Buttons PreviewCore::ButtonStates() const
{
    // With no page, every button is off. With one page, first and last both hold, so only edit and
    // print are on.
    if (pages_.empty())
        return {};
    const bool first = current_ == 0;
    const bool last = current_ == PageCount() - 1;
    return {.top = !first, .previous = !first, .next = !last, .last = !last, .edit = true, .print = true};
}

std::string PreviewCore::EditText() const { return pages_.empty() ? std::string() : std::to_string(current_ + 1); }

std::string PreviewCore::CountLabel() const { return SafeFormat(" / %d", {static_cast<long long>(PageCount())}); }

std::string PreviewCore::StatusText() const
{
    // An empty job reads " 0 / 0".
    const long long shown = pages_.empty() ? 0 : current_ + 1;
    return SafeFormat(" %d / %d", {shown, static_cast<long long>(PageCount())});
}

bool PreviewCore::IsPageEditChar(char c) { return (c >= '0' && c <= '9') || c == '.' || (c >= '!' && c <= '('); }

PreviewCore::Action PreviewCore::ActionFor(Key key, bool zoomed)
{
    switch (key) {
    case Key::PageUp: return Action::PreviousPage;
    case Key::PageDown: return Action::NextPage;
    case Key::Up: return zoomed ? Action::ScrollUp : Action::PreviousPage;
    case Key::Down: return zoomed ? Action::ScrollDown : Action::NextPage;
    case Key::Left: return zoomed ? Action::ScrollLeft : Action::NotHandled;
    case Key::Right: return zoomed ? Action::ScrollRight : Action::NotHandled;
    case Key::Enter: return Action::GotoTyped;
    case Key::Backspace:
    case Key::Delete:
    case Key::Home:
    case Key::End:
    case Key::PageChar: return Action::Edit;
    case Key::Other: return Action::Swallow;
    }
    return Action::NotHandled;
}
