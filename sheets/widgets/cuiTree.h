#pragma once
#include "foundation/cmcEvMan.h"
#include "foundation/cmcTask.h"
#include "sheets/TreeNodes.h"

#include <QIcon>
#include <QList>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class cmcGTex;

// The category tree: a read-only tree view over a TreeNodes model, one item per node,
// each item keyed to its node (and so to the node's cell). It is built from a text-table
// definition, picks its pictures from the caller's list and shows the warning and error
// marks over them.
//
// Its owner holds it through a QPointer: when the parent control announces that it
// closes (EV_ObjectClosing), the tree hides and asks its owner to drop it, and the owner
// deletes it later; the tree never deletes itself.
class cuiTree : public QTreeWidget {
    Q_OBJECT
public:
    // Picture of a node marked with an error, and of one marked with a warning.
    static constexpr int kErrorImage = 11;
    static constexpr int kWarningImage = 10;

    // `images` are the pictures in the order of the program's tree image list. The tree
    // reads the definition `name` from `table` (cell models from the main texts) and
    // listens on `bus` until it goes.
    cuiTree(QWidget* parent, cmcGTex& table, std::string name, QList<QIcon> images,
            cmcEvMan& bus = EvManService::Current());
    ~cuiTree() override;

    // Builds the nodes from the definition and expands the first one; the tree takes the
    // default cell's font and colours.
    void Build();

    // The cell of the selected node; null when none is selected.
    const cmcCellObj* GetSelectedCell() const;
    const TreeNodes& Nodes() const { return nodes_; }
    // Selects the node (null: none).
    void SelectNode(const TreeNode* node);
    void SetCaption(const TreeNode& node, std::string caption);

    void ClearOverlays(const TreeNode& start);
    int MarkMatches(const TreeNode& start, const std::vector<std::string>& texts, TreeOverlay overlay);
    // Deletes the nodes whose cell carries Flag`flag`, with the nodes under them.
    void RemoveNodesWithFlag(int flag);

    // How long the selection must rest before the change hook runs, in milliseconds.
    void SetChangeDelay(int ms) { changeDelayMs_ = ms < 0 ? 0 : ms; }
    int ChangeDelay() const { return changeDelayMs_; }
    // Runs once the selection has rested for the change delay.
    void SetOnChange(std::function<void()> hook) { onChange_ = std::move(hook); }
    // Runs after a node was expanded or collapsed.
    void SetOnExpandCollapse(std::function<void()> hook) { onExpandCollapse_ = std::move(hook); }
    // Runs when the parent control closes; the owner drops the tree.
    void SetOnParentClosing(std::function<void()> hook) { onParentClosing_ = std::move(hook); }

    // The item that shows the node; null for a node no longer in the tree.
    QTreeWidgetItem* ItemOf(const TreeNode& node) const;

protected:
    TreeNodes& MutableNodes() { return nodes_; }
    cmcEvMan& Bus() { return bus_; }
    // Shows the model's captions, pictures and marks on the items.
    void ShowNodes();

private:
    const TreeNode* NodeOf(const QTreeWidgetItem* item) const;
    void AddItems();
    void ApplyDefaultCellLook();
    QIcon IconFor(int image, TreeOverlay overlay);
    QIcon Picture(int image) const;
    void OnEvent(const cmcEvent& event);
    void OnCurrentItemChanged();
    void OnExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded);
    void OnChangeDelayOver();

    const QWidget* parentControl_; // whose closing ends the tree
    cmcGTex& table_;
    std::string name_;
    QList<QIcon> images_;
    cmcEvMan& bus_;
    TreeNodes nodes_;
    std::vector<QTreeWidgetItem*> items_; // by node Id; null once the node is deleted
    std::map<std::pair<int, TreeOverlay>, QIcon> composedIcons_;
    int changeDelayMs_ = 0;
    cmcTask::Ptr changeTask_;
    std::function<void()> onChange_;
    std::function<void()> onExpandCollapse_;
    std::function<void()> onParentClosing_;
};
