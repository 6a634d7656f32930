/*
 * Tests PreviewCore, the print preview's page model, which is fed a layout callable that returns
 * one PageRecord per page. Each test builds a fresh core and drives it with navigation calls or
 * typed page text. It then checks the current page, the six button flags and the status, count and
 * edit texts. The static key-to-action mapping and the page edit's character filter are tested
 * without a core. A relayout must call the layout again and go back to the first page.
 */
#include "app/PreviewCore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Key = PreviewCore::Key;
using Action = PreviewCore::Action;

// A job of `pages` pages of one sheet; counts how often it was laid out.
PreviewCore::Layout Pages(int pages, int* layouts = nullptr)
{
    // Each call of the returned layout lays the job out again and bumps the counter when one is
    // given, so a test can count layouts.
    return [pages, layouts] {
        if (layouts)
            ++*layouts;
        std::vector<PageRecord> records;
        for (int i = 0; i < pages; ++i)
            records.push_back({"[St_Test]S,", {}, {}, {1, 1 + i, 3, 1}});
        return records;
    };
}

TEST(PreviewCore, NavigationClampsAndSetsTheButtons)
{
    struct Case {
        const char* name;
        int pages;
        std::function<void(PreviewCore&)> act;
        int expectedPage;
        PreviewCore::Buttons buttons;
        const char* status;
    };
    // All six flags are false, which is what a job without pages expects; in the other cases the
    // first two are false only on the first page, the next two only on the last.
    const PreviewCore::Buttons none{};
    // Typed text clamps: "99" lands on page 3 of 3 (index 2) and "0" on page 1, while "" and "2x"
    // are refused (false) and leave the page unchanged.
    const Case cases[] = {
        {"1 page", 1, [](PreviewCore&) {}, 0, {false, false, false, false, true, true}, " 1 / 1"},
        {"3 pages, on page 1", 3, [](PreviewCore&) {}, 0, {false, false, true, true, true, true}, " 1 / 3"},
        {"3 pages, on page 3", 3, [](PreviewCore& p) { p.LastPage(); }, 2, {true, true, false, false, true, true}, " 3 / 3"},
        {"next from the middle", 3, [](PreviewCore& p) { p.StepPage(true); }, 1, {true, true, true, true, true, true}, " 2 / 3"},
        {"next past the end stays", 3, [](PreviewCore& p) { p.LastPage(); p.StepPage(true); }, 2, {true, true, false, false, true, true}, " 3 / 3"},
        {"previous before the start stays", 3, [](PreviewCore& p) { p.StepPage(false); }, 0, {false, false, true, true, true, true}, " 1 / 3"},
        {"\"99\" + Enter", 3, [](PreviewCore& p) { EXPECT_TRUE(p.GotoTypedPage("99")); }, 2, {true, true, false, false, true, true}, " 3 / 3"},
        {"\"0\" + Enter", 3, [](PreviewCore& p) { p.LastPage(); EXPECT_TRUE(p.GotoTypedPage("0")); }, 0, {false, false, true, true, true, true}, " 1 / 3"},
        {"\"\" + Enter", 3, [](PreviewCore& p) { p.StepPage(true); EXPECT_FALSE(p.GotoTypedPage("")); }, 1, {true, true, true, true, true, true}, " 2 / 3"},
        {"\"x\" + Enter", 3, [](PreviewCore& p) { p.StepPage(true); EXPECT_FALSE(p.GotoTypedPage("2x")); }, 1, {true, true, true, true, true, true}, " 2 / 3"},
        {"no page at all", 0, [](PreviewCore& p) { p.LastPage(); p.StepPage(true); p.GotoTypedPage("2"); }, 0, none, " 0 / 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewCore preview(Pages(c.pages));
        c.act(preview);
        EXPECT_EQ(preview.Current(), c.expectedPage);
        EXPECT_EQ(preview.ButtonStates(), c.buttons);
        EXPECT_EQ(preview.StatusText(), c.status);
        // The count label always shows the total, whatever the current page.
        EXPECT_EQ(preview.CountLabel(), " / " + std::to_string(c.pages));
        // The edit shows the 1-based page, e.g. index 2 shows "3", and stays empty when there is
        // no page.
        EXPECT_EQ(preview.EditText(), c.pages ? std::to_string(c.expectedPage + 1) : "");
        // There is a current record exactly when the job has at least one page.
        EXPECT_EQ(preview.CurrentRecord() != nullptr, c.pages > 0);
    }
}

TEST(PreviewCore, KeysPageOrScrollByZoom)
{
    struct Case {
        Key key;
        bool zoomed;
        Action action;
    };
    const Case cases[] = {
        {Key::PageDown, false, Action::NextPage},   {Key::PageUp, true, Action::PreviousPage},
        {Key::Down, false, Action::NextPage},       {Key::Up, false, Action::PreviousPage},
        {Key::Up, true, Action::ScrollUp},          {Key::Down, true, Action::ScrollDown},
        {Key::Left, false, Action::NotHandled},     {Key::Right, false, Action::NotHandled},
        {Key::Left, true, Action::ScrollLeft},      {Key::Right, true, Action::ScrollRight},
        {Key::Enter, false, Action::GotoTyped},     {Key::PageChar, false, Action::Edit},
        {Key::Backspace, false, Action::Edit},      {Key::Delete, true, Action::Edit},
        {Key::Other, false, Action::Swallow},
    };
    for (const Case& c : cases) {
        // key * 2 + zoomed gives each case its own number, e.g. key 3 zoomed traces as 7.
        SCOPED_TRACE(static_cast<int>(c.key) * 2 + c.zoomed);
        EXPECT_EQ(PreviewCore::ActionFor(c.key, c.zoomed), c.action);
    }
}

// Accepted characters are the digits, '.' and the run '!' to '(' (all before ')' in ASCII); space,
// ')', other punctuation and letters are refused.
TEST(PreviewCore, ThePageEditTakesDigitsTheDotAndTheMarksBeforeTheParenthesis)
{
    for (const char c : std::string_view("0123456789.!\"#$%&'("))
        EXPECT_TRUE(PreviewCore::IsPageEditChar(c)) << c;
    for (const char c : std::string_view(" )*+,-/:aZ~"))
        EXPECT_FALSE(PreviewCore::IsPageEditChar(c)) << c;
}

TEST(PreviewCore, RelayoutCountsThePagesAgainAndShowsTheFirst)
{
    int layouts = 0;
    int pages = 3;
    // The lambda reads `pages` by reference, so setting it to 2 later changes what Relayout lays
    // out.
    PreviewCore preview([&] { return Pages(pages, &layouts)(); });
    // Building the core lays the job out once.
    EXPECT_EQ(layouts, 1);
    preview.LastPage();
    pages = 2;
    preview.Relayout();
    EXPECT_EQ(layouts, 2);
    EXPECT_EQ(preview.PageCount(), 2);
    // The last page was shown before the relayout, yet the view goes back to the first.
    EXPECT_EQ(preview.Current(), 0);
    EXPECT_EQ(preview.StatusText(), " 1 / 2");
}

} // namespace
