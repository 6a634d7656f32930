#include "tests/support/ProgramHarness.h"

#include "platform/qt/QtTextMeasurer.h"
#include "sheets/widgets/iuiTree.h"
#include "tests/support/FixedInstanceLock.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QEvent>
#include <QTest>

#include <stdexcept>

namespace testing_support {

ProgramFrame::Sources ProgramHarness::MakeSources(MemorySettingsStore& user, const TempFolder& folder)
{
    ProgramFrame::Sources sources;
    sources.dataDir = R5520_DATA_DIR;
    sources.lock = std::make_unique<FixedInstanceLock>(platform::InstanceLock::State::First);
    sources.userSettings = std::make_unique<StoreView>(user);
    sources.screen = {1920, 1080};
    sources.measurer = std::make_unique<platform::QtTextMeasurer>();
    sources.documentsFolder = folder.Path().string();
    return sources;
}

ProgramHarness::ProgramHarness() : frame_(MakeSources(userSettings, folder))
{
    form_ = std::make_unique<TForm1>(frame_.Controller());
    form_->show();
    form_->activateWindow();
    (void)QTest::qWaitForWindowExposed(form_.get());
    Settle();
}

ProgramHarness::~ProgramHarness()
{
    form_.reset();
    // What the window retired goes before the controller does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramHarness::Settle(uint32_t ms)
{
    scheduler.AdvanceBy(ms);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

iuiTree& ProgramHarness::Tree()
{
    iuiTree* tree = form_->Tree();
    if (!tree)
        throw std::logic_error("the main window shows no tree");
    return *tree;
}

void ProgramHarness::ClickTreeNode(const TreeNode& node)
{
    iuiTree& tree = Tree();
    QTreeWidgetItem* item = tree.ItemOf(node);
    if (!item)
        throw std::logic_error("the node is not in the tree");
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    Settle(static_cast<uint32_t>(tree.ChangeDelay()) + 60);
}

void ProgramHarness::ChooseFromFileMenu(const QString& name)
{
    QMenuBar& bar = *form_->menuBar();
    QMenu* file = bar.actions().value(0) ? bar.actions().value(0)->menu() : nullptr;
    if (!file)
        throw std::logic_error("the main window has no File menu");
    file->popup(bar.mapToGlobal(QPoint(0, bar.height())));
    (void)QTest::qWaitForWindowExposed(file);
    QAction* item = file->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (!item || !item->isVisible() || !item->isEnabled())
        throw std::logic_error("the File menu offers no " + name.toStdString());
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
    file->hide();
    Settle();
}

} // namespace testing_support
