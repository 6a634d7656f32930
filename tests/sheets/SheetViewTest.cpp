/*
 * Tests for SheetView, each wrapping a cuiSheet built from the fixture's definition. QTest sends
 * keys, wheel turns, clicks and drags to the view's grid or its viewport, and each test reads the
 * effect back from the sheet (current cell, marks, column widths), from the commands the fixture
 * records, or from the menus the view's onPopupMenu hook reports. Open builds the sheet, forces
 * every column to 40 and every row to 20, shows and activates the window, focuses the grid and
 * clears the recorded calls, so each test starts from the same layout. The two key-mapping tests
 * call SheetView's static helpers with no window, and the shipped channel list test builds its
 * sheet from the data directory's overlay.
 */
#include "sheets/widgets/SheetView.h"

#include "cells/CommandCells.h"
#include "cells/FlexCells.h"
#include "cells/MiscCells.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/MenuItems.h"
#include "sheets/StoredColumnWidths.h"
#include "sheets/iuiSh_Mch.h"
#include "foundation/EventIds.h"
#include "tests/sheets/InteractionFixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

using testing_support::InteractionFixture;

class SheetViewTest : public InteractionFixture {
protected:
    // The view owns the sheet, and the callbacks set in Open capture this, so the view is
    // destroyed here in the body, before any member of this class or of InteractionFixture is
    // destroyed.
    ~SheetViewTest() override { view.reset(); }

    // The fixture's sheet in a window, all columns 40 wide and rows 20 high.
    SheetView& Open(const std::string& key = "S")
    {
        // The view builds the cell pop-up menu from these appended lines, so they go into the
        // table along with the sheet's own definition.
        std::vector<std::string> lines = Definition().Lines(key);
        // The cells' pop-up menu, which the view builds for the current cell.
        lines.insert(lines.end(), {"#GI_PMenu_List_BasicCell", "{(%CT_PopupMenu.)}", "#GI_PMenu_List_Body",
                                   "+&Copy {(%CT_PopupMenu.CL_PMenu_Copy)}", "#"});
        // The sheet reads its definition from table by key, so the lines must be set before the
        // sheet is made.
        table.SetTable(lines);
        auto made = std::make_unique<cuiSheet>(context, table, key);
        // Cell notifications go to the fixture's Called, which answers through answer and records
        // what Commands() later returns; pause lengths are only collected.
        made->SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return Called(capsule, notify); });
        made->SetPause([this](int ms) { pauses.push_back(ms); });
        made->Build();
        // These sizes are set after Build and override whatever the definition gave, so Inside and
        // every cell rectangle used below rest on 40 x 20 cells.
        for (int col = 0; col < made->Grid().ColCount(); ++col)
            made->Grid().SetColWidth(col, 40);
        for (int row = 0; row < made->Grid().RowCount(); ++row)
            made->Grid().SetRowHeight(row, 20);
        // A raw pointer is kept before ownership moves into the view, and it stays valid only
        // while view holds the sheet.
        sheet = made.get();
        view = std::make_unique<SheetView>(std::move(made), host.bus);
        // The menu is recorded, not shown, with its name and global position, so the right-click
        // and menu-key tests can check both.
        view->onPopupMenu = [this](const std::string& name, QPoint at) { menus.push_back({name, at}); };
        view->resize(320, 240);
        view->show();
        // Key clicks go to the grid and some tests check hasFocus, so the window must be exposed
        // and active and the grid focused before a test starts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->Grid().setFocus();
        QApplication::processEvents();
        // Notifications raised while the window opened are dropped, so Commands() holds only what
        // a test itself caused.
        calls.clear();
        return *view;
    }

    QPoint Inside(int col, int row) const
    {
        // The point is 5 pixels inside the cell's top-left corner, in the viewport coordinates
        // GetCellRect gives, which is where the mouse events are sent; with 40 x 20 cells it
        // always lies inside the cell.
        const CellRect rect = sheet->Grid().GetCellRect(col, row);
        return {rect.left + 5, rect.top + 5};
    }

    // Typing a digit into a cell opens the editor with it, as the frequency cases do.
    void DigitsOpenTheEditor()
    {
        // For a digit key, Command '5' gives DisplayText "5" and SelStart 1, so the editor opens
        // holding the digit with the caret after it; any other command gets None and opens
        // nothing.
        answer = [](cmcCellCapsule& capsule) {
            if (capsule.Command >= '0' && capsule.Command <= '9') {
                capsule.DisplayText = std::string(1, static_cast<char>(capsule.Command));
                capsule.SelStart = 1;
                return CellAnswer::InPlace;
            }
            return CellAnswer::None;
        };
    }

    std::unique_ptr<SheetView> view;
    std::vector<std::pair<std::string, QPoint>> menus;
};

