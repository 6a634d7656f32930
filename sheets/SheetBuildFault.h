#pragma once
#include <string>

// Ends the program on a sheet definition that builds no sheet, or on a cell slot asked for
// outside the grid: a fault of the shipped data, boxed under the application's title
// (the executable's file name when no text table is installed).
[[noreturn]] void SheetBuildFault(const std::string& text);
