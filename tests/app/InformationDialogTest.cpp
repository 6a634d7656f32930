// The information dialog: one sheet shown whole over one OK button, placed over its owner
// and inside the work area, released by every way out; and through the real main window,
// the radio information sheet.
#include "app/cuiInformation.h"

#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/RadioInfo.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/cuiGrid.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/ScopedEnviron.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A sheet of one caption column and `valueCols` value columns of `valueText`, under a title.
std::vector<std::string> InfoSheetTable(int valueCols, const std::string& valueText)
{
    std::string row = "{(Color=clBtnFace)}Caption";
    for (int c = 0; c < valueCols; ++c)
        row += "|{S}" + valueText;
    return {"#Info_Style", "(TitleString=Information)(FixedCols=1)", "#Info_BasicCell", "{<-WH(Color=clWindow)}",
            "#Info_Cells", row, row, "#", "#GI_CellWidthRegList", "#", "#End_Of_Ovl"};
}

// Counts the closing events of one sheet's grid.
struct ClosingCounter {
    const void* gridToken;
    int count = 0;
    static void On(void* context, const cmcEvent& event)
    {
        auto* self = static_cast<ClosingCounter*>(context);
        if (IsObjectClosing(event, self->gridToken))
            ++self->count;
    }
};

void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class InformationDialogTest : public testing::Test {
protected:
    InformationDialogTest()
    {
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
    }

    // The dialog over a sheet of the given table, as the window shows it.
    QPointer<cuiInformation> Open(std::vector<std::string> lines)
    {
        table.SetTable(std::move(lines));
        auto sheet = std::make_unique<cuiSheet>(SheetContext{table, *settings, measurer}, table, "Info");
        sheet->Build();
        QPointer<cuiInformation> dialog = new cuiInformation(owner, "Caption", std::move(sheet), bus, "OK");
        dialog->show();
        return dialog;
    }

    testing_support::FakeCellHost host; // the cells' host, the bus and virtual time
    testing_support::ScopedEnviron settings;
    testing_support::FixedTextMeasurer measurer;
    cmcGTex table;
    GTexService::Scoped texts{table};
    cmcEvMan& bus = host.bus;
    QWidget owner;
};

