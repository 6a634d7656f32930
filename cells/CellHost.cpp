#include "cells/CellHost.h"

#include "foundation/Fatal.h"

#include <utility>

namespace {

CellHost* gCellHost = nullptr;

} // namespace

CellHost& CurrentCellHost()
{
    if (!gCellHost)
        Fatal("The cell procedure has no host.");
    return *gCellHost;
}

CellHost* SetCellHost(CellHost* host) { return std::exchange(gCellHost, host); }
