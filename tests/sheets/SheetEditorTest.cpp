/*
 * Tests SheetEditor, which opens an in-cell editor through a display, keeps the typed text, and
 * hands it out once through Take or drops it with Dismiss. FocusCommittingDisplay calls Take again
 * from inside HideEditor to show a nested request gets nothing.
 */
#include "sheets/SheetEditor.h"

#include "tests/sheets/InteractionFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testing_support::RecordingDisplay;

// A window whose editor commits when it loses the focus, as the real one does: hiding
// the editor moves the focus and so asks for the text a second time, from inside Take.
class FocusCommittingDisplay final : public NoSheetDisplay {
public:
    explicit FocusCommittingDisplay(SheetEditor& editor) : editor_(editor) {}
    void HideEditor() override
    {
        // Runs while the outer Take is hiding the editor, and must find no text left to commit.
        if (const auto nested = editor_.Take(*this))
            nestedCommits.push_back(nested->text);
    }
    bool EditorHasFocus() const override { return true; }

    std::vector<std::string> nestedCommits;

private:
    SheetEditor& editor_;
};

TEST(SheetEditor, TheTypedTextIsHandedOutOnceEvenWhenHidingAsksAgain)
{
    SheetEditor editor;
    FocusCommittingDisplay display(editor);
    // The fourth field is the text shown, which Text returns until the user types.
    editor.Open(display, {3, 2}, {CellRect{}, FontSpec{}, 0, "14200", 0, 5});
    editor.TextChanged("14250");

    const std::optional<SheetEditor::Commit> commit = editor.Take(display);
    ASSERT_TRUE(commit.has_value());
    EXPECT_EQ(commit->cell, (GridCoord{3, 2}));
    EXPECT_EQ(commit->text, "14250");
    EXPECT_TRUE(display.nestedCommits.empty()) << "the focus change found the text still to commit";
    EXPECT_FALSE(editor.Visible());
    EXPECT_FALSE(editor.Take(display).has_value());
}

TEST(SheetEditor, DismissHidesOnceAndLeavesNothingToCommit)
{
    SheetEditor editor;
    RecordingDisplay display;
    EXPECT_FALSE(editor.Dismiss(display)) << "nothing shows yet";
    editor.Open(display, {1, 1}, {CellRect{}, FontSpec{}, 0, "abc", 0, 0});
    ASSERT_EQ(display.editors.size(), 1u);
    EXPECT_EQ(editor.Text(), "abc") << "the text shown is the text until the user types";

    // Dismiss tells whether an editor was showing. The second call returns false and hides nothing
    // more.
    EXPECT_TRUE(editor.Dismiss(display));
    EXPECT_FALSE(editor.Dismiss(display));
    EXPECT_EQ(display.editorHides, 1);
    EXPECT_FALSE(editor.Take(display).has_value());
}

} // namespace