// The grid shows the whole sheet without scroll bars, and the client area is the sheet's
// panel over the button row, nothing more.
TEST_F(InformationDialogTest, TheClientIsTheWholeSheetAndTheButtonRow)
{
    QPointer<cuiInformation> dialog = Open(InfoSheetTable(2, "Value text"));
    cuiSheet& sheet = dialog->View()->Sheet();
    cuiGrid& grid = dialog->View()->Grid();
    EXPECT_EQ(grid.viewport()->size(), QSize(sheet.GetTotalWidth(), sheet.GetTotalHeight()));
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(grid.verticalScrollBar()->isVisible());
    EXPECT_EQ(dialog->View()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(dialog->ButtonRow()->y(), dialog->View()->height());
    EXPECT_EQ(dialog->height(), dialog->View()->height() + dialog->ButtonRow()->height());
    EXPECT_EQ(dialog->width(), dialog->View()->width());
    EXPECT_EQ(dialog->windowTitle(), "Caption");
    EXPECT_TRUE(dialog->OkButton()->isDefault());
    EXPECT_EQ(dialog->OkButton()->text(), "OK");
    EXPECT_FALSE(dialog->isModal());
    delete dialog;
}

// OK, Enter and Escape (on the grid, which would otherwise take them as the cell's keys)
// and the close button each close the dialog, which is then deleted with its sheet once
// the deferred deletes run: the sheet's closing event goes out then, and only then.
TEST_F(InformationDialogTest, EveryWayOutClosesAndDeletesTheDialog)
{
    struct Case {
        const char* name;
        std::function<void(cuiInformation&)> leave;
    };
    const Case cases[] = {
        {"OK", [](cuiInformation& d) { QTest::mouseClick(d.OkButton(), Qt::LeftButton); }},
        {"Escape", [](cuiInformation& d) { QTest::keyClick(&d.View()->Grid(), Qt::Key_Escape); }},
        {"Enter", [](cuiInformation& d) { QTest::keyClick(&d.View()->Grid(), Qt::Key_Return); }},
        {"close button", [](cuiInformation& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<cuiInformation> dialog = Open(InfoSheetTable(1, "Value"));
        ClosingCounter closings{dialog->View()->Sheet().GridToken()};
        bus.AddListener(&ClosingCounter::On, &closings);
        c.leave(*dialog);
        ASSERT_FALSE(dialog.isNull()) << "deleted while its handler may still run";
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(closings.count, 0);
        RunDeferredDeletes();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(closings.count, 1);
        bus.RemoveListener(&ClosingCounter::On, &closings);
    }
}

// A sheet wider than the screen keeps its full width, without scroll bars, and the
// dialog's left edge goes to the work area's.
TEST_F(InformationDialogTest, ASheetWiderThanTheScreenStartsAtTheWorkAreasLeftEdge)
{
    const Rect work = platform::GetMainWorkArea();
    QPointer<cuiInformation> dialog = Open(InfoSheetTable(12, std::string(30, 'W')));
    cuiSheet& sheet = dialog->View()->Sheet();
    ASSERT_GT(sheet.GetTotalWidth(), work.width);
    EXPECT_EQ(dialog->View()->Grid().viewport()->width(), sheet.GetTotalWidth());
    EXPECT_EQ(dialog->frameGeometry().left(), work.left);
    delete dialog;
}

// A sheet that fits is centred over its owner.
TEST_F(InformationDialogTest, ASheetThatFitsIsCentredOverItsOwner)
{
    QPointer<cuiInformation> dialog = Open(InfoSheetTable(1, "Value"));
    const QPoint offset = dialog->frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    delete dialog;
}

// The window's information command shows the radio's block in the information sheet.
TEST(InformationThroughTheWindow, TheSheetShowsTheRadiosModelAndSerialNumber)
{
    testing_support::ProgramHarness program;
    std::array<uint8_t, radio_info::kSize> block{};
    block.fill(' ');
    block[radio_info::kLengthOffset] = radio_info::kSize;
    block[radio_info::kModelOffset] = 0x31; // variant 1
    block[radio_info::kMapRevisionOffset] = 2;
    std::memcpy(&block[radio_info::kRevisionOffset], "1.02", 4);
    std::memcpy(&block[radio_info::kSerialOffset], "00120A0B0000BEEF", 16);
    program.Controller().SetRadioInformation(block);

    program.Form().ShowInformation("R5520 information", "GI_Sheet_CloneInfo");
    program.Settle();
    auto* dialog = program.Form().findChild<cuiInformation*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "R5520 information");

    cuiSheet& sheet = dialog->View()->Sheet();
    std::vector<std::string> shown;
    for (int row = 0; row < sheet.Grid().RowCount(); ++row) {
        cmcCellCapsule capsule;
        sheet.FillCellCapsule(1, row, capsule);
        capsule.Command = kCommandShow;
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        shown.push_back(capsule.DisplayText);
    }
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], "Australia");
    EXPECT_EQ(shown[1], "1.02");
    EXPECT_EQ(shown[5], "110048879") << "as the copy command copies it";
    // The cursor starts on the serial number, the one cell with the copy menu.
    testing_support::MemoryClipboard clipboard;
    sheet.MenuItemClick(CL_PMenu_WinCopy);
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{"110048879"});

    // Painted through the cell procedure, as a person sees it (R5520_SCREENSHOT_DIR keeps a copy).
    const QPixmap picture = dialog->grab();
    EXPECT_EQ(picture.size(), dialog->size());
    EXPECT_TRUE(picture.save(QString::fromStdString(program.folder.Path("information.png").string())));
    if (const char* keep = std::getenv("R5520_SCREENSHOT_DIR"))
        picture.save(QString(keep) + "/information.png");
    dialog->close();
    program.Settle();
}

// The controller reads the segment glyphs when it is built, and keeps them for the run.
TEST(InformationThroughTheWindow, TheControllerHoldsTheShippedGlyphs)
{
    testing_support::ProgramHarness program;
    EXPECT_EQ(program.Controller().Glyphs().Count(), 18);
}

} // namespace
