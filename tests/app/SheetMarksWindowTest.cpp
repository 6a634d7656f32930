// Warning and error marks as a person sees them in the real window: a channel typed
// without a name carries the tree's warning picture in its name cell, the status line says
// it is not in use until it has a name (also as its row is left, however the typing was
// committed), and the in-use counter counts what the image keeps; the flag-bit window draws
// its error picture from the same list. Resting the mouse on a marked cell tells why.
#include "tests/support/ProgramHarness.h"
#include "tests/support/SheetCells.h"

#include "app/FlagBitsPopups.h"
#include "app/PictureLists.h"
#include "cells/CellPopups.h"
#include "cells/SettingsCells.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "sheets/FBitsDefinition.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiFBitsR.h"
#include "sheets/widgets/cuiGrid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

using testing_support::ProgramHarness;

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr const char* kBank = "[St_ChBank]GI_Sheet_Mch_Bank,Bank 0";
constexpr int kChannels = 500;
constexpr int kWarningPicture = int(PictureLists::TreePicture::imgIcon_Tree_WarnW_RB);
constexpr int kErrorPicture = int(PictureLists::TreePicture::imgIcon_Tree_WarnE_RB);
// The settings of each mode's use.
constexpr std::array<int32_t, 11> kModeUseLabels = {
    CL_SetM_LSB_Accept,   CL_SetM_USB_Accept,   CL_SetM_CW_Accept,    CL_SetM_AM_Accept,
    CL_SetM_RTTY_Accept,  CL_SetM_LSBD1_Accept, CL_SetM_USBD1_Accept, CL_SetM_LSBD2_Accept,
    CL_SetM_USBD2_Accept, CL_SetM_LSBD3_Accept, CL_SetM_USBD3_Accept,
};

// The colour most of `image`'s pixels have among those `counts` takes; 0 for none.
template <class Counts>
QRgb CommonColour(const QImage& image, Counts counts)
{
    std::map<QRgb, int> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counts(x, y))
                ++seen[image.pixel(x, y)];
    QRgb common = 0;
    int most = 0;
    for (const auto& [colour, count] : seen)
        if (count > most)
            std::tie(common, most) = std::pair{colour, count};
    return common;
}

// The colour that fills picture `index` of the tree's list (a badge's face).
QRgb PictureColour(int index)
{
    const QImage picture = PictureLists::Tree()[index]
                               .pixmap(QSize(PictureLists::kTreeIconSize, PictureLists::kTreeIconSize), 1.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    return CommonColour(picture, [&](int x, int y) { return qAlpha(picture.pixel(x, y)) == 255; });
}

// The colour most pixels have where `marked` differs from `plain`, two paintings of one
// cell box: the colour of what was drawn over it. 0 when nothing differs.
QRgb DrawnOver(const QImage& marked, const QImage& plain)
{
    if (marked.size() != plain.size())
        throw std::logic_error("the two cells differ in size");
    return CommonColour(marked, [&](int x, int y) { return marked.pixel(x, y) != plain.pixel(x, y); });
}

// The pixels a sheet's grid shows for one cell.
QImage Pixels(SheetView& view, GridCoord at)
{
    const CellRect r = view.Sheet().Grid().GetCellRect(at.col, at.row);
    return view.Grid().viewport()->grab(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)).toImage();
}

GridCoord CellOf(cuiSheet& sheet, int32_t label, int32_t index = 0)
{
    if (const auto at = testing_support::FindCell(sheet, label, index))
        return *at;
    throw std::logic_error("the sheet has no cell " + std::to_string(label) + "[" + std::to_string(index) + "]");
}

void Click(SheetView& view, GridCoord at)
{
    QTest::mouseClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                      testing_support::Centre(view.Sheet().Grid().GetCellRect(at.col, at.row)));
}

