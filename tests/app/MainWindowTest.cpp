// The real main window, built as the program builds it and driven as a person would:
// menus, tool bar, tree, sheets, saving with the keyboard and closing with changes.
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/ShippedTree.h"

#include "foundation/CellIds.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"
#include "image/ListLayout.h"
#include "image/cmcQcfFile.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/cuiMenu.h"
#include "sheets/widgets/cuiToolBar.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using testing_support::ProgramHarness;

class MainWindowTest : public testing::Test {
protected:
    // The tree's nodes that open a sheet.
    std::vector<const TreeNode*> SheetNodes()
    {
        std::vector<const TreeNode*> nodes;
        for (const TreeNode* node : program.Tree().Nodes().InOrder())
            if (node->Cell().Label == CallSheet)
                nodes.push_back(node);
        return nodes;
    }
    // A saved clone-data file loaded as the program loads one, over the template; the
    // load's code in `code`.
    cmcEeprom LoadSaved(const std::string& path, int& code)
    {
        cmcEeprom loaded;
        loaded.Assign(program.Controller().Document().Template());
        cmcQcfFile file;
        file.AttachImage(loaded);
        PrepareModelFile(file, 0);
        code = file.Load(path, MakeCloneRanges(2)).code;
        return loaded;
    }
    // An edit of the document, as a cell makes it: the comment bytes.
    void EditComment(const char* text)
    {
        uint8_t bytes[16] = {};
        std::memcpy(bytes, text, std::strlen(text));
        program.Controller().CurrentImage().WriteBlock(0x702, bytes, sizeof bytes);
    }

    ProgramHarness program;
};

TEST_F(MainWindowTest, ShowsTheMainMenuTheToolBarWithPicturesAndTheTree)
{
    TForm1& form = program.Form();
    QStringList shown;
    for (const QAction* action : form.menuBar()->actions())
        shown.push_back(action->text());
    QStringList defined;
    for (const auto& item : form.Menu().Items().Root().Children())
        defined.push_back(QString::fromStdString(item->Caption()));
    EXPECT_EQ(shown, defined);
    EXPECT_EQ(shown.size(), 8);
    EXPECT_EQ(shown.value(0), "&File");

    int buttons = 0;
    for (QToolBar* bar : form.ToolBar().Bars()) {
        EXPECT_FALSE(bar->isMovable());
        for (const QAction* action : bar->actions())
            if (!action->isSeparator()) {
                ++buttons;
                EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            }
    }
    EXPECT_EQ(buttons, 10);
    EXPECT_EQ(form.contextMenuPolicy(), Qt::NoContextMenu);

    EXPECT_EQ(SheetNodes().size(), testing_support::kShippedTreeSheets);
    EXPECT_TRUE(program.Tree().isVisible());
    // The idle task opened the first node's sheet.
    ASSERT_NE(program.OpenSheet(), nullptr);
    EXPECT_EQ(program.OpenSheet()->GetSheetRef(), SheetNodes().front()->Cell().Param);
    EXPECT_TRUE(form.SheetWidget()->isVisible());
    EXPECT_EQ(form.windowTitle().toStdString(), program.Controller().Document().Caption());

    if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
        form.grab().save(QString::fromUtf8(folder) + "/main_window.png");
}

// The window system appends the application's display name to every title that does not
// end with it ("Cloning - R5520 Clone Programmer"); with none set, each window's title
// shows whole, as the window gives it.
TEST_F(MainWindowTest, NoDisplayNameIsAppendedToTheWindowTitles)
{
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(MainWindowTest, EveryTreeNodeOpensItsSheetAndItsNodeAgainKeepsIt)
{
    for (const TreeNode* node : SheetNodes()) {
        SCOPED_TRACE(node->Cell().Param);
        program.ClickTreeNode(*node);
        cuiSheet* sheet = program.OpenSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetSheetRef(), node->Cell().Param);
        ASSERT_NE(program.Form().SheetWidget(), nullptr);
        EXPECT_FALSE(program.Form().SheetWidget()->grab().isNull());

        program.ClickTreeNode(*node);
        EXPECT_EQ(program.OpenSheet(), sheet);
    }
    // Each sheet retired was deleted, not left beside the open one.
    EXPECT_EQ(program.Form().findChildren<cuiGrid*>().size(), 1);
}

