// The widest text a cell can show is found by measuring in the cell's font, not by
// counting characters: a column sized by it holds every value the cell can take.
#include "cells/SettingsCells.h"
#include "cells/WidestText.h"
#include "foundation/CellIds.h"
#include "foundation/FontSpec.h"
#include "foundation/StringUtils.h"
#include "platform/TextMeasurer.h"
#include "tests/cells/InstalledTextTable.h"

#include <gtest/gtest.h>

namespace {

// A proportional font: '@' and 'M' wide, 'i' and '1' narrow, every other character 7
// pixels.
class ProportionalMeasurer final : public platform::TextMeasurer {
public:
    int TextWidth(const FontSpec&, std::string_view text) override
    {
        int width = 0;
        for (const char c : text)
            width += c == '@' ? 13 : c == 'M' ? 11 : c == 'i' || c == '1' ? 3 : 7;
        return width;
    }
    int TextHeight(const FontSpec&, std::string_view) override { return 13; }
};

bool IsUpperLetter(int c) { return c >= 'A' && c <= 'Z'; }

class WidestTextTest : public ::testing::Test {
protected:
    ProportionalMeasurer measurer;
    FontSpec font;
    WidestTextFinder finder{measurer, font};
};

} // namespace

TEST_F(WidestTextTest, AFieldIsFilledWithTheWidestCharacterItTakes)
{
    EXPECT_EQ(finder.OfField(4, IsPrintableChar), "@@@@");
    EXPECT_EQ(finder.OfField(3, IsUpperLetter), "MMM");
    EXPECT_EQ(finder.OfField(0, IsPrintableChar), "");
}

TEST_F(WidestTextTest, ANumberRangeGivesItsWidestValueNotItsLongest)
{
    // "11" has as many digits as "10" but is narrower; "-1" is narrower than "-9".
    EXPECT_EQ(finder.OfRange(1, 12, [](int32_t n) { return std::to_string(n); }), "10");
    EXPECT_EQ(finder.OfRange(-9, 1, [](int32_t n) { return std::to_string(n); }), "-9");
}

TEST_F(WidestTextTest, ASelectionListGivesItsWidestItem)
{
    InstalledTextTable texts({"#GI_Sheet_Sel_Test_Cells", "{(%Flex0[0])}iiiiiiii|{(%Flex0[1])}MMM",
                              "{(%FlexMark[2])}@@@@@@", "#"});
    EXPECT_EQ(finder.OfList("GI_Sheet_Sel_Test", Flex0), "MMM");
}

TEST_F(WidestTextTest, SettingsAnswerForTheirOwnLabelsOnly)
{
    EXPECT_EQ(SettingsWidestText(CL_SetM_CloneComment, finder), std::string(16, '@'));
    EXPECT_EQ(SettingsWidestText(CL_SetM_PinCode, finder), "0000000000"); // the digits before the fixed tail
    EXPECT_EQ(SettingsWidestText(CL_SetM_ZEV_Address, finder), "02"); // 01..DF as two digits: "01" is narrow
    EXPECT_EQ(WidestCellText(CL_ChL_Name, finder), std::string(20, '@'));
    EXPECT_EQ(SettingsWidestText(CL_ChL_Name, finder), std::nullopt);
    EXPECT_EQ(WidestCellText(CL_ChL_FreqR, finder), std::nullopt); // frequencies are not bounded here
}

// An identifier's column must hold its longest number, which a list without entries
// never shows: the address's long id and the short ids before their fixed tail.
TEST_F(WidestTextTest, AnIdentifierGivesAsManyWidestDigitsAsItHolds)
{
    EXPECT_EQ(WidestCellText(CL_AddrL_Id, finder), std::string(16, '0'));
    EXPECT_EQ(WidestCellText(CL_PhoneLinkL_Id, finder), "000000");
    EXPECT_EQ(WidestCellText(CL_ProfileL_Id, finder), "000000");
}
