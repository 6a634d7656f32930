#pragma once
#include "cells/CellPopups.h"

#include <vector>

namespace testing_support {

// Opens no window; keeps every request.
class RecordingCellPopups final : public CellPopups {
public:
    void OpenFlagBits(const FlagBitsRequest& request) override { flagBits.push_back(request); }
    void OpenChooser(const ChooserRequest& request) override { choosers.push_back(request); }

    std::vector<FlagBitsRequest> flagBits;
    std::vector<ChooserRequest> choosers;
};

} // namespace testing_support
