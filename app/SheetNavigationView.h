#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cmcCellObj;
class cuiSheet;

// What opening sheets needs of the main window: its sheet area and its category tree.
class SheetNavigationView {
public:
    virtual ~SheetNavigationView() = default;

    // Whether the window is on screen (a sheet is opened only then).
    virtual bool IsShowing() const = 0;

    // Shows a built sheet in the sheet area; the window owns it from now on.
    virtual void ShowSheet(std::unique_ptr<cuiSheet> sheet) = 0;
    // Takes the shown sheet off the bus, hides it, announces that it closes and deletes
    // it once no handler of it can be running. Nothing when none is shown.
    virtual void RetireSheet() = 0;
    // Moves the keyboard focus to the sheet (true) or to the tree.
    virtual void FocusSheet(bool onSheet) = 0;
    // Whether the tree holds the keyboard focus.
    virtual bool TreeHasFocus() const = 0;

    // Replaces the category tree with one built from definition `name`; its selection
    // changes reach the controller after `changeDelayMs` of rest. No node is selected yet.
    virtual void BuildTree(const std::string& name, int changeDelayMs) = 0;
    virtual bool HasTree() const = 0;
    virtual void AppendToTreeRoot(const std::string& suffix) = 0;
    // The cell of the selected node; null when none.
    virtual const cmcCellObj* SelectedTreeCell() const = 0;
    // Selects the first node whose cell names `reference`; false when none does.
    virtual bool SelectTreeNode(std::string_view reference) = 0;
    virtual void SelectFirstTreeNode() = 0;
    // Clears every mark, then marks the nodes whose sheets the lists name.
    virtual void MarkTree(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) = 0;
    // Deletes the nodes whose cell carries Flag`flag`, with the nodes under them.
    virtual void RemoveTreeNodes(int flag) = 0;
    // The sheet references of the nodes that open a sheet, in tree order, among the
    // first `nodes` nodes (TreeNodes::kAllNodes: every node).
    virtual std::vector<std::string> TreeSheetReferences(int nodes) const = 0;
};
