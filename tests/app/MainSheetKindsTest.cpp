/*
 * Checks MakeMainSheet. Each sheet kind is built by its own class, and Plain gives a bare
 * cuiSheet. A Common sheet keeps the cells under an Only_Maker line only when built in maker mode.
 */
#include "app/MainSheetKinds.h"

#include "foundation/cmcGTex.h"
#include "sheets/iuiSh_ChBank.h"
#include "sheets/iuiSh_Common.h"
#include "sheets/iuiSh_Mch.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/ScopedEnviron.h"

#include <gtest/gtest.h>

namespace {

class MainSheetKindsTest : public testing::Test {
protected:
    testing_support::ScopedEnviron settings;
    testing_support::FixedTextMeasurer measurer;
    cmcGTex texts;
    const SheetContext context{texts, *settings, measurer};
};

TEST_F(MainSheetKindsTest, EachKindIsBuiltByItsClass)
{
    EXPECT_NE(dynamic_cast<iuiSh_ChBank*>(MakeMainSheet(MainSheetKind::ChBank, context, texts, "K").get()), nullptr);
    EXPECT_NE(dynamic_cast<iuiSh_Common*>(MakeMainSheet(MainSheetKind::Common, context, texts, "K").get()), nullptr);
    EXPECT_NE(dynamic_cast<iuiSh_Mch*>(MakeMainSheet(MainSheetKind::MemoryChannels, context, texts, "K").get()),
              nullptr);
    const auto plain = MakeMainSheet(MainSheetKind::Plain, context, texts, "K");
    // typeid must match exactly, so a subclass of cuiSheet would fail here.
    EXPECT_EQ(typeid(*plain), typeid(cuiSheet));
}

TEST_F(MainSheetKindsTest, ACommonSheetKeepsTheMakersLinesInMakerModeOnly)
{
    // Two cell rows, A and M, with the Only_Maker line before M, so maker mode gives 2 rows and
    // the other mode gives 1.
    texts.SetTable({"#K_Style", "(FixedRows=0)", "#K_BasicCell", "{<(Color=clWindow)}", "#K_Cells",
                    "{S(%CT_Null.Flex0)}A", ":(Only_Maker 1)", "{S(%CT_Null.Flex0)}M", "#"});
    for (const bool maker : {false, true}) {
        const auto sheet = MakeMainSheet(MainSheetKind::Common, context, texts, "K", maker);
        sheet->SetPopupSheet(true); // keeps no widths
        sheet->Build();
        EXPECT_EQ(sheet->Grid().RowCount(), maker ? 2 : 1) << maker;
    }
}

} // namespace
