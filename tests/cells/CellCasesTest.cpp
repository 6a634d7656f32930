#include "cells/CellCases.h"

#include "cells/CellCaseTable.h"
#include "cells/CellVocabulary.h"
#include "foundation/CellIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The labels of the groups whose cases are built: each has a case once the program's
// table is filled, so none of them shows the frame's "*Yet*". Labels the vocabulary
// leaves without a case (306, the clock, has no field in this model) are not asked.
TEST(CellCases, EveryBuiltGroupLabelHasACase)
{
    CellCaseTable cases;
    RegisterAllCellCases(cases);
    std::vector<std::string> missing;
    const auto expect = [&](int32_t label) {
        if (!cases.Find(label))
            missing.push_back(std::string(CellLabelName(label)));
    };
    for (int32_t label : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, int32_t{CallSheet}, int32_t{CL_Misc_ChNo_0Base},
                          int32_t{CL_Misc_ChNo_1Base}, int32_t{CL_Misc_QuarterPillar}})
        expect(label);
    for (int32_t label = 0; label < kLabelNone; ++label) {
        const CellLabelGroup group = CellLabelGroupOf(label);
        if ((group == CellLabelGroup::Settings && label != CL_SetM_Time_Rtc) || group == CellLabelGroup::ListSheet ||
            group == CellLabelGroup::PopupMenuItem || (group == CellLabelGroup::General && label >= CL_Menu_File_New))
            expect(label);
    }
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

} // namespace
