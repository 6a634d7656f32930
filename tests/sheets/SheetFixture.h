#pragma once
#include "foundation/cmcGTex.h"
#include "sheets/cuiSheet.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/ScopedEnviron.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A sheet definition in the text-table form: key + "_Style", "_BasicCell", "_Cells".
struct SheetDefinition {
    std::string style;
    std::string basicCell;
    std::vector<std::string> cells; // the "#" that closes the list is added

    std::vector<std::string> Lines(const std::string& key) const
    {
        std::vector<std::string> lines{"#" + key + "_Style", style, "#" + key + "_BasicCell", basicCell,
                                       "#" + key + "_Cells"};
        lines.insert(lines.end(), cells.begin(), cells.end());
        lines.push_back("#");
        return lines;
    }
};

// Builds sheets headless over in-memory tables: the settings in memory, the fixed
// measurer, and main texts in which the sheets "Listed" and "Other" keep their widths
// (as "ListedW" and "OtherW") and any other key keeps none, and the texts of the box
// of locked rows.
class SheetFixture : public ::testing::Test {
protected:
    SheetFixture()
    {
        mainTexts.SetTable({"#GI_CellWidthRegList", "Listed:ListedW", "Other:OtherW", "#", "#GI_Sys_AppTitle",
                            "R5520 Test", "#GI_AppMess_ChErr_FactoryLocked", "Rows are locked.",
                            "They stay as they are.", "#", "#End_Of_Ovl"});
        environ->FontSizePercentage = 100;
    }

    // A sheet over `definition`, not yet built.
    template <typename Sheet = cuiSheet>
    Sheet& Make(const SheetDefinition& definition, const std::string& key = "S")
    {
        table.SetTable(definition.Lines(key));
        auto sheet = std::make_unique<Sheet>(context, table, key);
        Sheet& made = *sheet;
        sheet_ = std::move(sheet);
        return made;
    }
    template <typename Sheet = cuiSheet>
    Sheet& Built(const SheetDefinition& definition, const std::string& key = "S")
    {
        Sheet& sheet = Make<Sheet>(definition, key);
        sheet.Build();
        return sheet;
    }
    // The sheet goes before the settings it saves its widths to.
    void DropSheet() { sheet_.reset(); }

    ScopedEnviron environ;
    cmcGTex mainTexts;
    FixedTextMeasurer measurer;
    SheetContext context{mainTexts, *environ, measurer};
    cmcGTex table;

private:
    std::unique_ptr<cuiSheet> sheet_;
};

} // namespace testing_support
