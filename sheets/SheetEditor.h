#pragma once
#include "sheets/GridGeometry.h"
#include "sheets/SheetDisplay.h"

#include <optional>
#include <string>

// A shown sheet's in-place editor: whether it shows, the cell it edits and the text
// typed so far. The window shows the editor; this keeps what the sheet must commit,
// and hands that text out once only, however the window's focus moves meanwhile.
class SheetEditor {
public:
    // What the sheet sends to the edited cell.
    struct Commit {
        GridCoord cell;
        std::string text;
    };

    // Shows the editor over `cell` with the placement's text.
    void Open(SheetDisplay& display, GridCoord cell, const SheetEditorPlacement& placement);
    // Hides the editor, the typed text dropped; answers whether it showed.
    bool Dismiss(SheetDisplay& display);
    // The typed text for the cell, nullopt while hidden. The editor is hidden before
    // the text is handed out: hiding moves the focus, and a focus change commits, which
    // must then find nothing left to commit.
    std::optional<Commit> Take(SheetDisplay& display);
    // The window reports every change of the text.
    void TextChanged(std::string text) { text_ = std::move(text); }

    bool Visible() const { return visible_; }
    const std::string& Text() const { return text_; }
    GridCoord Cell() const { return cell_; }

private:
    bool visible_ = false;
    GridCoord cell_;
    std::string text_;
};