// Ctrl+S reaches the Save item; the item's cell runs the controller's Save, which with
// an untitled document asks for a file and writes it.
// Ctrl+S on an untitled document asks where to save it, once, and writes a file that
// loads back equal.
TEST_F(MainWindowTest, CtrlSSavesTheDocumentToAFileThatLoadsBackEqual)
{
    auto* save = program.Form().menuBar()->findChild<QAction*>("CL_Menu_File_Save");
    ASSERT_NE(save, nullptr);
    int triggered = 0;
    QObject::connect(save, &QAction::triggered, [&triggered] { ++triggered; });
    const std::string path = program.folder.Path("saved.qcf").string();
    program.prompter.fileAnswers.push_back(path);
    EditComment("SAVED");
    QTest::keyClick(&program.Form(), Qt::Key_S, Qt::ControlModifier);
    program.Settle();
    EXPECT_EQ(triggered, 1);

    ASSERT_EQ(program.prompter.files.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(program.Controller().Document().FileName(), path);
    EXPECT_FALSE(program.Form().isWindowModified());
    EXPECT_TRUE(program.Form().windowTitle().startsWith("saved.qcf"));
    int code = -1;
    const cmcEeprom loaded = LoadSaved(path, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(loaded.Equals(program.Controller().CurrentImage()));
}

TEST_F(MainWindowTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    EditComment("CHANGED");
    program.prompter.answers = {platform::Prompter::Answer::Cancel};
    program.Form().close();
    program.Settle();
    EXPECT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_TRUE(program.Form().isVisible());

    program.prompter.answers = {platform::Prompter::Answer::No};
    program.Form().close();
    program.Settle();
    EXPECT_EQ(program.prompter.boxes.size(), 2u);
    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_EQ(program.OpenSheet(), nullptr);
}

TEST_F(MainWindowTest, TheCloneLockDisablesTheWindowAndRefusesClose)
{
    program.Controller().SetInteractionLock(true);
    EXPECT_FALSE(program.Form().menuBar()->isEnabled());
    EXPECT_FALSE(program.Form().centralWidget()->isEnabled());
    program.Form().close();
    program.Settle();
    EXPECT_TRUE(program.Form().isVisible());
    EXPECT_TRUE(program.prompter.boxes.empty());
    program.Controller().SetInteractionLock(false);
    EXPECT_TRUE(program.Form().menuBar()->isEnabled());
}

// The controller follows whether the application is the active one.
TEST_F(MainWindowTest, TheControllerFollowsTheApplicationsActiveState)
{
    for (const Qt::ApplicationState state : {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive,
                                             Qt::ApplicationHidden}) {
        emit qApp->applicationStateChanged(state);
        EXPECT_EQ(program.Controller().IsActive(), state == Qt::ApplicationActive) << state;
    }
}

} // namespace

namespace {

// Where the channel list shows a channel's receive frequency.
GridCoord ReceiveFrequencyCell(cuiSheet& sheet, int channel)
{
    const GridGeometry& grid = sheet.Grid();
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            if (const cmcCellObj& cell = sheet.GetCell(col, row); cell.Label == CL_ChL_FreqR && cell.Index == channel)
                return {col, row};
    return {};
}

// A person types a receive frequency into the channel list and presses Enter: the
// image holds it, the cell shows it, and the caption marks the document modified.
TEST_F(MainWindowTest, AFrequencyTypedIntoTheChannelListReachesTheImage)
{
    auto* view = qobject_cast<SheetView*>(program.Form().SheetWidget());
    ASSERT_NE(view, nullptr);
    cuiSheet& sheet = view->Sheet();
    ASSERT_EQ(sheet.GetSheetRef(), "[St_Channels]GI_Sheet_ChannelList");
    const GridCoord at = ReceiveFrequencyCell(sheet, 0);
    ASSERT_GE(at.col, 0);
    QTest::mouseClick(view->Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                      testing_support::Centre(sheet.Grid().GetCellRect(at.col, at.row)));
    ASSERT_EQ(sheet.Grid().Col(), at.col);
    ASSERT_EQ(sheet.Grid().Row(), at.row);

    QTest::keyClick(&view->Grid(), Qt::Key_1);
    ASSERT_TRUE(view->Editor().isVisible()) << "the first key opens the in-place editor";
    QTest::keyClicks(&view->Editor(), "4200");
    QTest::keyClick(&view->Editor(), Qt::Key_Return);
    program.Settle();

    datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
    record.LoadAt(kListChannel, 0);
    EXPECT_EQ(record.RxFreq, 14200000u);
    EXPECT_TRUE(program.Form().isWindowModified());
    EXPECT_FALSE(view->Editor().isVisible());
}

} // namespace

namespace {

// An edit still in the in-place editor is part of what Ctrl+S saves: the editor is
// committed before the image is written, so the file holds it and the document is clean.
TEST_F(MainWindowTest, CtrlSWithTheEditorOpenSavesTheEdit)
{
    auto* view = qobject_cast<SheetView*>(program.Form().SheetWidget());
    ASSERT_NE(view, nullptr);
    cuiSheet& sheet = view->Sheet();
    const GridCoord at = ReceiveFrequencyCell(sheet, 0);
    QTest::mouseClick(view->Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                      testing_support::Centre(sheet.Grid().GetCellRect(at.col, at.row)));
    QTest::keyClick(&view->Grid(), Qt::Key_7);
    QTest::keyClicks(&view->Editor(), "100");
    ASSERT_TRUE(view->Editor().isVisible());

    const std::string path = program.folder.Path("edited.qcf").string();
    program.prompter.fileAnswers.push_back(path);
    QTest::keyClick(&view->Editor(), Qt::Key_S, Qt::ControlModifier);
    program.Settle();

    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(program.Form().isWindowModified());
    int code = -1;
    cmcEeprom loaded = LoadSaved(path, code);
    ASSERT_EQ(code, 0);
    datCh record(program.Controller().Model(), &loaded);
    record.LoadAt(kListChannel, 0);
    EXPECT_EQ(record.RxFreq, 7100000u);
}

} // namespace

namespace {

// The Communication menu ticks the port in use; choosing another moves the tick and the
// setting, as the menu shows it the next time it opens.
TEST_F(MainWindowTest, ThePortMenuTicksThePortInUse)
{
    QMenuBar& bar = *program.Form().menuBar();
    QMenu* ports = nullptr;
    for (QAction* top : bar.actions())
        if (top->menu() && top->menu()->findChild<QAction*>("CL_Menu_Port_Com[2]"))
            ports = top->menu();
    ASSERT_NE(ports, nullptr);
    const auto ticked = [&](int port) {
        emit ports->aboutToShow(); // the menu asks its cells before it shows
        const QString name = QStringLiteral("CL_Menu_Port_Com[%1]").arg(port);
        const QAction* item = ports->findChild<QAction*>(name);
        return item && item->isChecked();
    };
    EnvironService::Current().ComPort = 1;
    EnvironService::Current().UseNetwork = 0;
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(2));

    ports->findChild<QAction*>("CL_Menu_Port_Com[2]")->trigger();
    program.Settle();
    EXPECT_EQ(EnvironService::Current().ComPort, 2);
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(2));
}

} // namespace

// A large growth is handled in events of modest weight: the resize, then the new
// backing store in an event of its own, then the repaint. What the window then holds,
// grown and shrunk back, is the whole window as a fresh paint of every pane draws it.
TEST_F(MainWindowTest, AResizedWindowsStoreIsMadeInAnEventOfItsOwnAndHoldsTheWholeRepaint)
{
    program.OpenNode("[St_Channels]GI_Sheet_ChannelList");
    TForm1& form = program.Form();
    program.Settle();
    for (const QSize size : {QSize(1500, 950), form.size()}) {
        form.resize(size);
        ASSERT_NE(form.backingStore(), nullptr);
        EXPECT_NE(form.backingStore()->size(), size) << "not within the resize";
        QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
        EXPECT_EQ(form.backingStore()->size(), size) << "in a posted event, without the repaint";

        program.Settle();
        const auto* held = dynamic_cast<const QImage*>(form.backingStore()->paintDevice());
        ASSERT_NE(held, nullptr);
        const QImage drawn = form.grab().toImage().convertToFormat(held->format());
        ASSERT_EQ(drawn.size(), held->size());
        EXPECT_TRUE(drawn == *held) << "the window holds what a fresh paint draws at " << size.width() << "x"
                                    << size.height();
    }
}