TEST(SheetViewKeys, OneTableMapsQtKeysToTheSheetsCodes)
{
    const std::pair<int, int> table[] = {
        {Qt::Key_Left, 37},  {Qt::Key_Right, 39},     {Qt::Key_Up, 38},      {Qt::Key_Down, 40},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_Home, 36},    {Qt::Key_End, 35},
        {Qt::Key_F1, 112},   {Qt::Key_F12, 123},      {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27}, {Qt::Key_Backspace, 8}, {Qt::Key_Space, 32},   {Qt::Key_A, 0},
    };
    for (const auto& [qtKey, code] : table)
        EXPECT_EQ(SheetView::VirtualKeyOf(qtKey), code) << qtKey;
    // Shifted left by eight bits, the codes give 37 * 256 = 9472 and 39 * 256 = 9984.
    EXPECT_EQ(SheetView::VirtualKeyOf(Qt::Key_Left) * 256, 9472);
    EXPECT_EQ(SheetView::VirtualKeyOf(Qt::Key_Right) * 256, 9984);
}

TEST(SheetViewKeys, TheTypedCharacterComesFromTheKeyWhenTheTextIsEmpty)
{
    struct Case {
        int key;
        QString text;
        int character;
    };
    // Keys with empty text take their own code, and keys with text give its character, but text
    // "é" yields 0, and so does Left, which has neither text nor an entry.
    const Case cases[] = {
        {Qt::Key_Return, "", 13}, {Qt::Key_Enter, "", 13}, {Qt::Key_Backspace, "", 8}, {Qt::Key_Escape, "", 27},
        {Qt::Key_Space, "", 32},  {Qt::Key_5, "5", '5'},   {Qt::Key_A, "a", 'a'},       {Qt::Key_E, "é", 0},
        {Qt::Key_Left, "", 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        EXPECT_EQ(SheetView::CharacterOf(event), c.character) << c.key;
    }
}

TEST_F(SheetViewTest, TypingInACellThenEnterReachesTheCellWithTheTypedText)
{
    SheetView& v = Open();
    DigitsOpenTheEditor();
    sheet->SetCurrentCell(kFreqR, 2);
    QTest::keyClick(&v.Grid(), Qt::Key_5);
    ASSERT_TRUE(v.Editor().isVisible());
    EXPECT_EQ(v.Editor().text(), "5");
    EXPECT_TRUE(v.Editor().hasFocus());
    QTest::keyClicks(&v.Editor(), "00");
    // The digits typed so far are dropped, so only the commit made by Return is counted.
    calls.clear();
    QTest::keyClick(&v.Editor(), Qt::Key_Return);
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cell, &sheet->GetCell(kFreqR, 2));
    EXPECT_EQ(sent[0].typedText, "500");
    EXPECT_EQ(sent[0].editMode, CellEditMode::Typed);
    // After the commit the editor hides and focus returns to the grid, so further keys move the
    // cursor again.
    EXPECT_FALSE(v.Editor().isVisible());
    EXPECT_TRUE(v.Grid().hasFocus());
}

