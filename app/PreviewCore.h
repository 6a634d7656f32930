#pragma once
#include "app/PageRenderer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The print preview without its window: the job's page records, the current page,
// the buttons' states, the texts the window shows and what each key does. The
// window (cuiPreview) is a thin shell over it.
class PreviewCore {
public:
    // Lays the whole job out and records its pages, in order: the printer's page code
    // over the job's own list of sheets, duplicates kept.
    using Layout = std::function<std::vector<PageRecord>()>;

    explicit PreviewCore(Layout layout);

    // Lays the job out again (after a font-size change) and shows the first page.
    void Relayout();

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int Current() const { return current_; }
    // The current page's record; null for a job with no page.
    const PageRecord* CurrentRecord() const;

    // Each moves to a page clamped to the job's pages.
    void StepPage(bool forward);
    void GotoPage(int index);
    void TopPage() { GotoPage(0); }
    void LastPage() { GotoPage(PageCount() - 1); }
    // Enter in the page edit: the typed page number (from 1); false, leaving the
    // page as it is, when the text is not a number.
    bool GotoTypedPage(std::string_view typed);

    struct Buttons {
        bool top = false, previous = false, next = false, last = false;
        bool edit = false, print = false;
        bool operator==(const Buttons&) const = default;
    };
    Buttons ButtonStates() const;

    // The page edit's text, " / n" beside it, and " n / m" in the status bar. These
    // texts are the window's own; they do not follow a language change.
    std::string EditText() const;
    std::string CountLabel() const;
    std::string StatusText() const;

    // The keys the window sees before its children.
    enum class Key { PageUp, PageDown, Up, Down, Left, Right, Enter, Backspace, Delete, Home, End, PageChar, Other };
    enum class Action {
        PreviousPage,
        NextPage,
        ScrollUp,
        ScrollDown,
        ScrollLeft,
        ScrollRight,
        GotoTyped,
        Edit,     // the page edit takes it
        Swallow,  // consumed, nothing happens
        NotHandled,
    };
    static Action ActionFor(Key key, bool zoomed);
    // The characters typed into the page edit (Key::PageChar): the digits, '.' and '!' to
    // '('; every other printable character is swallowed.
    static bool IsPageEditChar(char c);

private:
    Layout layout_;
    std::vector<PageRecord> pages_;
    int current_ = 0;
};
