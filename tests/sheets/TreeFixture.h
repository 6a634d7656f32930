#pragma once
// The category tree tests' shared table: one tree definition, "GI_Tree_Test", in a text
// table that is also installed as the main texts (cell models are looked up there).
#include "foundation/cmcGTex.h"

#include <string>
#include <vector>

namespace tree_tests {

inline constexpr const char* kTreeName = "GI_Tree_Test";
inline constexpr const char* kBasicCell = "{(%CT_Null.)(Font=DEFAULT_CHARSET,,clWindowText,-13,,,)}";

// A body line: indent, '+', then a node that opens `reference` (a folder when empty).
inline std::string NodeLine(int indent, const std::string& caption, const std::string& reference, int image,
                            const std::string& extra = "")
{
    const std::string address = reference.empty() ? "CT_Null.CL_Null" : "CT_Null.CallSheet:" + reference;
    return std::string(static_cast<size_t>(indent), ' ') + "+" + caption + " {(%" + address + ")(ImageIndex=" +
           std::to_string(image) + ")" + extra + "}";
}

// The sample tree, in order:
//   Radio (channel list)
//     Settings/ (Time, Keys)
//     Bank A (bank 3), Bank B ("Bank0"), Bank C (bank 0)
//     Maker (Flag0) / Inner
inline std::vector<std::string> SampleBody()
{
    return {
        NodeLine(0, "Radio", "[St_Channels]GI_Sheet_ChList,", 0),
        NodeLine(1, "Settings", "", 1),
        NodeLine(2, "Time", "[St_Channels]GI_Sheet_Time,", 2),
        NodeLine(2, "Keys", "[St_Channels]GI_Sheet_Keys,", 3),
        NodeLine(1, "Bank A", "[St_ChBank]GI_Sheet_Mch,Bank 3", 9),
        NodeLine(1, "Bank B", "[St_ChBank]GI_Sheet_Mch,Bank0", 4),
        NodeLine(1, "Bank C", "[St_ChBank]GI_Sheet_Mch,Bank 0", 4),
        NodeLine(1, "Maker", "[St_Channels]GI_Sheet_Maker,", 2, "(Flag0=1)"),
        NodeLine(2, "Inner", "[St_Channels]GI_Sheet_Inner,", 3),
    };
}

class TreeTable {
public:
    explicit TreeTable(const std::vector<std::string>& body = SampleBody())
    {
        std::vector<std::string> lines = {"#" + std::string(kTreeName) + "_BasicCell", kBasicCell,
                                          "#" + std::string(kTreeName) + "_Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.insert(lines.end(), {"#", "#End_Of_Ovl"});
        table_.SetTable(std::move(lines));
    }
    TreeTable(const TreeTable&) = delete;
    TreeTable& operator=(const TreeTable&) = delete;

    cmcGTex& Table() { return table_; }

private:
    cmcGTex table_;
    GTexService::Scoped installed_{table_};
};

} // namespace tree_tests
