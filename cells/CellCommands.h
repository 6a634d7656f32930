#pragma once
#include <string>

// The controller's commands that command cells (menu items, tool buttons, tree nodes)
// carry out. The main controller implements them; tests record them.
class CellCommands {
public:
    virtual ~CellCommands() = default;

    // Opens the sheet named by a sheet reference ("[type]key,param") in the sheet area,
    // recording it in the sheet history.
    virtual void OpenSheet(const std::string& reference) = 0;
};
