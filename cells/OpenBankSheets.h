#pragma once
#include "cells/CellBanks.h"
#include "platform/Installed.h"

#include <utility>
#include <vector>

// The bank and site sheets open on screen, the most recently shown first. A cell whose
// request tells no bank (a menu item, a tool button, a tree node, the cell of a screen
// sheet) belongs to the bank of the most recent sheet that shows one, and to the site of
// the most recent that shows a site. A sheet on paper never enters: it tells its own
// cells their bank, so paper cannot depend on what happens to be on screen.
class OpenBankSheets {
public:
    // `sheet` (an opaque token) is shown with `banks`; it becomes the most recent.
    void Open(const void* sheet, CellBanks banks);
    // `sheet` no longer shows; a token that is not open changes nothing.
    void Close(const void* sheet);
    // What the open sheets tell; both nullopt when none is open.
    CellBanks Current() const;

private:
    std::vector<std::pair<const void*, CellBanks>> open_; // the most recent first
};

// The program's register, used while no other is installed.
OpenBankSheets& ProgramOpenBankSheets();

using OpenBankSheetsService = platform::Installed<OpenBankSheets, OpenBankSheets, &ProgramOpenBankSheets>;