// A site sheet retitles its window's title label on the refresh event: the text and its
// colour show.
TEST_F(SheetViewTest, ASiteSheetRetitlesTheTitleLabel)
{
    // A site sheet with one fixed column and row; its window title starts as the definition's
    // TitleString.
    table.SetTable(Definition("(TitleString=Sites)(FixedCols=1)(FixedRows=1)").Lines("S"));
    auto site = std::make_unique<iuiSh_Mch>(context, table, "S");
    site->SetParam("R 9,1");
    site->Build();
    view = std::make_unique<SheetView>(std::move(site), host.bus);
    ASSERT_NE(view->TitleLabel(), nullptr);
    EXPECT_EQ(view->TitleLabel()->text(), "Sites");
    // The refresh event on the bus makes the sheet rebuild its title text and colour from its
    // parameter.
    host.bus.Send(EV_RefreshBankSheet);
    EXPECT_EQ(view->TitleLabel()->text(), " Sites - Site:  2  (Left CH -   -1)");
    EXPECT_EQ(view->TitleLabel()->palette().color(QPalette::WindowText), QColor(255, 255, 0)); // 65535
}

TEST_F(SheetViewTest, EscapeInTheEditorCancels)
{
    SheetView& v = Open();
    DigitsOpenTheEditor();
    sheet->SetCurrentCell(kFreqR, 2);
    QTest::keyClick(&v.Grid(), Qt::Key_7);
    ASSERT_TRUE(v.Editor().isVisible());
    calls.clear();
    QTest::keyClick(&v.Editor(), Qt::Key_Escape);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(v.Editor().isVisible());
    EXPECT_TRUE(v.Grid().hasFocus());
    // Hiding the editor takes its focus; after these events run, the cancel must still have sent
    // nothing.
    QApplication::processEvents();
    EXPECT_TRUE(Commands().empty()) << "losing the focus after a cancel commits nothing";
}

TEST_F(SheetViewTest, LeavingTheEditorCommits)
{
    SheetView& v = Open();
    DigitsOpenTheEditor();
    sheet->SetCurrentCell(kFreqR, 2);
    QTest::keyClick(&v.Grid(), Qt::Key_4);
    ASSERT_TRUE(v.Editor().hasFocus());
    calls.clear();
    // Moving focus from the open editor back to the grid commits what was typed, as Return would.
    v.Grid().setFocus();
    QApplication::processEvents();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].typedText, "4");
}

TEST_F(SheetViewTest, ShiftDownMarksWholeRows)
{
    SheetView& v = Open();
    sheet->SetCurrentCell(kFreqR, 1);
    // Shift+Down from row 1 moves to row 2 and marks both rows across each of the columns kName,
    // kFreqR and kMode.
    QTest::keyClick(&v.Grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet->Current(), At(kFreqR, 2));
    EXPECT_TRUE(sheet->Cursor().MarksPresent());
    for (const int row : {1, 2})
        for (const int col : {kName, kFreqR, kMode})
            EXPECT_TRUE(sheet->IsCellSelected(col, row)) << col << "," << row;
    // A plain move with no Shift clears the marks.
    QTest::keyClick(&v.Grid(), Qt::Key_Down);
    EXPECT_FALSE(sheet->Cursor().MarksPresent());
}

TEST_F(SheetViewTest, TheWheelMovesOneRowPerNotch)
{
    SheetView& v = Open();
    sheet->SetCurrentCell(kName, 4);
    // Each turn sends one wheel event with the given vertical delta to the viewport, at the point
    // inside cell (kName, 4).
    const auto turn = [&](int delta) {
        const QPointF at = Inside(kName, 4);
        QWheelEvent wheel(at, v.Grid().viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.Grid().viewport(), &wheel);
    };
    // A delta of -120 is one notch down, which moves the current cell one row, from 4 to 5; +120
    // moves it back.
    turn(-120);
    EXPECT_EQ(sheet->Current(), At(kName, 5));
    turn(120);
    EXPECT_EQ(sheet->Current(), At(kName, 4));
    // Four partial turns of -30 add up to -120, one full notch, so together they move exactly one
    // row.
    for (int i = 0; i < 4; ++i)
        turn(-30);
    EXPECT_EQ(sheet->Current(), At(kName, 5));
}

