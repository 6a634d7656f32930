#pragma once
#include "foundation/cmcGTex.h"

#include <string>
#include <vector>

// A main text table over the given lines, installed as gGTex for the scope's life.
class InstalledTextTable {
public:
    explicit InstalledTextTable(std::vector<std::string> lines) : previous_(gGTex)
    {
        table_.SetTable(std::move(lines));
        gGTex = &table_;
    }
    ~InstalledTextTable() { gGTex = previous_; }
    InstalledTextTable(const InstalledTextTable&) = delete;
    InstalledTextTable& operator=(const InstalledTextTable&) = delete;

private:
    cmcGTex table_;
    cmcGTex* previous_;
};
