// The sheet with access icons: where the icons of a cell and of the title go, that the
// painted sheet draws them through the painter, and that event 37 repaints the title.
#include "sheets/iuiSh_Channels.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "sheets/AccessIcons.h"
#include "sheets/widgets/SheetView.h"
#include "tests/sheets/InteractionFixture.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/RecordingPainter.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <vector>

// Lets gtest print a PlacedIcon in failure messages as its picture's int value and its rectangle's
// corners.
static void PrintTo(const PlacedIcon& icon, std::ostream* out)
{
    *out << "{picture " << static_cast<int>(icon.picture) << " at " << icon.rect.left << "," << icon.rect.top << " to "
         << icon.rect.right << "," << icon.rect.bottom << "}";
}

namespace {

using testing_support::InteractionFixture;
using testing_support::PaintOp;
using testing_support::RecordingPainter;
using P = AccessPicture;

// Reduces a placed icon to the two things the placement table checks: the picture and its left x.
// The defaulted == compares both, so comparing vectors of Shown fails on any differing picture or
// x, and on a different count.
struct Shown {
    P picture;
    int x;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) { *out << "{" << static_cast<int>(shown.picture) << ", " << shown.x << "}"; }

// Keeps the icons in their order and takes each one's picture and rect.left, so a case can state
// positions without restating the rows' top and bottom, which are checked on their own further
// down.
std::vector<Shown> PicturesAndX(const std::vector<PlacedIcon>& icons)
{
    std::vector<Shown> shown;
    for (const PlacedIcon& icon : icons)
        shown.push_back({icon.picture, icon.rect.left});
    return shown;
}

// Every case uses the same cell and varies only flags, placement, alignment, pen and medium. Two
// screen icons 16 wide with one pixel between them start at 130 and 130 + 16 + 1 = 147. In print,
// 18 wide, they start at 130 and 130 + 18 + 1 = 149.
TEST(AccessIconPlacement, ACellsIconsFollowItsFlagsPlacementAndMedium)
{
    // penX is where the text's pen stopped. Placement 0 follows the text alignment, and 1, 2 and 3
    // put the icons at the left, at the right edge, and after the text, as the case names state.
    struct Case {
        const char* what;
        uint8_t flags;
        int placement;
        bool rightAligned;
        int penX;
        bool printing;
        std::vector<Shown> expected;
    };
    // The cell spans x 100 to 200 and is 20 high: on screen 16 x 14 icons with a margin of
    // 16, in print 18 x 16 icons with a margin of 10.
    const Case cases[] = {
        {"maker hidden, by alignment: after the text", 0x10, 0, false, 130, false,
         {{P::imgIcon_Tree_Warn_FactoryHidden, 130}}},
        {"maker hidden wins over administrator hidden", 0x10 | 0x40, 0, false, 130, false,
         {{P::imgIcon_Tree_Warn_FactoryHidden, 130}}},
        {"hidden then lock, one pixel apart", 0x10 | 0x20, 0, false, 130, false,
         {{P::imgIcon_Tree_Warn_FactoryHidden, 130}, {P::imgIcon_Tree_Warn_FactoryLock, 147}}},
        {"administrator locked", 0x80, 0, false, 130, false, {{P::imgIcon_Tree_Warn_AdminLock, 130}}},
        {"administrator hidden and locked", 0x40 | 0x80, 0, false, 130, false,
         {{P::imgIcon_Tree_Warn_AdminHidden, 130}, {P::imgIcon_Tree_Warn_AdminLock, 147}}},
        {"right-aligned text puts them at the left", 0x10, 0, true, 190, false,
         {{P::imgIcon_Tree_Warn_FactoryHidden, 102}}},
        {"at the left", 0x80, 1, false, 130, false, {{P::imgIcon_Tree_Warn_AdminLock, 102}}},
        {"at the right edge less the margin", 0x80, 2, false, 130, false, {{P::imgIcon_Tree_Warn_AdminLock, 183}}},
        {"after a short text", 0x80, 3, false, 130, false, {{P::imgIcon_Tree_Warn_AdminLock, 130}}},
        {"a long text sends them to the right edge", 0x80, 3, false, 200, false,
         {{P::imgIcon_Tree_Warn_AdminLock, 183}}},
        {"print: the print pictures, advancing by the print width", 0x10 | 0x20, 3, false, 130, true,
         {{P::imgIcon_Tree_Warn_FactoryHidden_Print, 130}, {P::imgIcon_Tree_Warn_FactoryLock_Print, 149}}},
        {"print: the right edge less half the row height", 0x40, 2, false, 130, true,
         {{P::imgIcon_Tree_Warn_AdminHidden_Print, 189}}},
        {"print: at the left", 0x80, 1, false, 130, true, {{P::imgIcon_Tree_Warn_AdminLock_Print, 101}}},
        {"no flags, no icons", 0x00, 3, false, 130, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // cell and area are the same rectangle here, so the row used for centring and the cell
        // used for x agree. The continuation case in the next test separates them.
        const CellIconRequest request{.flags = c.flags, .placement = c.placement, .rightAligned = c.rightAligned,
                                      .cell = {100, 40, 200, 60}, .area = {100, 40, 200, 60}, .penX = c.penX,
                                      .printing = c.printing};
        // With the cell's right edge at 200, the screen right-edge cases land at 200 - 17 = 183
        // and the print one at 200 - 11 = 189. The left cases land at 102 on screen and 101 in
        // print. A pen at 200 overflows, so placement 3 falls back to 183.
        EXPECT_EQ(PicturesAndX(PlaceCellAccessIcons(request)), c.expected);
    }
}

TEST(AccessIconPlacement, IconsAreCentredInTheRowAndSizedForTheMedium)
{
    // A maker's lock alone, at the left. On screen the icon is 16 x 14, so in the row 40 to 60 it
    // spans y 43 to 57 and x 102 to 118. In print 18 x 16 gives y 42 to 58 and x 101 to 119.
    CellIconRequest request{.flags = 0x20, .placement = 1, .cell = {100, 40, 200, 60}, .area = {100, 40, 200, 60}};
    EXPECT_EQ(PlaceCellAccessIcons(request),
              (std::vector<PlacedIcon>{{P::imgIcon_Tree_Warn_FactoryLock, {102, 43, 118, 57}}}));
    request.printing = true;
    EXPECT_EQ(PlaceCellAccessIcons(request),
              (std::vector<PlacedIcon>{{P::imgIcon_Tree_Warn_FactoryLock_Print, {101, 42, 119, 58}}}));
    // A continuation's origin is wider than the area the grid paints: the row is the area's.
    request = {.flags = 0x20, .placement = 1, .cell = {60, 40, 200, 60}, .area = {100, 40, 200, 60}};
    EXPECT_EQ(PlaceCellAccessIcons(request)[0].rect.top, 43);
}

TEST(AccessIconPlacement, IconsNeverStartLeftOfANarrowCell)
{
    // The cell is 10 wide and the pen sits at its right edge. The right edge less 17 would be 93,
    // so the first icon is held at the cell's left, 100, and the second follows at 100 + 17 = 117,
    // past the cell itself.
    const CellIconRequest request{.flags = 0x10 | 0x20, .placement = 3, .cell = {100, 40, 110, 60},
                                  .area = {100, 40, 110, 60}, .penX = 110};
    EXPECT_EQ(PicturesAndX(PlaceCellAccessIcons(request)),
              (std::vector<Shown>{{P::imgIcon_Tree_Warn_FactoryHidden, 100}, {P::imgIcon_Tree_Warn_FactoryLock, 117}}));
}

// The table's byte has its own bits: 0x80 and 0x08 are the maker's hidden and locked, 0x20 and
// 0x02 the administrator's. A maker's bit shadows the administrator's bit of the same kind, as
// 0x80 | 0x20 and 0x08 | 0x02 show.
TEST(AccessIconPlacement, TheTitlesIconsFollowTheTablesFlagByte)
{
    struct Case {
        uint8_t flags;
        std::vector<PlacedIcon> expected;
    };
    // A title text 80 wide on a label 20 high.
    const Case cases[] = {
        {0x00, {}},
        {0x20 | 0x02,
         {{P::imgIcon_Tree_Warn_AdminHidden, {96, 3, 112, 17}}, {P::imgIcon_Tree_Warn_AdminLock, {113, 3, 129, 17}}}},
        {0x80 | 0x20, {{P::imgIcon_Tree_Warn_FactoryHidden, {96, 3, 112, 17}}}},
        {0x08 | 0x02, {{P::imgIcon_Tree_Warn_FactoryLock, {96, 3, 112, 17}}}},
        {0x10 | 0x40 | 0x04 | 0x01, {}}, // the cells' bits and unused bits are no table flags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags));
        // With text 80 wide on a label 20 high, the first icon starts at 80 + 16 = 96 and the
        // second at 96 + 17 = 113, both from y 3 to 17.
        EXPECT_EQ(PlaceTitleAccessIcons(c.flags, 80, 20), c.expected);
    }
}

// The sheet kind over the interaction fixture's channel-like sheet.
class ChannelsSheet : public InteractionFixture {
protected:
    // Lets a test call the hook the base painter calls.
    class Probe : public iuiSh_Channels {
    public:
        using iuiSh_Channels::DrawAfterText;
        using iuiSh_Channels::iuiSh_Channels;
    };

    // Every cell answers `text` with the access flags `flags` and placement `markWord`.
    void AnswerFlags(uint8_t flags, int markWord = 0, std::string text = "abc")
    {
        // The lambda copies flags, markWord and text, so it stays valid after AnswerFlags returns.
        // Flags is or-ed in, so bits already in the capsule are kept.
        answer = [=](cmcCellCapsule& capsule) {
            capsule.DisplayText = text;
            capsule.Flags |= flags;
            capsule.MarkWord = markWord;
            return CellAnswer::None;
        };
    }
    // Draws one cell into a fresh RecordingPainter, at the rectangle the grid gives for it, and
    // returns the recorded operations in draw order.
    std::vector<PaintOp> Paint(int col, int row)
    {
        RecordingPainter painter;
        sheet->DrawCell(col, row, sheet->Grid().GetCellRect(col, row), painter);
        return painter.ops;
    }
    // Keeps the ops of one kind in their original order, such as the Stretch ops the icons are
    // drawn with.
    static std::vector<PaintOp> OfKind(const std::vector<PaintOp>& ops, PaintOp::Kind kind)
    {
        std::vector<PaintOp> found;
        std::ranges::copy_if(ops, std::back_inserter(found), [kind](const PaintOp& op) { return op.kind == kind; });
        return found;
    }
    // Returns the kinds drawn after the first Text op, leaving that op out. With no Text op the
    // result is empty, so a match also shows that text was drawn.
    static std::vector<PaintOp::Kind> KindsAfterText(const std::vector<PaintOp>& ops)
    {
        std::vector<PaintOp::Kind> kinds;
        bool afterText = false;
        for (const PaintOp& op : ops) {
            if (afterText)
                kinds.push_back(op.kind);
            // Set after the push, so the Text op itself is not collected. Once true it stays true,
            // so any later Text op would be collected too.
            afterText = afterText || op.kind == PaintOp::Text;
        }
        return kinds;
    }
};

TEST_F(ChannelsSheet, APaintedCellDrawsTheIconsItsAnswerAsksForAfterItsText)
{
    Shown<iuiSh_Channels>();
    AnswerFlags(0x10 | 0x20, 0, "a");
    // Flags 0x10 | 0x20 with placement 0 and left-aligned text ask for FactoryHidden, then
    // FactoryLock, right after the text.
    const CellRect r = sheet->Grid().GetCellRect(kFreqR, 4);
    const std::vector<PaintOp> ops = Paint(kFreqR, 4);
    // "a" is 7 wide, drawn 4 in: the icons start where it ends.
    ASSERT_EQ(KindsAfterText(ops), (std::vector<PaintOp::Kind>{PaintOp::Stretch, PaintOp::Stretch}));
    const auto icons = OfKind(ops, PaintOp::Stretch);
    EXPECT_EQ(icons[0].id, static_cast<int>(P::imgIcon_Tree_Warn_FactoryHidden));
    // 4 in plus 7 wide puts the first icon's left at r.left + 11. Its top and bottom, 3 and 17
    // below the row's top, give the 14-high screen icon.
    EXPECT_EQ(icons[0].rect, (platform::PaintRect{r.left + 11, r.top + 3, r.left + 27, r.top + 17}));
    EXPECT_EQ(icons[1].id, static_cast<int>(P::imgIcon_Tree_Warn_FactoryLock));
}

TEST_F(ChannelsSheet, ACellWithoutAccessFlagsDrawsNoIconAndThePlainSheetNeverDoes)
{
    Shown<iuiSh_Channels>();
    // kCapsuleWarning is not one of the access bits, so the Channels sheet records no Stretch op.
    AnswerFlags(kCapsuleWarning);
    EXPECT_TRUE(OfKind(Paint(kFreqR, 4), PaintOp::Stretch).empty());
    // Shown() without a type gives the plain sheet, which draws no icons even for the access bits.
    Shown();
    AnswerFlags(0x10 | 0x20);
    EXPECT_TRUE(OfKind(Paint(kFreqR, 4), PaintOp::Stretch).empty());
}

TEST_F(ChannelsSheet, ACellDrawnWithItsContinuationClipsItsIconsToThePaintedArea)
{
    Shown<iuiSh_Channels>();
    // The header's Name reaches over the column after it; the grid paints column 1 only.
    AnswerFlags(0x80, 2);
    const CellRect area = sheet->Grid().GetCellRect(kName, 0);
    const std::vector<PaintOp> ops = Paint(kName, 0);
    // The icon is drawn between a Clip to the painted column and a ClearClip, because the whole
    // cell's right edge, and so the icon, lies past that column.
    ASSERT_EQ(KindsAfterText(ops), (std::vector<PaintOp::Kind>{PaintOp::Clip, PaintOp::Stretch, PaintOp::ClearClip}));
    const auto clip = OfKind(ops, PaintOp::Clip)[0];
    EXPECT_EQ(clip.rect, (platform::PaintRect{area.left, area.top, area.right, area.bottom}));
    // At the right edge of the whole cell (two columns) less the margin.
    EXPECT_EQ(OfKind(ops, PaintOp::Stretch)[0].rect.left, area.right + 40 - 17);
}

TEST_F(ChannelsSheet, ALongTextsPenStopsAtTheCellsRightEdge)
{
    Shown<iuiSh_Channels>();
    // Nine characters, 63 wide, overflow the 40-wide cell: placement 3 falls back to the
    // right edge less the margin, and never left of the cell.
    AnswerFlags(0x40, 3, "123456789");
    const CellRect r = sheet->Grid().GetCellRect(kMode, 4);
    // Placement 3 follows the pen, but the pen stops at the cell's right edge. The icon therefore
    // lands at r.right - 17, or at r.left if that lies further right.
    const auto icons = OfKind(Paint(kMode, 4), PaintOp::Stretch);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].rect.left, std::max(r.left, r.right - 17));
}

