/*
 * Builds and drives the whole program in-process for tests. The delegating constructors all end in
 * one private constructor, which installs optional real dialogs, builds the ProgramFrame over
 * in-memory user settings, the shipped data folder and a temporary documents folder, then creates,
 * shows and settles the main window. Helpers act as a person would, clicking tree nodes, cells and
 * menu items through QTest, and each ends with Settle, which advances the ManualScheduler before
 * delivering queued and deferred-delete events. RadioProgramHarness adds a simulated radio and a
 * loop that steps virtual time one millisecond at a time.
 */
#include "tests/support/ProgramHarness.h"

#include "foundation/CellIds.h"
#include "foundation/indEnviron.h"
#include "image/cmcEeprom.h"
#include "platform/qt/IniSettingsStore.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiTree.h"
#include "tests/support/FixedInstanceLock.h"
#include "tests/support/SheetCells.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace testing_support {

// The user settings reach the program through a StoreView over the harness's store rather than
// being handed over, and the lock is a FixedInstanceLock fixed at State::First.
ProgramFrame::Sources ProgramHarness::MakeSources(MemorySettingsStore& user, const TempFolder& folder,
                                                  std::string systemLanguage)
{
    ProgramFrame::Sources sources;
    sources.dataDir = R5520_DATA_DIR;
    sources.lock = std::make_unique<FixedInstanceLock>(platform::InstanceLock::State::First);
    sources.userSettings = std::make_unique<StoreView>(user);
    // The installation values the program ships (the revision among them).
    sources.machineSettings = std::make_unique<platform::IniSettingsStore>(
        QString::fromUtf8(R5520_DATA_DIR "/machine.ini"), platform::IniSettingsStore::Mode::ReadOnly);
    // A fixed 1920 by 1080 screen keeps the program's layout the same on every machine.
    sources.screen = {1920, 1080};
    sources.measurer = std::make_unique<platform::QtTextMeasurer>();
    sources.documentsFolder = folder.Path().string();
    sources.systemLanguage = std::move(systemLanguage);
    return sources;
}

// The prompter is declared before the Scoped member that installs it, so it exists when installed;
// destruction runs in reverse, so the Scoped goes before the prompter it names.
struct ProgramHarness::RealDialogs {
    explicit RealDialogs(platform::QtPrompter::Presence presence) : prompter(platform::QtPrompter::FileDialogs::Widgets, presence) {}
    platform::QtPrompter prompter;
    platform::PrompterService::Scoped installed{prompter};
};

// Binds the run to ownSettings_, which is declared before userSettings and frame_ and so is
// constructed before they use it.
ProgramHarness::ProgramHarness(Dialogs dialogs) : ProgramHarness(ownSettings_, dialogs) {}

ProgramHarness::ProgramHarness(MemorySettingsStore& kept, Dialogs dialogs) : ProgramHarness(kept, dialogs, {}) {}

ProgramHarness::ProgramHarness(MemorySettingsStore& kept, std::string systemLanguage)
    : ProgramHarness(kept, Dialogs::Scripted, std::move(systemLanguage))
{
}

// realDialogs_ is declared before frame_, so a real prompter is installed before the program is
// built. Real maps to Presence::Person, Unattended to Presence::Nobody, and Scripted creates none.
ProgramHarness::ProgramHarness(MemorySettingsStore& kept, Dialogs dialogs, std::string systemLanguage)
    : userSettings(kept), realDialogs_(dialogs == Dialogs::Scripted ? nullptr
                                                : std::make_unique<RealDialogs>(
                                                      dialogs == Dialogs::Real ? platform::QtPrompter::Presence::Person
                                                                               : platform::QtPrompter::Presence::Nobody)),
      frame_(MakeSources(userSettings, folder, std::move(systemLanguage)))
{
    form_ = std::make_unique<TForm1>(frame_.Controller());
    form_->SetOwnLoopLevel(0); // Settle delivers the window's events, outside any loop
    form_->show();
    form_->activateWindow();
    (void)QTest::qWaitForWindowExposed(form_.get());
    // The first Settle delivers what was queued while the window was built and shown.
    Settle();
}