// The tip shown where the mouse rests on cell `at`, as the desktop asks for it; empty when
// none shows.
std::string TipAt(SheetView& view, GridCoord at)
{
    QToolTip::hideText();
    QWidget* viewport = view.Grid().viewport();
    const QPoint local = testing_support::Centre(view.Sheet().Grid().GetCellRect(at.col, at.row));
    QHelpEvent event(QEvent::ToolTip, local, viewport->mapToGlobal(local));
    QCoreApplication::sendEvent(viewport, &event);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

class SheetMarksWindowTest : public testing::Test {
public:
    SheetView& View() { return program.ShownSheet(); }
    void ClickAt(GridCoord at) { Click(View(), at); }
    void PressInEditor(Qt::Key key) { QTest::keyClick(&View().Editor(), key); }
    cuiSheet& Sheet() { return View().Sheet(); }

    // Types `text` into a cell and presses Enter: the first key opens the editor.
    void TypeInto(GridCoord at, const QString& text)
    {
        Click(View(), at);
        QTest::keyClick(&View().Grid(), text.at(0).toLatin1());
        QTest::keyClicks(&View().Editor(), text.mid(1));
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
    }

    datCh Channel(int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, index);
        return record;
    }
    int FirstEmptyChannel()
    {
        for (int index = 0; index < kChannels; ++index)
            if (!Channel(index).HasData)
                return index;
        throw std::logic_error("no empty channel");
    }
    // The channels the image holds in use: those the CSV export writes whole.
    int ChannelsInUse()
    {
        int used = 0;
        for (int index = 0; index < kChannels; ++index)
            used += Channel(index).Used;
        return used;
    }
    // What the bank sheet's "In use" counter shows.
    std::string InUseCounter()
    {
        program.OpenNode(kBank);
        const GridCoord at = CellOf(Sheet(), CL_Bank_UsedTotal);
        cmcCellCapsule capsule;
        Sheet().FillCellCapsule(at.col, at.row, capsule);
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        return capsule.DisplayText;
    }
    std::string StatusText() { return program.Form().StatusLabel()->text().toStdString(); }
    std::string Text(const char* key) { return GTexService::Current().GetText(key); }
    std::string ReasonAt(GridCoord at)
    {
        const QPoint centre = testing_support::Centre(Sheet().Grid().GetCellRect(at.col, at.row));
        return Sheet().MarkReasonAt(centre.x(), centre.y());
    }

    ProgramHarness program;
};

TEST_F(SheetMarksWindowTest, AChannelWithoutANameShowsTheWarningSaysItNeedsANameAndIsNotCounted)
{
    const int channel = FirstEmptyChannel();
    const int inUse = ChannelsInUse();
    ASSERT_EQ(InUseCounter(), std::to_string(inUse));

    program.OpenNode(kChannelList);
    TypeInto(CellOf(Sheet(), CL_ChL_FreqR, channel), QStringLiteral("21200"));
    EXPECT_EQ(Channel(channel).RxFreq, 21'200'000u) << "the row shows what was typed";
    EXPECT_EQ(Channel(channel).Used, 0) << "without a name the image does not keep the channel";
    EXPECT_EQ(StatusText(), GTexService::Current().GetText("GI_Botttom_ChNeedsName"));

    // The nameless row's name cell beside an empty row's: both blank and neither current.
    Click(View(), CellOf(Sheet(), CL_ChL_Name, channel + 2));
    program.Settle();
    const QImage nameless = Pixels(View(), CellOf(Sheet(), CL_ChL_Name, channel));
    const QImage empty = Pixels(View(), CellOf(Sheet(), CL_ChL_Name, channel + 1));
    EXPECT_EQ(DrawnOver(nameless, empty), PictureColour(kWarningPicture)) << "the tree's warning picture";

    EXPECT_EQ(InUseCounter(), std::to_string(inUse)) << "the counter counts what the image keeps";

    program.OpenNode(kChannelList);
    TypeInto(CellOf(Sheet(), CL_ChL_Name, channel), QStringLiteral("NEWONE"));
    EXPECT_EQ(Channel(channel).Used, 1) << "a name makes it a channel";
    EXPECT_NE(StatusText(), GTexService::Current().GetText("GI_Botttom_ChNeedsName"));
    Click(View(), CellOf(Sheet(), CL_ChL_Name, channel + 2));
    program.Settle();
    const QImage named = Pixels(View(), CellOf(Sheet(), CL_ChL_Name, channel));
    EXPECT_NE(DrawnOver(named, empty), PictureColour(kWarningPicture)) << "the warning is gone with the name";
    EXPECT_EQ(ChannelsInUse(), inUse + 1);
    EXPECT_EQ(InUseCounter(), std::to_string(inUse + 1));
}

// The flag-bit window's sheet paints through the same list: a fourth sentence marks every
// tick with the error picture.
TEST_F(SheetMarksWindowTest, TheFlagBitWindowMarksAFourthSentenceWithTheErrorPicture)
{
    program.OpenNode(kChannelList);
    FlagBitsRequest request;
    const GridCoord opener = CellOf(Sheet(), CL_ChL_Name, 0);
    Sheet().FillCellCapsule(opener.col, opener.row, request.opener);
    request.first = 1;
    request.last = 5;
    request.headingKind = kFBitsHeadingSentences;
    request.displayMode = 1;
    FlagBitsPopups popups(EvManService::Current());
    popups.Open(request);
    program.Settle();
    ASSERT_NE(popups.Current(), nullptr);
    SheetView& window = popups.Current()->View();
    const auto tick = [&](int k) {
        const GridCoord at = CellOf(window.Sheet(), CL_FBits, k);
        Click(window, at);
        QTest::keyClick(&window.Grid(), Qt::Key_Space);
        program.Settle();
    };
    for (const int k : {1, 2, 3})
        tick(k);
    const QImage three = Pixels(window, CellOf(window.Sheet(), CL_FBits, 1));
    tick(4);
    const QImage four = Pixels(window, CellOf(window.Sheet(), CL_FBits, 1));
    EXPECT_EQ(DrawnOver(four, three), PictureColour(kErrorPicture)) << "the tree's error picture";
    EXPECT_EQ(TipAt(window, CellOf(window.Sheet(), CL_FBits, 1)), Text("GI_CellMark_TooManySentences"));
    popups.Current()->close();
    program.Settle();
}

