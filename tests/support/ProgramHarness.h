#pragma once
#include "app/ProgramFrame.h"
#include "app/TForm1.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"
#include "tests/support/TempFolder.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class cmcCellObj;
class cmcEeprom;
class cuiSheet;
class SheetView;
class TreeNode;
class iuiTree;

namespace testing_support {

// The program as main() builds it, in this process and without the event loop: the
// composition root over the shipped data folder, in-memory user settings and a temporary
// documents folder, and the real main window, shown offscreen. Time is virtual (advance
// it with Settle), every box and file dialog is scripted, and a fatal error throws.
class ProgramHarness {
public:
    // Scripted: every question answered by `prompter`. Real: the program's Qt dialogs,
    // which a test answers by typing into them and pressing their buttons. Unattended: the
    // program's dialogs as an R5520_UNATTENDED run has them: none shows, each is written to
    // standard error and answered as closed.
    enum class Dialogs { Scripted, Real, Unattended };

    explicit ProgramHarness(Dialogs dialogs = Dialogs::Scripted);
    // The program started over `kept`, the user settings an earlier run left there (a
    // run writes them as it ends), which outlive this one for the next.
    explicit ProgramHarness(MemorySettingsStore& kept, Dialogs dialogs = Dialogs::Scripted);
    // The same on a system whose locale names `systemLanguage` ("de"); the others name
    // none, whatever the machine's locale.
    ProgramHarness(MemorySettingsStore& kept, std::string systemLanguage);
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

private:
    ProgramHarness(MemorySettingsStore& kept, Dialogs dialogs, std::string systemLanguage);

public:

    // Lets `ms` of virtual time pass, then delivers the window's events and deletes what
    // was retired, as the event loop would.
    void Settle(uint32_t ms = 60);
    // Shows the program in language `language` (0 English, 1 German), as the language
    // dialog's OK does, and lets the rebuilt window settle.
    void ShowLanguage(int language);

    TForm1& Form() { return *form_; }
    indMain& Controller() { return frame_.Controller(); }
    iuiTree& Tree();
    // The sheet the controller has open; null when none.
    cuiSheet* OpenSheet() { return Controller().Navigation().OpenSheetObject(); }
    // Selects the tree node with a click, as a person would, and lets the change delay pass.
    void ClickTreeNode(const TreeNode& node);
    // The node that opens sheet `reference`; throws when none does.
    const TreeNode& NodeOf(const std::string& reference);
    // Clicks the node that opens sheet `reference`.
    void OpenNode(const std::string& reference) { ClickTreeNode(NodeOf(reference)); }
    // The sheet the main window shows; throws when it shows none.
    SheetView& ShownSheet();
    // Clicks the tree node of sheet `reference`, then the first cell of `label` in the
    // sheet, and types `text` over it (the first key opens the in-place editor), leaving
    // the editor open.
    SheetView& TypeIntoCell(const std::string& reference, int32_t label, const QString& text);
    // The same into the cell of `label` and `index`.
    SheetView& TypeIntoCell(const std::string& reference, int32_t label, int32_t index, const QString& text);
    // Triggers the item of the main menu named by its cell ("CL_Menu_Clone_Read"), as a
    // click on it would.
    void ChooseFromMenu(const QString& name);
    // Opens the File menu, so its items show what holds now, and clicks the item whose
    // cell is `name` (e.g. "CL_Menu_File_SaveAs"); throws when it is missing or disabled.
    void ChooseFromFileMenu(const QString& name);
    // Chooses the item of cell `item` from the pop-up menu a click has just shown, as a
    // click on the item does: the menu closes, then the item runs. Throws when no menu
    // shows, or it does not offer the item.
    void ChooseFromShownMenu(const char* item);

    ManualScheduler scheduler;
    ScriptedPrompter prompter;
    TempFolder folder;

private:
    MemorySettingsStore ownSettings_; // unless the run is given settings to keep

public:
    MemorySettingsStore& userSettings;

private:
    SheetView& TypeIntoCellWhere(const std::string& reference, const QString& text,
                                 const std::function<bool(const cmcCellObj&)>& wanted);
    static ProgramFrame::Sources MakeSources(MemorySettingsStore& user, const TempFolder& folder,
                                             std::string systemLanguage);

    struct RealDialogs;

    FatalCatcher fatal_;
    MemoryClipboard clipboard_;
    std::unique_ptr<RealDialogs> realDialogs_; // installed over the script, before the program
    ProgramFrame frame_;
    std::unique_ptr<TForm1> form_;
};

// The program with a simulated radio on the line its settings name: over a
// pseudo-terminal on COM3, or over TCP on 127.0.0.1. Virtual time moves the program and
// the radio together; the window's events are delivered as the event loop would.
class RadioProgramHarness : public ProgramHarness {
public:
    static constexpr int kComPort = 3;

    RadioProgramHarness(SimRadio::Transport transport, SimRadioConfig config, const cmcEeprom& memory,
                        Dialogs dialogs = Dialogs::Scripted);
    // The same over `kept`, the user settings that outlive the run for the next.
    RadioProgramHarness(MemorySettingsStore& kept, SimRadio::Transport transport, SimRadioConfig config,
                        const cmcEeprom& memory);

    SimRadio& Radio() { return *radio_; }
    // Advances virtual time a millisecond at a time until `done` or `limitMs`, delivering
    // the window's events every few milliseconds; answers done().
    bool RunGuiUntil(const std::function<bool()>& done, uint32_t limitMs);
    // Runs until no clone chain runs and the clone manager is idle.
    bool RunUntilCloneRests(uint32_t limitMs, const std::function<void()>& onStep = {});

private:
    void StartRadio(SimRadio::Transport transport, SimRadioConfig config, const cmcEeprom& memory);

    std::unique_ptr<SimRadio> radio_;
    std::optional<ScopedPortMap> ports_;
};

} // namespace testing_support
