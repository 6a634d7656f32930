#include "cells/CommandCells.h"

#include "tests/cells/CellFrameFixture.h"

#include <string>
#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;

class CommandCellsTest : public CellFrameFixture {
protected:
    CommandCellsTest() { RegisterCommandCells(host.cases); }
};

TEST_F(CommandCellsTest, ATreeNodeOpensItsSheetOnEnterOnly)
{
    struct Case {
        const char* name;
        std::string param;
        int32_t command;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"Enter", "[St_Channels]GI_Sheet_ChannelList", kCommandEnter, {"[St_Channels]GI_Sheet_ChannelList"}},
        {"double click", "[St_Channels]GI_Sheet_Set_Scan,5", kCommandDoubleClick, {"[St_Channels]GI_Sheet_Set_Scan,5"}},
        {"shown", "[St_Channels]GI_Sheet_ChannelList", kCommandShow, {}},
        {"typed", "[St_Channels]GI_Sheet_ChannelList", 'a', {}},
        {"a folder has no sheet", "", kCommandEnter, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.commands.sheetsOpened.clear();
        SetCell(CT_Null, CallSheet);
        cell.Param = c.param;
        capsule.Command = c.command;
        EXPECT_EQ(Run(0), 0);
        EXPECT_EQ(host.commands.sheetsOpened, c.opened);
        EXPECT_EQ(capsule.DisplayText, "");
    }
}

} // namespace
