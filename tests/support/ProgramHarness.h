#pragma once
#include "app/ProgramFrame.h"
#include "app/TForm1.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QString>

#include <cstdint>
#include <memory>

class cuiSheet;
class TreeNode;
class iuiTree;

namespace testing_support {

// The program as main() builds it, in this process and without the event loop: the
// composition root over the shipped data folder, in-memory user settings and a temporary
// documents folder, and the real main window, shown offscreen. Time is virtual (advance
// it with Settle), every box and file dialog is scripted, and a fatal error throws.
class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // Lets `ms` of virtual time pass, then delivers the window's events and deletes what
    // was retired, as the event loop would.
    void Settle(uint32_t ms = 60);

    TForm1& Form() { return *form_; }
    indMain& Controller() { return frame_.Controller(); }
    iuiTree& Tree();
    // The sheet the controller has open; null when none.
    cuiSheet* OpenSheet() { return Controller().OpenSheetObject(); }
    // Selects the tree node with a click, as a person would, and lets the change delay pass.
    void ClickTreeNode(const TreeNode& node);
    // Opens the File menu, so its items show what holds now, and clicks the item whose
    // cell is `name` (e.g. "CL_Menu_File_SaveAs"); throws when it is missing or disabled.
    void ChooseFromFileMenu(const QString& name);

    ManualScheduler scheduler;
    ScriptedPrompter prompter;
    TempFolder folder;
    MemorySettingsStore userSettings;

private:
    static ProgramFrame::Sources MakeSources(MemorySettingsStore& user, const TempFolder& folder);

    FatalCatcher fatal_;
    MemoryClipboard clipboard_;
    ProgramFrame frame_;
    std::unique_ptr<TForm1> form_;
};

} // namespace testing_support
