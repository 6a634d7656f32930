#pragma once
#include "cells/CellCommands.h"

#include <string>
#include <vector>

namespace testing_support {

// Carries out nothing; keeps every command asked for.
class RecordingCellCommands final : public CellCommands {
public:
    void OpenSheet(const std::string& reference) override { sheetsOpened.push_back(reference); }

    std::vector<std::string> sheetsOpened;
};

} // namespace testing_support
