#pragma once
#include "cells/cmcCellObj.h"
#include "sheets/TreeBanks.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;
struct TreeBodyLayout;

// The marks a node shows over its picture. An error outranks a warning.
enum class TreeOverlay : int { None = -1, Error = 0, Warning = 1 };

// One node of the category tree: its cell (caption, picture and sheet reference come
// from it), where it hangs, and what the tree shows of it now.
class TreeNode {
public:
    // Stable for the model's life: the widget keys its items by it.
    int Id() const { return id_; }
    const cmcCellObj& Cell() const { return *cell_; }
    const TreeNode* Parent() const { return parent_; }
    const std::vector<TreeNode*>& Children() const { return children_; }
    const std::string& Caption() const { return caption_; }
    int ImageIndex() const { return imageIndex_; }
    TreeOverlay Overlay() const { return overlay_; }
    bool IsExpanded() const { return expanded_; }
    // Taken out of the tree; its cell lives on with the model.
    bool IsRemoved() const { return removed_; }

private:
    friend class TreeNodes;

    int id_ = 0;
    std::unique_ptr<cmcCellObj> cell_;
    TreeNode* parent_ = nullptr;
    std::vector<TreeNode*> children_;
    std::string caption_;
    int imageIndex_ = -1;
    TreeOverlay overlay_ = TreeOverlay::None;
    bool expanded_ = false;
    bool removed_ = false;
};

// The category tree without a window: the default cell, the nodes with their cells,
// and the operations the controller runs on them. A node taken out of the tree keeps
// its cell until the model goes, so no pointer to a cell it handed out can dangle.
//
// "The range of a node" below is the node and every node under it.
class TreeNodes {
public:
    TreeNodes() = default;
    TreeNodes(const TreeNodes&) = delete;
    TreeNodes& operator=(const TreeNodes&) = delete;

    // Replaces the nodes: the default cell from value 0 of name + "_BasicCell", the nodes
    // from name + "_Body" (see WalkTreeBody), each cell parsed with the default cell as
    // its parent; a node's caption and picture are its cell's text and image index.
    void Build(cmcGTex& table, std::string_view name);
    void Build(std::string_view basicCell, const TreeBodyLayout& body);

    const cmcCellObj& DefaultCell() const { return defaultCell_; }
    // The nodes in the tree, each before its children, siblings in order.
    std::vector<const TreeNode*> InOrder() const;
    const std::vector<TreeNode*>& TopLevel() const { return topLevel_; }
    // The sheet references of the nodes that open a sheet, in tree order, among the
    // first `nodes` nodes (every node by default).
    static constexpr int kAllNodes = -1;
    std::vector<std::string> SheetReferences(int nodes = kAllNodes) const;
    // The first node; null when the tree is empty.
    const TreeNode* First() const { return topLevel_.empty() ? nullptr : topLevel_.front(); }
    // Every node ever built, removed ones included, by Id (0 .. NodeCount() - 1).
    const TreeNode& Node(int id) const { return *nodes_.at(static_cast<size_t>(id)); }
    int NodeCount() const { return static_cast<int>(nodes_.size()); }

    void SetExpanded(const TreeNode& node, bool expanded);
    void SetCaption(const TreeNode& node, std::string caption);

    // Every node of the start node's range loses its mark.
    void ClearOverlays(const TreeNode& start);
    // Every node of the start node's range whose cell parameter equals one of the texts
    // (whole and exact; a node without a parameter names no sheet) gets the overlay, and
    // so does every collapsed node above it, which hides it. A node keeps an error when
    // marked with a warning. Answers the number of matching nodes.
    int MarkMatches(const TreeNode& start, const std::vector<std::string>& texts, TreeOverlay overlay);

    // Every bank node of the start node's range takes the picture of its bank's state.
    // Answers the number of nodes whose picture changed.
    int RefreshBankIcons(const TreeNode& start, const std::function<BankState(int bank)>& stateOf);
    // The first bank node of the range whose bank is `bank` gets the caption; answers
    // it, or null when there is none.
    const TreeNode* RenameBank(const TreeNode& start, int bank, std::string_view name);

    // Takes out of the tree every node whose cell carries Flag`flag`, with the nodes under
    // it. Answers the nodes taken out whose parent stays, in tree order.
    std::vector<const TreeNode*> RemoveWithFlag(int flag);

private:
    TreeNode& Mutable(const TreeNode& node) { return *nodes_.at(static_cast<size_t>(node.Id())); }
    // The start node and every node under it, each before its children.
    std::vector<TreeNode*> Range(const TreeNode& start);
    static void AppendRange(TreeNode* start, std::vector<TreeNode*>& out);
    static void Mark(TreeNode& node, TreeOverlay overlay);

    cmcCellObj defaultCell_;
    std::vector<std::unique_ptr<TreeNode>> nodes_;
    std::vector<TreeNode*> topLevel_;
};

// The label of a bank's node as the tree's definition `treeName` gives it (the caption of
// the first node whose sheet reference names the bank): what a new document names the
// bank's node again. Empty when no node names the bank.
std::string BankNodeCaption(cmcGTex& table, std::string_view treeName, int bank);
