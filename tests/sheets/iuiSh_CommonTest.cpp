#include "sheets/iuiSh_Common.h"

#include "tests/sheets/SheetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::SheetDefinition;

namespace {

// Definition rows named A, B, C, ...: a row keeps its name as its text, so the rows a
// build kept read as a word.
std::string Row(char name) { return std::string("{S(%CT_Null.Flex0)}") + name; }

class CommonSheet : public testing_support::SheetFixture {
protected:
    // The rows kept of: A, the directive, B, C, D.
    std::string KeptRows(const std::string& directive, const CommonSheetModel& model)
    {
        SheetDefinition d;
        d.basicCell = "{<-(Color=clWindow)}";
        d.cells = {Row('A'), ":(" + directive + ")", Row('B'), Row('C'), Row('D')};
        // A table takes its lines once: every sheet gets its own.
        cmcGTex ownTable;
        ownTable.SetTable(d.Lines("S"));
        iuiSh_Common sheet(context, ownTable, "S");
        sheet.SetModel(model);
        sheet.Build();
        std::string kept;
        for (int row = 0; row < sheet.Grid().RowCount(); ++row)
            kept += sheet.GetCell(0, row).Text();
        return kept;
    }
};

CommonSheetModel Model(int modelType, bool maker = false)
{
    CommonSheetModel model;
    model.modelType = modelType;
    model.maker = maker;
    return model;
}

TEST_F(CommonSheet, ModelTypeAndMakerBlocksKeepTheirLines)
{
    const struct {
        const char* directive;
        int modelType;
        bool maker;
        const char* kept;
    } cases[] = {
        {"Only_Exp 2", 0, false, "ABCD"},     {"Only_Exp 2", 1, false, "AD"},     {"Only_Exp 2", 3, false, "AD"},
        {"Only_Aus 2", 0, false, "AD"},       {"Only_Aus 2", 1, false, "ABCD"},   {"Only_Aus 2", 3, false, "AD"},
        {"Only_ExpNoOp 2", 0, false, "AD"},   {"Only_ExpNoOp 2", 1, false, "AD"}, {"Only_ExpNoOp 2", 3, false, "ABCD"},
        {"Only_Maker 1", 0, false, "ACD"},    {"Only_Maker 1", 0, true, "ABCD"},  {"Only_Maker 1", 3, true, "ABCD"},
        {"Never", 0, false, "ABCD"},          {"Never 2", 0, false, "AD"},        {"Never 2", 0, true, "AD"},
        {"Only_Exp", 1, false, "ABCD"},       {"Only_Maker x", 0, false, "ABCD"},
        // What this model has not: drops its lines; what it lacks: keeps them.
        {"Only_Pmr 1", 0, false, "ACD"},      {"Only_Lmr 1", 0, false, "ACD"},    {"Only_MDC 1", 0, false, "ACD"},
        {"Only_TAVX 1", 0, false, "ACD"},     {"Only_notTAVX 1", 0, false, "ABCD"}, {"Only_Repeater 1", 0, false, "ACD"},
        {"Only_P25 1", 0, false, "ACD"},      {"Only_KCOOP 1", 0, false, "ACD"},  {"Only_Analog 1", 0, false, "ABCD"},
        {"Only_Ltr 1", 0, false, "ACD"},      {"Only_Mob 1", 0, false, "ACD"},    {"Only_Handy 1", 0, false, "ACD"},
        // Not a model block: the base's meaning.
        {"SelectOFF", 0, false, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directive) + " type " + std::to_string(c.modelType) + " maker " +
                     std::to_string(c.maker));
        EXPECT_EQ(KeptRows(c.directive, Model(c.modelType, c.maker)), c.kept);
    }
}

// A handheld block kept here still meets the base's test of the same name, which drops
// it on a mobile model: both tests apply.
TEST_F(CommonSheet, AHandheldBlockStillMeetsTheBasesTest)
{
    CommonSheetModel handheld = Model(0);
    handheld.handheld = true;
    EXPECT_EQ(KeptRows("Only_Handy 1", handheld), "ABCD");
    EXPECT_TRUE(iuiSh_Common::KeepsLines("Only_Handy 1", handheld));
    CommonSheetModel both = handheld;
    both.mobile = true;
    EXPECT_TRUE(iuiSh_Common::KeepsLines("Only_Handy 1", both));
    EXPECT_FALSE(iuiSh_Common::KeepsLines("Only_Handy 1", Model(0)));
}

TEST(CommonSheetModelTest, ThisModelHasNoOptionsAndTakesTheTypeAndMakerGiven)
{
    const CommonSheetModel model = CommonSheetModel::Current(3, true);
    EXPECT_EQ(model.modelType, 3);
    EXPECT_TRUE(model.maker);
    EXPECT_FALSE(model.pmr || model.tavx || model.variant1 || model.p25 || model.ltr || model.mdc || model.mobile ||
                 model.handheld || model.repeater || model.kcoop);
}

TEST_F(CommonSheet, TheSheetReadsTheModelTypeFromTheSettings)
{
    environ->ModelType = 1;
    SheetDefinition d;
    d.basicCell = "{<-(Color=clWindow)}";
    d.cells = {Row('A'), ":(Only_Aus 1)", Row('B'), ":(Only_Exp 1)", Row('C')};
    iuiSh_Common& sheet = Built<iuiSh_Common>(d);
    ASSERT_EQ(sheet.Grid().RowCount(), 2);
    EXPECT_EQ(sheet.GetCell(0, 1).Text(), "B");
}

} // namespace
