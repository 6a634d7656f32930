/*
 * Shows a TreeNodes model in a read-only QTreeWidget: each item stores its node's Id under
 * Qt::UserRole, and items_ maps an Id back to its item, so NodeOf and ItemOf translate both ways.
 * Build rebuilds the model, the items and their look. Every edit made through the model is
 * followed by ShowNodes, which writes only captions and icons that changed. A selection change
 * starts the delay task, whose end runs the change hook. Expanding and collapsing are written back
 * to the model, and the closing of the parent control hides the tree and runs the owner's hook.
 */
#include "sheets/widgets/cuiTree.h"

#include "foundation/EventObjects.h"
#include "platform/qt/QtFontSpec.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

cuiTree::cuiTree(QWidget* parent, cmcGTex& table, std::string name, QList<QIcon> images, cmcEvMan& bus)
    : QTreeWidget(parent), parentControl_(parent), table_(table), name_(std::move(name)), images_(std::move(images)), bus_(bus),
      changeTask_(cmcTask::Create())
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The same extent sizes the composed marked icons in IconFor.
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize(QSize(extent, extent));
    ApplyDefaultCellLook();

    // The task's end runs OnChangeDelayOver, which runs the change hook.
    changeTask_->SetCallback<&cuiTree::OnChangeDelayOver>(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnCurrentItemChanged(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnExpandedOrCollapsed(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnExpandedOrCollapsed(item, false); });
    // Removed first in the destructor, before the items are cleared.
    bus_.AddListener<&cuiTree::OnEvent>(this);
}

cuiTree::~cuiTree()
{
    bus_.RemoveListener<&cuiTree::OnEvent>(this);
    // The base class deletes the items after this object's members are gone: no
    // selection signal may reach them then.
    blockSignals(true);
    clear();
}

void cuiTree::Build()
{
    // clear() deletes every item, so items_ holds dangling pointers until it is emptied on the
    // next line, before the model is rebuilt.
    clear();
    items_.clear();
    nodes_.Build(table_, name_);
    // The default cell comes from the new definition, so the look is applied again.
    ApplyDefaultCellLook();
    AddItems();
    ShowNodes();
    // Expanding emits itemExpanded, so the model records the first node as expanded and the expand
    // hook runs.
    if (const TreeNode* first = nodes_.First())
        expandItem(ItemOf(*first));
}

const cmcCellObj* cuiTree::GetSelectedCell() const
{
    // No current item gives no node, and so a null cell.
    const TreeNode* node = NodeOf(currentItem());
    return node ? &node->Cell() : nullptr;
}

// A change of current item starts the change delay, as a user's pick would.
void cuiTree::SelectNode(const TreeNode* node) { setCurrentItem(node ? ItemOf(*node) : nullptr); }

void cuiTree::SetCaption(const TreeNode& node, std::string caption)
{
    nodes_.SetCaption(node, std::move(caption));
    ShowNodes();
}

void cuiTree::ClearOverlays(const TreeNode& start)
{
    nodes_.ClearOverlays(start);
    ShowNodes();
}

int cuiTree::MarkMatches(const TreeNode& start, const std::vector<std::string>& texts, TreeOverlay overlay)
{
    const int matches = nodes_.MarkMatches(start, texts, overlay);
    ShowNodes();
    return matches;
}

void cuiTree::RemoveNodesWithFlag(int flag)
{
    // Deleting an item also deletes the items under it.
    for (const TreeNode* node : nodes_.RemoveWithFlag(flag))
        delete ItemOf(*node); // its children go with it
    // Every removed node's slot is nulled, including children whose items went with their
    // parent's, so ItemOf never returns a deleted item.
    for (int id = 0; id < nodes_.NodeCount(); ++id)
        if (nodes_.Node(id).IsRemoved())
            items_[static_cast<size_t>(id)] = nullptr;
}

QTreeWidgetItem* cuiTree::ItemOf(const TreeNode& node) const
{
    // An Id beyond items_ gives null.
    const auto id = static_cast<size_t>(node.Id());
    return id < items_.size() ? items_[id] : nullptr;
}