TEST_F(ChannelsSheet, TheHookClearsTheFourRequestBitsOfTheAnswer)
{
    // The Probe is built straight on a one-sheet table, without the fixture's shown sheet, so
    // DrawAfterText can be called without painting a cell.
    table.SetTable(Definition().Lines("S"));
    Probe probe(context, table, "S");
    probe.Build();
    cmcCellCapsule answer;
    // 0xF0 sets all four access bits, and drawing yields two Stretch ops. Afterwards those four
    // bits are gone and kCapsuleWarning, which lies outside them, is kept.
    answer.Flags = 0xF0 | kCapsuleWarning;
    RecordingPainter painter;
    probe.DrawAfterText({{0, 0, 40, 20}, {0, 0, 40, 20}, 10, false}, answer, painter);
    EXPECT_EQ(painter.OpsOf(PaintOp::Stretch).size(), 2u);
    EXPECT_EQ(answer.Flags, kCapsuleWarning);
}

TEST_F(ChannelsSheet, TheTitleShowsTheFlagsOfTheTableOfTheDefaultCell)
{
    testing_support::SheetDefinition definition = Definition();
    // The default cell names the CT_ChannelList category, and the sheet asks the callback about
    // that category when it draws its title.
    definition.basicCell = "{<~(%CT_ChannelList.)(Color=clWindow)}";
    table.SetTable(definition.Lines("S"));
    int32_t asked = -1;
    // The callback records the category it is asked for and answers 0x20 | 0x02, the
    // administrator's hidden and locked bits of the table byte.
    iuiSh_Channels titled(context, table, "S", [&](int32_t category) {
        asked = category;
        return static_cast<uint8_t>(0x20 | 0x02);
    });
    titled.Build();
    RecordingPainter painter;
    titled.DrawOverTitle(painter, 80, 20);
    EXPECT_EQ(asked, CT_ChannelList);
    const auto icons = painter.OpsOf(PaintOp::Stretch);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].id, static_cast<int>(P::imgIcon_Tree_Warn_AdminHidden));
    EXPECT_EQ(icons[1].id, static_cast<int>(P::imgIcon_Tree_Warn_AdminLock));
    // The same placement as for titles: the second icon starts at 80 + 16 + 17 = 113.
    EXPECT_EQ(icons[1].rect.left, 113);
}

