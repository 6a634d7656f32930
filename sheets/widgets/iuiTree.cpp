/*
 * Adds bank handling to the category tree: two bus events update the bank nodes from the first
 * node on, and the view is shown again only when the model reports a change.
 */
#include "sheets/widgets/iuiTree.h"

iuiTree::iuiTree(QWidget* parent, cmcGTex& table, std::string name, QList<QIcon> images, ListContext& lists,
                 cmcEvMan& bus)
    : cuiTree(parent, table, std::move(name), std::move(images), bus), lists_(lists)
{
    Bus().AddListener<&iuiTree::OnEvent>(this);
}

iuiTree::~iuiTree() { Bus().RemoveListener<&iuiTree::OnEvent>(this); }

void iuiTree::RefreshBankIcons(const TreeNode& start)
{
    // Each bank's state comes from lists_; a count of zero changed nodes leaves the view alone.
    if (MutableNodes().RefreshBankIcons(start, [this](int bank) { return BankStateOf(lists_, bank); }) > 0)
        ShowNodes();
}

void iuiTree::RenameBank(const TreeNode& start, int bank, std::string_view name)
{
    if (MutableNodes().RenameBank(start, bank, name))
        ShowNodes();
}

void iuiTree::OnEvent(const cmcEvent& event)
{
    const TreeNode* first = Nodes().First();
    // An empty tree ignores both events.
    if (!first)
        return;
    if (event.Id == EV_RefreshTreeBanks)
        RefreshBankIcons(*first);
    else if (event.Id == EV_RenameBankNode)
        RenameBank(*first, static_cast<int>(event.P2), event.Text());
}