// Past the last row in view each notch scrolls the view by a row: the current row's
// colour moves along, and the window shows what a full repaint shows.
TEST_F(SheetViewTest, WheelStepsThatScrollShowWhatAFullRepaintShows)
{
    SheetView& v = Open();
    // At this height only a few 20-high rows fit, so five steps down from row 1 pass the last row
    // in view and force scrolling.
    v.resize(320, 110);
    sheet->SetCurrentCell(kName, 1);
    QApplication::processEvents();
    // The image is grabbed from the screen, so it shows what is actually drawn after the scroll,
    // not a fresh paint.
    const auto shown = [&v] { return v.screen()->grabWindow(v.winId(), 0, 0, v.width(), v.height()).toImage(); };
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const QPointF at(10, 30);
        QWheelEvent wheel(at, v.Grid().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.Grid().viewport(), &wheel);
        QApplication::processEvents();
        const QImage stepped = shown();
        // The whole viewport is repainted; the screen after that must match, pixel for pixel, what
        // the scroll step left.
        v.Grid().viewport()->update();
        QApplication::processEvents();
        EXPECT_EQ(stepped, shown());
    }
    // Without this check the images could match simply because nothing ever scrolled.
    EXPECT_GT(sheet->Grid().TopRow(), 2) << "the steps scrolled";
}

TEST_F(SheetViewTest, ArrowsAndAClickMoveTheCursor)
{
    SheetView& v = Open();
    sheet->SetCurrentCell(kName, 1);
    QTest::keyClick(&v.Grid(), Qt::Key_Right);
    EXPECT_EQ(sheet->Current(), At(kFreqR, 1));
    QTest::keyClick(&v.Grid(), Qt::Key_PageDown);
    // PageDown moves the current cell from row 1 to row 7 in the same column.
    EXPECT_EQ(sheet->Current(), At(kFreqR, 7));
    QTest::mouseClick(v.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Inside(kMode, 2));
    EXPECT_EQ(sheet->Current(), At(kMode, 2));
    QTest::mouseClick(v.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Inside(4, 3));
    // Column 4, row 3 is a hole, so the click leaves the current cell where it was.
    EXPECT_EQ(sheet->Current(), At(kMode, 2)) << "a hole cannot be chosen";
}

TEST_F(SheetViewTest, DraggingAFixedRowBorderStoresTheWidthClamped)
{
    SheetView& v = Open("Listed");
    // Each drag presses 1 pixel inside the right edge of column kFreqR's header cell, moves dx
    // pixels and releases there.
    const auto drag = [&](int dx) {
        const CellRect header = sheet->Grid().GetCellRect(kFreqR, 0);
        const QPoint edge(header.right - 1, header.top + 5);
        QTest::mousePress(v.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, edge);
        QMouseEvent move(QEvent::MouseMove, edge + QPoint(dx, 0), v.Grid().viewport()->mapToGlobal(edge + QPoint(dx, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v.Grid().viewport(), &move);
        QTest::mouseRelease(v.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(dx, 0));
    };
    // Dragging 35 pixels left from 40 would give 5, but the width stops at 10.
    drag(-35);
    EXPECT_EQ(sheet->Grid().ColWidth(kFreqR), 10);
    // From 10, a 50-pixel drag right gives 60.
    drag(50);
    EXPECT_EQ(sheet->Grid().ColWidth(kFreqR), 60);
    // Destroying the view destroys the sheet, and after that the width 60 can be read back from
    // the environment under the sheet's key.
    view.reset();
    EXPECT_EQ(environ->RegReadInt("Display/ListedW/colwidth", std::to_string(kFreqR)), 60);
}

TEST_F(SheetViewTest, RightClickAndTheMenuKeyPopTheCellsMenu)
{
    SheetView& v = Open();
    sheet->SetCurrentCell(kName, 1);
    // A right-click first makes the clicked cell current, then reports the menu at the click point
    // in global coordinates.
    QTest::mouseClick(v.Grid().viewport(), Qt::RightButton, Qt::NoModifier, Inside(kMode, 4));
    EXPECT_EQ(sheet->Current(), At(kMode, 4));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].first, "GI_PMenu_List");
    EXPECT_EQ(menus[0].second, v.Grid().viewport()->mapToGlobal(Inside(kMode, 4)));
    // The menu key has no mouse position, so the menu appears at the current cell's bottom-left
    // corner.
    QTest::keyClick(&v.Grid(), Qt::Key_Menu);
    ASSERT_EQ(menus.size(), 2u);
    const CellRect rect = sheet->Grid().GetCellRect(kMode, 4);
    EXPECT_EQ(menus[1].second, v.Grid().viewport()->mapToGlobal(QPoint(rect.left, rect.bottom)));
}