TEST_F(ChannelsSheet, Event37RepaintsTheTitleOnceAndOtherEventsDoNot)
{
    Shown<iuiSh_Channels>();
    // EV_RepaintChannelList invalidates the title exactly once. EV_RefreshAllCells and
    // EV_RefreshBankSheet leave the title count as it was, yet still invalidate cells.
    host.bus.Send(EV_RepaintChannelList);
    EXPECT_EQ(display.titleInvalidations, 1);
    host.bus.Send(EV_RefreshAllCells);
    host.bus.Send(EV_RefreshBankSheet);
    EXPECT_EQ(display.titleInvalidations, 1);
    EXPECT_FALSE(display.invalidated.empty()) << "the base still answers its own events";
    // After Retire the sheet no longer reacts to the bus, so the title count stays at 1.
    sheet->Retire();
    host.bus.Send(EV_RepaintChannelList);
    EXPECT_EQ(display.titleInvalidations, 1) << "a retired sheet listens no more";
}

// In a window: the title label paints the icons over its text, and event 37 repaints it.
TEST_F(ChannelsSheet, TheWindowsTitleDrawsTheIconsAndRepaintsOnEvent37)
{
    // A real SheetView with a title string and one fixed row and column, so a title label exists
    // and the grid can be shown.
    testing_support::SheetDefinition definition = Definition("(TitleString=Channel list)(FixedCols=1)(FixedRows=1)");
    std::vector<std::string> lines = definition.Lines("S");
    // The cells' pop-up menu, which the view builds for the current cell.
    lines.insert(lines.end(), {"#GI_PMenu_List_BasicCell", "{(%CT_PopupMenu.)}", "#GI_PMenu_List_Body",
                               "+&Copy {(%CT_PopupMenu.CL_PMenu_Copy)}", "#"});
    table.SetTable(lines);
    uint8_t flags = 0;
    // flags is captured by reference, so the title reads its current value each time it is drawn.
    // It starts at 0, so the first grab shows no icons.
    auto made = std::make_unique<iuiSh_Channels>(context, table, "S", [&](int32_t) { return flags; });
    // Cell notifications from the sheet go to the fixture's Called handler.
    made->SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return Called(capsule, notify); });
    SheetView view(std::move(made), host.bus);
    view.resize(320, 200);
    view.show();
    // The label is grabbed only once the window is exposed. If that wait fails, the test stops
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLabel* label = view.TitleLabel();
    ASSERT_NE(label, nullptr);
    // Runs pending events so the plain grab shows the title as first painted.
    QApplication::processEvents();
    const QImage plain = label->grab().toImage();

    // Counts the label's paints from here on, after the plain grab.
    testing_support::PaintCounter counter(*label);
    flags = 0x80 | 0x08; // hidden and locked by the maker
    // The flags change and EV_RefreshAllCells must not repaint the label. Only
    // EV_RepaintChannelList then causes exactly one paint.
    host.bus.Send(EV_RefreshAllCells);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    host.bus.Send(EV_RepaintChannelList);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    const QImage marked = label->grab().toImage();
    // Only when the variable names a folder is the whole view saved as an image, for inspection by
    // eye.
    if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
        view.grab().save(QString::fromUtf8(folder) + "/channels-title.png");
    // The icons sit after the text: the text's part of the label is unchanged, and
    // the maker's red shows where the icons are.
    const int x = label->fontMetrics().horizontalAdvance(label->text()) + 16;
    // Everything left of x - 2 must be identical to the plain grab, so the icons never cover the
    // title text.
    EXPECT_EQ(marked.copy(0, 0, x - 2, marked.height()), plain.copy(0, 0, x - 2, plain.height()));
    bool red = false;
    // 33 columns span both icons: 16 + 1 + 16.
    for (int px = x; px < x + 33; ++px)
        for (int py = 0; py < marked.height(); ++py) {
            // grab() can give an image larger than the widget on high-density screens, so widget x
            // is scaled to image x by the ratio of their widths. The thresholds accept any
            // strongly red pixel.
            const QColor c = marked.pixelColor(px * marked.width() / label->width(), py);
            red = red || (c.red() > 150 && c.green() < 90 && c.blue() < 90);
        }
    EXPECT_TRUE(red);
}

} // namespace
