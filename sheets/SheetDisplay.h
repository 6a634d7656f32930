#pragma once
#include "cells/cmcCellCapsule.h"
#include "foundation/FontSpec.h"

#include <string>

// Windows virtual-key codes: the cell cases compare commands against KeyCommand(key), so
// the sheet speaks these codes whatever the window system; the shell maps its keys to
// them through one table.
enum VirtualKey : int {
    kVkBack = 8,
    kVkReturn = 13,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33, // Page Up
    kVkNext = 34,  // Page Down
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkF1 = 112,
    kVkF12 = 123,
};

// Mouse buttons as the sheet tells them apart.
enum class SheetButton { Left, Middle, Right };

// Where and how the in-place editor shows: the cell's rectangle (grid client
// coordinates, one pixel off the bottom), its font and vertical placement (0 top,
// 1 centred, 2 bottom: a rectangle taller than one line gets a one-line editor placed
// so), and the text with its selection.
struct SheetEditorPlacement {
    CellRect rect;
    FontSpec font;
    int vertPlacement = 0;
    std::string text;
    int selStart = 0;
    int selLength = 0;
    int maxLength = 0; // the most characters it takes; 0 for the window's own limit
};

// What a shown sheet needs of its window. The sheet core decides everything; the
// window only shows it. A sheet without a window (printing, the lint, tests of the
// build) has none, and then every call does nothing.
class SheetDisplay {
public:
    virtual ~SheetDisplay() = default;

    // Schedules a repaint; repaints are coalesced and never run inside the call.
    virtual void InvalidateCell(int col, int row) = 0;
    virtual void InvalidateAll() = 0;
    // The sheet's title shows table state (the access icons): schedules its repaint.
    // Windows without a title ignore it.
    virtual void InvalidateTitle() {}
    // Replaces the title's text and font colour (a 32-bit colour value) and repaints it.
    // Windows without a title ignore it.
    virtual void SetTitleLabel(const std::string& /*text*/, uint32_t /*colour*/) {}
    // The scroll position or sizes changed: scroll bars follow, everything repaints.
    virtual void GeometryChanged() = 0;
    // Paints what is pending now: before a pause between follow-up commands, so the
    // user sees each step.
    virtual void RepaintNow() = 0;
    // Pop-up grids that fit their cells have none; their cursor wraps at the edges.
    virtual bool HasScrollBars() const = 0;

    virtual bool GridHasFocus() const = 0;
    virtual void FocusGrid() = 0;
    // Shift as it was with the last key or mouse event.
    virtual bool ShiftDown() const = 0;

    virtual void ShowEditor(const SheetEditorPlacement& placement) = 0;
    // Hiding never commits: the sheet has taken the text already when it asks.
    virtual void HideEditor() = 0;
    virtual bool EditorHasFocus() const = 0;

    // Makes the pop-up menu of that name ready (built once per name) and answers the
    // menu's token: the main menu mirrors its items from it, and its items ask the
    // sheet about the current cell with it. Null where there is no window.
    virtual const void* PrepareMenu(const std::string& menuName) { return nullptr; }
    // Pops the pop-up menu of that name at a point of the grid's client area.
    virtual void PopupMenu(const std::string& menuName, int x, int y) = 0;
    // A pop-up sheet's choice is made: its window closes.
    virtual void ClosePopup() = 0;
};

// Stands in for the window of a sheet that has none (printing, the lint, builds): shows
// nothing and holds no focus. A test window overrides what it watches.
class NoSheetDisplay : public SheetDisplay {
public:
    void InvalidateCell(int, int) override {}
    void InvalidateAll() override {}
    void GeometryChanged() override {}
    void RepaintNow() override {}
    bool HasScrollBars() const override { return true; }
    bool GridHasFocus() const override { return false; }
    void FocusGrid() override {}
    bool ShiftDown() const override { return false; }
    void ShowEditor(const SheetEditorPlacement&) override {}
    void HideEditor() override {}
    bool EditorHasFocus() const override { return false; }
    void PopupMenu(const std::string&, int, int) override {}
    void ClosePopup() override {}
};