ProgramHarness::~ProgramHarness()
{
    // Resetting in the destructor body lets the deferred deletes below run while frame_ still
    // exists.
    form_.reset();
    // What the window retired goes before the controller does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramHarness::Settle(uint32_t ms)
{
    // Time moves before events are delivered. Deferred deletes are sent separately because
    // processEvents does not run DeferredDelete events outside an event loop.
    scheduler.AdvanceBy(ms);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramHarness::ShowLanguage(int language)
{
    // The language is set in the shared environment first, because SwitchLanguage works from it.
    EnvironService::Current().Language = language;
    Controller().SwitchLanguage();
    Settle();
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
    // A collapsed ancestor would hide the item and give it an empty visual rect, so each ancestor
    // is expanded before the item is scrolled into view and clicked at its centre.
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    // Waits the tree's change delay plus 60 ms; for example, a 300 ms delay settles 360 ms.
    Settle(static_cast<uint32_t>(tree.ChangeDelay()) + 60);
}

const TreeNode& ProgramHarness::NodeOf(const std::string& reference)
{
    // Returns the first node in tree order whose cell is a CallSheet with `reference` as its
    // parameter.
    for (const TreeNode* node : Tree().Nodes().InOrder())
        if (node->Cell().Label == CallSheet && node->Cell().Param == reference)
            return *node;
    throw std::logic_error("no tree node opens " + reference);
}

SheetView& ProgramHarness::ShownSheet()
{
    auto* view = qobject_cast<SheetView*>(form_->SheetWidget());
    if (!view)
        throw std::logic_error("the main window shows no sheet");
    return *view;
}

SheetView& ProgramHarness::TypeIntoCell(const std::string& reference, int32_t label, const QString& text)
{
    return TypeIntoCellWhere(reference, text, [label](const cmcCellObj& cell) { return cell.Label == label; });
}

SheetView& ProgramHarness::TypeIntoCell(const std::string& reference, int32_t label, int32_t index,
                                        const QString& text)
{
    return TypeIntoCellWhere(reference, text, [label, index](const cmcCellObj& cell) {
        return cell.Label == label && cell.Index == index;
    });
}

SheetView& ProgramHarness::TypeIntoCellWhere(const std::string& reference, const QString& text,
                                             const std::function<bool(const cmcCellObj&)>& wanted)
{
    OpenNode(reference);
    SheetView& view = ShownSheet();
    // Guards against the click having left another sheet, or none, on show.
    if (view.Sheet().GetSheetRef() != reference)
        throw std::logic_error(reference + " did not open");
    const GridGeometry& grid = view.Sheet().Grid();
    // The scan runs row by row, left to right, so the first match is the topmost, then leftmost.
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (!wanted(view.Sheet().GetCell(col, row)))
                continue;
            QTest::mouseClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                              Centre(grid.GetCellRect(col, row)));
            // The first character goes to the grid, which opens the in-place editor; the rest is
            // typed into that editor. `text` must therefore be non-empty, and its first character
            // must be Latin-1.
            QTest::keyClick(&view.Grid(), text.at(0).toLatin1());
            QTest::keyClicks(&view.Editor(), text.mid(1));
            return view;
        }
    throw std::logic_error(reference + " has no such cell");
}

void ProgramHarness::ChooseFromMenu(const QString& name)
{
    // Looks the item up by object name among all descendants of the menu bar, including submenus.
    QAction* item = form_->menuBar()->findChild<QAction*>(name);
    if (!item)
        throw std::logic_error("the main menu has no item " + name.toStdString());
    item->trigger();
    Settle();
}

