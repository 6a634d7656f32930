#pragma once
#include "sheets/widgets/cuiTree.h"

#include <string_view>

class ListContext;

// The category tree of this model: the bank nodes show their bank's state in their
// picture and take the bank's name when it is renamed.
class iuiTree : public cuiTree {
    Q_OBJECT
public:
    // `lists` answers the banks' channels for the pictures.
    iuiTree(QWidget* parent, cmcGTex& table, std::string name, QList<QIcon> images, ListContext& lists,
            cmcEvMan& bus = EvManService::Current());
    ~iuiTree() override;

    // Every bank node of the start node's range takes its bank's picture.
    void RefreshBankIcons(const TreeNode& start);
    // The first bank node of the start node's range whose bank is `bank` takes the name.
    void RenameBank(const TreeNode& start, int bank, std::string_view name);

private:
    // EV_RefreshTreeBanks and EV_RenameBankNode, from the first node.
    void OnEvent(const cmcEvent& event);

    ListContext& lists_;
};
