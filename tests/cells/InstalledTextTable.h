#pragma once
#include "foundation/cmcGTex.h"

#include <string>
#include <vector>

// A main text table over the given lines, installed as the main texts for the scope's life.
class InstalledTextTable {
public:
    explicit InstalledTextTable(std::vector<std::string> lines) { table_.SetTable(std::move(lines)); }
    InstalledTextTable(const InstalledTextTable&) = delete;
    InstalledTextTable& operator=(const InstalledTextTable&) = delete;

private:
    cmcGTex table_;
    GTexService::Scoped installed_{table_};
};