// However the typed frequency was committed, leaving the nameless row says it is not in
// use. Under a window manager the editor also loses the keys when the window does (another
// window, a pop-up of the desktop): the typing is committed then, and the click that
// leaves the row clears the status line with nothing to say it again.
struct LeaveWay {
    const char* name;
    std::function<void(SheetMarksWindowTest&, GridCoord next)> leave;
};

void PrintTo(const LeaveWay& way, std::ostream* out) { *out << way.name; }

class LeavingTheRowTest : public SheetMarksWindowTest, public testing::WithParamInterface<LeaveWay> {};

TEST_P(LeavingTheRowTest, LeavingANamelessChannelsRowSaysItIsNotInUse)
{
    program.OpenNode(kChannelList);
    const int channel = FirstEmptyChannel();
    const GridCoord next = CellOf(Sheet(), CL_ChL_FreqR, channel + 1);
    Click(View(), CellOf(Sheet(), CL_ChL_FreqR, channel));
    QTest::keyClick(&View().Grid(), '2');
    QTest::keyClicks(&View().Editor(), QStringLiteral("1200"));
    GetParam().leave(*this, next);
    program.Settle();
    ASSERT_EQ(Channel(channel).RxFreq, 21'200'000u);
    EXPECT_EQ(Sheet().Current(), next) << "the row was left";
    EXPECT_EQ(StatusText(), Text("GI_Botttom_ChNeedsName"));

    // Moving on from a row with nothing in it says nothing.
    QTest::keyClick(&View().Grid(), Qt::Key_Down);
    program.Settle();
    EXPECT_EQ(StatusText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheRowTest,
    testing::Values(
        LeaveWay{"DownFromTheEditor",
                 [](SheetMarksWindowTest& t, GridCoord) { t.PressInEditor(Qt::Key_Down); }},
        LeaveWay{"ClickFromTheEditor", [](SheetMarksWindowTest& t, GridCoord next) { t.ClickAt(next); }},
        LeaveWay{"EnterThenDown",
                 [](SheetMarksWindowTest& t, GridCoord) {
                     t.PressInEditor(Qt::Key_Return);
                     t.program.Settle();
                     QTest::keyClick(&t.View().Grid(), Qt::Key_Down);
                 }},
        LeaveWay{"EnterThenClick",
                 [](SheetMarksWindowTest& t, GridCoord next) {
                     t.PressInEditor(Qt::Key_Return);
                     t.program.Settle();
                     t.ClickAt(next);
                 }},
        LeaveWay{"WindowLosesTheKeysThenClick",
                 [](SheetMarksWindowTest& t, GridCoord next) {
                     QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                     QCoreApplication::sendEvent(&t.View().Editor(), &out);
                     t.program.Settle();
                     t.ClickAt(next);
                 }}),
    [](const testing::TestParamInfo<LeaveWay>& info) { return std::string(info.param.name); });

// Each mark tells its reason where the mouse rests on its cell; a cell without a mark
// tells nothing.
TEST_F(SheetMarksWindowTest, AMarkedCellTellsWhyWhereTheMouseRests)
{
    program.OpenNode(kChannelList);
    const int channel = FirstEmptyChannel();
    TypeInto(CellOf(Sheet(), CL_ChL_FreqR, channel), QStringLiteral("21200"));
    const GridCoord name = CellOf(Sheet(), CL_ChL_Name, channel);
    const GridCoord mode = CellOf(Sheet(), CL_ChL_Mode, channel);
    EXPECT_EQ(TipAt(View(), name), Text("GI_CellMark_NoName"));
    EXPECT_EQ(ReasonAt(mode), "") << "the mode is one the radio uses";
    EXPECT_EQ(ReasonAt(CellOf(Sheet(), CL_ChL_Name, channel + 1)), "") << "an empty row";

    // The mode's use, as its settings sheet sets it, for every mode at once. The mode
    // cell may lie right of the window: the cursor takes it into view first.
    Sheet().SetCurrentCell(mode.col, mode.row);
    program.Settle();
    const auto setModesUse = [&](uint8_t use) {
        for (const int32_t label : kModeUseLabels)
            program.Controller().CurrentImage().SetByte(FindSettingsCell(label)->address, use);
    };
    setModesUse(0);
    EXPECT_EQ(TipAt(View(), mode), Text("GI_CellMark_ModeOff"));
    setModesUse(1);
    EXPECT_EQ(TipAt(View(), mode), Text("GI_CellMark_ModeReceiveOnly")) << "the channel transmits";
}

} // namespace