// The menu the view builds for the current cell is the one the sheet speaks for: the
// main menu mirrors its items by its token, and the sheet hands it its current cell.
TEST_F(SheetViewTest, TheCellsMenuIsBuiltAndIsAboutTheSheetsCurrentCell)
{
    SheetView& v = Open();
    v.Grid().setFocus();
    sheet->SetCurrentCell(kMode, 4);
    QTest::mouseClick(v.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Inside(kMode, 4));
    // The sheet's menu token is the view-built MenuItems, so it can be cast and inspected
    // directly.
    const auto* menu = static_cast<const MenuItems*>(sheet->MenuToken());
    // The token is the built menu itself, with the definition's item.
    const auto& items = menu->Root().Children();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Caption(), "&Copy");
    EXPECT_EQ(menu->PopupCell(), &sheet->GetCell(kMode, 4));
    // Retiring the sheet clears the menu's cell, so the menu no longer refers to a cell of a
    // closing sheet.
    sheet->Retire();
    EXPECT_EQ(menu->PopupCell(), nullptr) << "a retired sheet is about no cell";
}

TEST_F(SheetViewTest, ARetiredViewGoesLaterAndItsSheetNoLongerListens)
{
    SheetView& v = Open();
    // The fixture starts recording bus events, so the closing event can be counted.
    ListenToBus();
    QPointer<SheetView> watched(&v);
    // Retire leaves the view to be deleted later, so ownership is released first; the QPointer
    // shows when that deletion has happened.
    SheetView* raw = view.release();
    raw->Retire();
    EXPECT_TRUE(sheet->IsClosing());
    EXPECT_EQ(CountEvents(EV_ObjectClosing), 1);
    EXPECT_FALSE(raw->isVisible());
    // Deferred deletes run only when these posted events are delivered, and only then does the
    // view go.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// The shipped channel list, built and painted as the program shows it, to look at.
TEST(SheetViewShipped, TheChannelListPaints)
{
    // The cell cases are registered on the host before the sheet is built, so each cell in the
    // shipped definition gets its procedure.
    testing_support::FakeCellHost host;
    RegisterFlexCells(host.cases);
    RegisterMiscCells(host.cases);
    RegisterCommandCells(host.cases);
    testing_support::ScopedEnviron environ;
    cmcGTex texts;
    // Open must return a positive result, or nothing the sheet needs would be found.
    ASSERT_GT(texts.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL"), 0);
    GTexService::Scoped installed(texts);
    platform::QtTextMeasurer measurer;
    // The sheet reads its texts, environment and text measurement through this context, which must
    // outlive the view.
    SheetContext context{texts, *environ, measurer};
    auto made = std::make_unique<cuiSheet>(context, texts, "GI_Sheet_ChannelList");
    cuiSheet& sheet = *made;
    SheetView view(std::move(made), host.bus);
    view.resize(720, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_NE(view.TitleLabel(), nullptr);
    EXPECT_EQ(view.TitleLabel()->text(), QString::fromStdString(sheet.GetTitle()));
    EXPECT_EQ(view.TitleLabel()->textFormat(), Qt::PlainText);
    const QImage image = view.grab().toImage();
    // Every third pixel in each direction is sampled into a set; more than four distinct colours
    // means more than a blank window was drawn.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "title, headers, cells and text all show";
    // The header cells take their model's button-face colour.
    const CellRect header = sheet.Grid().GetCellRect(0, 0);
    // The image is of the whole view, so the header's corner is mapped from viewport to view
    // coordinates first.
    const QPoint corner = view.Grid().viewport()->mapTo(&view, QPoint(header.left + 1, header.top + 1));
    EXPECT_EQ(image.pixelColor(corner), view.palette().color(QPalette::Button));
    // The picture is saved only when R5520_SHEET_PNG names a file.
    if (const char* file = std::getenv("R5520_SHEET_PNG"))
        image.save(file);
    view.close();
}

} // namespace
