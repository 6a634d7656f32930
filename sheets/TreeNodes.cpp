/*
 * Keeps the category tree's nodes owned by one vector indexed by Id, with raw parent, child and
 * top-level pointers laid over them. InOrder and Range walk those pointers depth first, so a node
 * that RemoveWithFlag detaches drops out of every later walk while Node(id) still reaches it. The
 * mutating methods find the owned node again by its Id.
 */
#include "sheets/TreeNodes.h"

#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "sheets/TreeBody.h"

#include <algorithm>

namespace {

int Rank(TreeOverlay overlay)
{
    // The enum's own values put Error below Warning, so the rank is taken here instead: Error 2,
    // Warning 1, None 0.
    switch (overlay) {
    case TreeOverlay::Error: return 2;
    case TreeOverlay::Warning: return 1;
    case TreeOverlay::None: break;
    }
    return 0;
}

} // namespace

void TreeNodes::Build(cmcGTex& table, std::string_view name)
{
    const std::string basicCell = table.GetLine(std::string(name) + "_BasicCell", 0);
    Build(basicCell, WalkTreeBody(ReadTreeBody(table, name)));
}

void TreeNodes::Build(std::string_view basicCell, const TreeBodyLayout& body)
{
    topLevel_.clear();
    nodes_.clear();
    defaultCell_ = cmcCellObj();
    defaultCell_.Parse(basicCell);
    for (const TreeBodyNode& line : body.nodes) {
        auto node = std::make_unique<TreeNode>();
        node->id_ = static_cast<int>(nodes_.size());
        node->cell_ = std::make_unique<cmcCellObj>();
        node->cell_->Parse(line.cellText, nullptr, &defaultCell_);
        node->caption_ = node->cell_->Text();
        node->imageIndex_ = node->cell_->ImageIndex;
        if (line.parent < 0) {
            topLevel_.push_back(node.get());
        } else {
            // The layout lists parents before their children, so line.parent already indexes a
            // built node; nodes_.at throws on an index that does not.
            node->parent_ = nodes_.at(static_cast<size_t>(line.parent)).get();
            node->parent_->children_.push_back(node.get());
        }
        // Moving the unique_ptr leaves the TreeNode at its address, so the pointers stored above
        // stay valid as nodes_ grows.
        nodes_.push_back(std::move(node));
    }
}

std::vector<const TreeNode*> TreeNodes::InOrder() const
{
    std::vector<TreeNode*> order;
    for (TreeNode* top : topLevel_)
        AppendRange(top, order);
    return {order.begin(), order.end()};
}

std::vector<std::string> TreeNodes::SheetReferences(int nodes) const
{
    std::vector<const TreeNode*> order = InOrder();
    // Any other count outside 0 .. size - 1 keeps every node. With 10 nodes, -5 or 40 gives all
    // ten, 3 gives the first three, and 0 gives none.
    if (nodes != kAllNodes && nodes >= 0 && static_cast<size_t>(nodes) < order.size())
        order.resize(static_cast<size_t>(nodes));
    std::vector<std::string> references;
    for (const TreeNode* node : order)
        if (node->Cell().Label == CallSheet && !node->Cell().Param.empty())
            references.push_back(node->Cell().Param);
    return references;
}

void TreeNodes::SetExpanded(const TreeNode& node, bool expanded) { Mutable(node).expanded_ = expanded; }

void TreeNodes::SetCaption(const TreeNode& node, std::string caption) { Mutable(node).caption_ = std::move(caption); }

void TreeNodes::ClearOverlays(const TreeNode& start)
{
    for (TreeNode* node : Range(start))
        node->overlay_ = TreeOverlay::None;
}

int TreeNodes::MarkMatches(const TreeNode& start, const std::vector<std::string>& texts, TreeOverlay overlay)
{
    int matches = 0;
    for (TreeNode* node : Range(start)) {
        const std::string& param = node->Cell().Param;
        if (param.empty() || std::find(texts.begin(), texts.end(), param) == texts.end())
            continue;
        ++matches;
        Mark(*node, overlay);
        // The mark must show where the node can be seen: on every folder that hides it.
        for (TreeNode* above = node->parent_; above; above = above->parent_)
            if (!above->expanded_)
                Mark(*above, overlay);
    }
    return matches;
}

int TreeNodes::RefreshBankIcons(const TreeNode& start, const std::function<BankState(int bank)>& stateOf)
{
    int changed = 0;
    for (TreeNode* node : Range(start)) {
        const auto bank = BankOfReference(node->Cell().Param);
        if (!bank)
            continue;
        const int icon = BankIcon(stateOf(*bank));
        if (icon != node->imageIndex_) {
            node->imageIndex_ = icon;
            ++changed;
        }
    }
    return changed;
}

const TreeNode* TreeNodes::RenameBank(const TreeNode& start, int bank, std::string_view name)
{
    for (TreeNode* node : Range(start)) {
        // An optional holding no bank never equals `bank`, so nodes that name no bank are passed
        // over.
        if (BankOfReference(node->Cell().Param) == bank) {
            node->caption_ = name;
            return node;
        }
    }
    return nullptr;
}

std::vector<const TreeNode*> TreeNodes::RemoveWithFlag(int flag)
{
    std::vector<const TreeNode*> taken;
    // The walk uses the order taken before any removal. Nodes under one already taken are marked
    // removed_ and skipped, so only the topmost flagged node of a branch is answered.
    for (const TreeNode* candidate : InOrder()) {
        TreeNode& node = Mutable(*candidate);
        if (node.removed_ || !node.Cell().Flag(flag))
            continue;
        for (TreeNode* below : Range(node))
            below->removed_ = true;
        auto& siblings = node.parent_ ? node.parent_->children_ : topLevel_;
        // The node is still in its parent's list here, because any node whose ancestor was taken
        // is skipped above.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
        taken.push_back(&node);
    }
    return taken;
}

std::vector<TreeNode*> TreeNodes::Range(const TreeNode& start)
{
    std::vector<TreeNode*> range;
    AppendRange(&Mutable(start), range);
    return range;
}

void TreeNodes::AppendRange(TreeNode* start, std::vector<TreeNode*>& out)
{
    std::vector<TreeNode*> pending{start};
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        out.push_back(node);
        // Children go on the stack reversed, so the first child is popped next. A with children B
        // and C gives A, then B, then B's range, then C.
        pending.insert(pending.end(), node->children_.rbegin(), node->children_.rend());
    }
}

void TreeNodes::Mark(TreeNode& node, TreeOverlay overlay)
{
    // A mark only rises: None gives way to either overlay and a warning gives way to an error,
    // never the other way.
    if (Rank(overlay) > Rank(node.overlay_))
        node.overlay_ = overlay;
}

std::string BankNodeCaption(cmcGTex& table, std::string_view treeName, int bank)
{
    // This builds a fresh model from the table, so captions changed at run time in another tree
    // play no part.
    TreeNodes definition;
    definition.Build(table, treeName);
    for (const TreeNode* node : definition.InOrder())
        if (BankOfReference(node->Cell().Param) == bank)
            return node->Caption();
    return {};
}
