// Names typed on a closed Name cell of the real main window, in English and German: a first
// letter outside ASCII opens the editor with that letter, the editor takes no more than
// the field holds, and a letter typed on an empty channel row is refused with a word on
// the status line, as a channel starts with its receive frequency.
#include "tests/support/ProgramHarness.h"
#include "tests/support/SheetCells.h"

#include "foundation/CellIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using testing_support::ProgramHarness;

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr int kNamed = 0;  // a channel in use
constexpr int kEmpty = 1;  // a row without a channel
constexpr int kNameLength = 20;

class NameTypingWindowTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        program.ShowLanguage(GetParam());
        datCh channel(program.Controller().Model(), &program.Controller().CurrentImage());
        channel.LoadAt(kListChannel, kNamed);
        channel.Clear();
        channel.RxFreq = 7'100'000;
        channel.TxFreq = 7'100'000;
        channel.Name.fill(0xFF);
        std::ranges::copy(std::string("OLD"), channel.Name.begin());
        channel.StoreAt(kListChannel, kNamed);
        program.OpenNode(kChannelList);
    }

    SheetView& View() { return program.ShownSheet(); }
    cuiSheet& Sheet() { return View().Sheet(); }
    std::string StatusText() { return program.Form().StatusLabel()->text().toStdString(); }
    static std::string Text(const char* key) { return GTexService::Current().GetText(key); }

    GridCoord CellOf(int32_t label, int32_t index)
    {
        if (const auto at = testing_support::FindCell(Sheet(), label, index))
            return *at;
        throw std::logic_error("the sheet has no cell " + std::to_string(label));
    }
    void Click(GridCoord at)
    {
        const CellRect rect = Sheet().Grid().GetCellRect(at.col, at.row);
        QTest::mouseClick(View().Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.left + 4, testing_support::Centre(rect).y()));
        program.Settle();
    }
    // Each character as a keyboard sends it to the widget that has the keys: a letter
    // outside ASCII with the text it types and the key of its capital.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &View().Grid();
            if (c.unicode() < 0x80)
                QTest::keyClick(keys, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, keys, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            program.Settle();
        }
    }
    std::string NameOf(int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, index);
        const auto end = std::ranges::find_if(record.Name, [](uint8_t c) { return c == 0xFF || c == 0; });
        return {record.Name.begin(), end};
    }
    bool InUse(int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        return record.LoadAt(kListChannel, index).HasData;
    }

    ProgramHarness program;
};

TEST_P(NameTypingWindowTest, AFirstLetterOutsideAsciiOpensTheEditorWithIt)
{
    struct Case {
        const char* typed;
        const char* stored; // what the radio can show
        const char* replaced;
    };
    for (const Case& c : {Case{"Éclair", "?clair", "É"}, Case{"€uro", "?uro", "€"}}) {
        SCOPED_TRACE(c.typed);
        Click(CellOf(CL_ChL_Name, kNamed));
        Type(QString::fromUtf8(c.typed));
        ASSERT_TRUE(View().Editor().isVisible()) << "the first letter opened the editor";
        EXPECT_EQ(View().Editor().text().toStdString(), c.typed);
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
        EXPECT_EQ(NameOf(kNamed), c.stored);
        EXPECT_EQ(StatusText(), SafeFormat(Text("GI_Botttom_CharsReplaced"), {std::string(c.replaced)}));
    }
}

// The editor stops at the field's 20 characters: what it shows is what is stored.
TEST_P(NameTypingWindowTest, TheEditorTakesNoMoreThanTheNameHolds)
{
    const QString typed = QString::fromUtf8("Ä123456789012345678901234");
    Click(CellOf(CL_ChL_Name, kNamed));
    Type(typed);
    ASSERT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(View().Editor().text(), typed.left(kNameLength));
    QTest::keyClick(&View().Editor(), Qt::Key_Return);
    program.Settle();
    EXPECT_EQ(NameOf(kNamed), "?" + typed.mid(1, kNameLength - 1).toStdString());
}

// Letters typed into an empty row's name go nowhere: the cursor goes to the receive
// frequency, which a channel starts with, and the status line says so.
TEST_P(NameTypingWindowTest, LettersOnAnEmptyRowAreRefusedWithAWord)
{
    for (const char* typed : {"Kanal", "Éclair"}) {
        SCOPED_TRACE(typed);
        Click(CellOf(CL_ChL_Name, kEmpty));
        Type(QString::fromUtf8(typed));
        EXPECT_EQ(Sheet().Current(), CellOf(CL_ChL_FreqR, kEmpty)) << "the jump to the frequency stays";
        EXPECT_FALSE(View().Editor().isVisible()) << "no letter opened an editor";
        EXPECT_EQ(StatusText(), Text("GI_Botttom_ChannelStartsWithRx"));
        EXPECT_FALSE(InUse(kEmpty));
    }
    // A digit still starts the frequency from the name.
    Click(CellOf(CL_ChL_Name, kEmpty));
    Type("7");
    EXPECT_EQ(Sheet().Current(), CellOf(CL_ChL_FreqR, kEmpty));
    ASSERT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(View().Editor().text(), "7");
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGerman, NameTypingWindowTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "English" : "German");
                         });

} // namespace
