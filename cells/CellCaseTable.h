#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class indActiveCell;

// What each label's cell does: the cases of the cell procedure, by label. Each group
// of cases registers its labels; a label without a case gets the procedure's default.
class CellCaseTable {
public:
    using Case = std::function<void(indActiveCell& call)>;

    CellCaseTable();

    // A later registration of a label replaces the earlier one. A label outside
    // 0..kLabelNone is fatal.
    void Set(int32_t label, Case labelCase);
    // nullptr when the label has no case.
    const Case* Find(int32_t label) const;

private:
    std::vector<Case> cases_;
};