void cuiTree::ShowNodes()
{
    for (const TreeNode* node : nodes_.InOrder()) {
        QTreeWidgetItem* item = ItemOf(*node);
        const QString caption = QString::fromUtf8(node->Caption());
        // Text and icon cache keys are compared, so unchanged items are left untouched.
        if (item->text(0) != caption)
            item->setText(0, caption);
        const QIcon icon = IconFor(node->ImageIndex(), node->Overlay());
        if (item->icon(0).cacheKey() != icon.cacheKey())
            item->setIcon(0, icon);
    }
}

const TreeNode* cuiTree::NodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const int id = item->data(0, Qt::UserRole).toInt();
    // An Id the model does not have gives null.
    return id >= 0 && id < nodes_.NodeCount() ? &nodes_.Node(id) : nullptr;
}

void cuiTree::AddItems()
{
    // A child's item hangs from its parent's item found through items_, so the walk relies on
    // InOrder giving each parent before its children.
    items_.assign(static_cast<size_t>(nodes_.NodeCount()), nullptr);
    for (const TreeNode* node : nodes_.InOrder()) {
        auto* item = node->Parent() ? new QTreeWidgetItem(ItemOf(*node->Parent())) : new QTreeWidgetItem(this);
        item->setData(0, Qt::UserRole, node->Id());
        items_[static_cast<size_t>(node->Id())] = item;
    }
}

// The tree shows its captions in the default cell's font and colours, and keeps the
// selection as visible when the focus is elsewhere: it tells which sheet is open.
void cuiTree::ApplyDefaultCellLook()
{
    const cmcCellObj& cell = nodes_.DefaultCell();
    QPalette look = palette();
    if (cell.Font) {
        setFont(platform::ToQFont(*cell.Font));
        look.setColor(QPalette::Text, platform::ToQColor(cell.Font->colour, look));
    }
    look.setColor(QPalette::Base, platform::ToQColor(cell.Color, look));
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    setPalette(look);
}

// A marked picture is drawn once per picture and mark, with the mark in its lower
// right quarter, and reused for every node that shows it.
QIcon cuiTree::IconFor(int image, TreeOverlay overlay)
{
    // An unmarked picture is returned as it is and never cached.
    if (overlay == TreeOverlay::None)
        return Picture(image);
    // Keyed by picture and mark, e.g. picture 3 with an error mark is composed once.
    const auto key = std::make_pair(image, overlay);
    if (const auto found = composedIcons_.find(key); found != composedIcons_.end())
        return found->second;
    const QSize size = iconSize();
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels, and its pixel ratio lets the painting below use
    // logical coordinates.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        Picture(image).paint(&painter, QRect(QPoint(0, 0), size));
        // The mark size rounds up: a 16x16 icon gets an 8x8 mark at (8,8), and a 15x15 icon an 8x8
        // mark at (7,7).
        const QSize markSize((size.width() + 1) / 2, (size.height() + 1) / 2);
        const QRect markRect(QPoint(size.width() - markSize.width(), size.height() - markSize.height()), markSize);
        // An error mark takes kErrorImage; any other mark takes kWarningImage.
        Picture(overlay == TreeOverlay::Error ? kErrorImage : kWarningImage).paint(&painter, markRect);
    }
    return composedIcons_[key] = QIcon(pixmap);
}

// An index outside the list, e.g. -1, gives an empty icon.
QIcon cuiTree::Picture(int image) const { return image >= 0 && image < images_.size() ? images_[image] : QIcon(); }

void cuiTree::OnEvent(const cmcEvent& event)
{
    // Only an event that IsObjectClosing matches to the parent control counts; a tree without a
    // parent control ignores them all.
    if (!parentControl_ || !IsObjectClosing(event, parentControl_))
        return;
    hide();
    // The hook is copied, since it may drop the tree.
    if (const auto hook = onParentClosing_)
        hook();
}

// Each change starts the task again, so the hook runs once the selection has rested for the delay.
void cuiTree::OnCurrentItemChanged() { changeTask_->Start(changeDelayMs_); }

void cuiTree::OnExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded)
{
    // The model keeps the expanded state that the view reports.
    if (const TreeNode* node = NodeOf(item))
        nodes_.SetExpanded(*node, expanded);
    if (const auto hook = onExpandCollapse_)
        hook();
}

// A hook may delete the tree (later) or rebuild it: it gets a copy, so nothing of this
// object is used once it runs.
void cuiTree::OnChangeDelayOver()
{
    changeTask_->Start(-1);
    if (const auto hook = onChange_)
        hook();
}