void ProgramHarness::ChooseFromShownMenu(const char* item)
{
    QMenu* menu = nullptr;
    // When several pop-up menus are visible, the last one in the top-level list is taken.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
            menu = shown;
    if (!menu)
        throw std::logic_error("no pop-up menu shows");
    auto* action = menu->findChild<QAction*>(item);
    // The menu is hidden before the checks, so it is closed even when they throw, and before the
    // action runs, as after a real click.
    menu->hide();
    if (!action || !action->isEnabled())
        throw std::logic_error(std::string("the pop-up menu offers no ") + item);
    action->trigger();
    Settle();
}

RadioProgramHarness::RadioProgramHarness(SimRadio::Transport transport, SimRadioConfig config,
                                         const cmcEeprom& memory, Dialogs dialogs)
    : ProgramHarness(dialogs)
{
    StartRadio(transport, std::move(config), memory);
}

RadioProgramHarness::RadioProgramHarness(MemorySettingsStore& kept, SimRadio::Transport transport,
                                         SimRadioConfig config, const cmcEeprom& memory)
    : ProgramHarness(kept)
{
    StartRadio(transport, std::move(config), memory);
}

void RadioProgramHarness::StartRadio(SimRadio::Transport transport, SimRadioConfig config, const cmcEeprom& memory)
{
    // The radio's memory size is taken from the image, so the copy below fills it exactly.
    config.memorySize = memory.Size();
    radio_ = std::make_unique<SimRadio>(transport, std::move(config));
    if (!radio_->IsReady())
        throw std::runtime_error("the simulated radio has no line");
    std::ranges::copy(memory.Bytes(), radio_->Memory().begin());
    // Only a pseudo-terminal needs COM3 mapped to the slave path; the optional holds that mapping
    // for the harness's lifetime.
    if (transport == SimRadio::Transport::Pty)
        ports_.emplace(std::map<int, std::string>{{kComPort, radio_->DevicePath()}});
}

bool RadioProgramHarness::RunGuiUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    constexpr uint32_t kEventsEveryMs = 5;
    // Each pass advances 1 ms of virtual time and sleeps 20 µs of real time, and events are
    // delivered on passes 0, 5, 10 and so on; a 1000 ms limit therefore costs 20 ms of sleep and
    // 200 event passes.
    for (uint32_t t = 0; !done() && t < limitMs; ++t) {
        scheduler.AdvanceBy(1);
        // A pseudo-terminal moves its bytes through a kernel worker, in real time.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        if (t % kEventsEveryMs == 0) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // done() is asked once more after the loop, so the result is the final state.
    return done();
}

bool RadioProgramHarness::RunUntilCloneRests(uint32_t limitMs, const std::function<void()>& onStep)
{
    const bool rested = RunGuiUntil(
        [&] {
            // onStep runs at every check: once before each step and once more at the end.
            if (onStep)
                onStep();
            return !Controller().IsCloneChainRunning() && !Controller().CloneMan().IsBusy();
        },
        limitMs);
    // The Settle after the loop adds 60 ms of virtual time and flushes the remaining events.
    Settle();
    return rested;
}

void ProgramHarness::ChooseFromFileMenu(const QString& name)
{
    QMenuBar& bar = *form_->menuBar();
    // The File menu is taken to be the menu of the bar's first action. QList::value answers null
    // past the end, so a bar with no actions fails the check.
    QMenu* file = bar.actions().value(0) ? bar.actions().value(0)->menu() : nullptr;
    if (!file)
        throw std::logic_error("the main window has no File menu");
    file->popup(bar.mapToGlobal(QPoint(0, bar.height())));
    (void)QTest::qWaitForWindowExposed(file);
    // Only direct children count, so items of submenus never match.
    QAction* item = file->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (!item || !item->isVisible() || !item->isEnabled())
        throw std::logic_error("the File menu offers no " + name.toStdString());
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
    // The menu is hidden after the click in case the click did not close it.
    file->hide();
    Settle();
}

} // namespace testing_support
