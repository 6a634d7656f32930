#include "cells/CommandCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellHost.h"
#include "cells/CellVocabulary.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelData.h"

#include <functional>
#include <string>
#include <utility>

namespace {

// The item-state flags a menu item or tool button reads after its cell ran.
constexpr int kFlagChecked = 0;
constexpr int kFlagHidden = 1;
constexpr int kFlagDisabled = 2;
constexpr int kFlagCaption = 3;

// The highest port number that names a COM item; above it the port is another device.
constexpr int32_t kLastComItem = 4;

bool IsEnter(indActiveCell& call) { return call.Capsule().Command == kCommandEnter; }
CellCommands& Commands(indActiveCell& call) { return call.Host().Commands(); }
indEnviron& Settings() { return EnvironService::Current(); }
bool UsesNetwork() { return Settings().UseNetwork != 0; }

// A state flag is assigned on every call, never only set: the tool bar keeps its
// buttons' flags between refreshes, so a flag only ever set would stay (COM1 pressed
// after the port became COM2).
void SetChecked(indActiveCell& call, bool checked) { call.Cell().SetFlag(kFlagChecked, checked); }
void SetDisabled(indActiveCell& call, bool disabled) { call.Cell().SetFlag(kFlagDisabled, disabled); }

// The menu and the tool bar refresh after a setting they show changed.
void SendUiStateChanged(indActiveCell& call) { call.Host().Model().Bus().Send(EV_UiStateChanged); }

// An item that only runs a controller command on Enter.
using Command = void (CellCommands::*)();
void AddCommand(CellCaseTable& cases, int32_t label, Command command)
{
    cases.Set(label, [command](indActiveCell& call) {
        if (IsEnter(call))
            (Commands(call).*command)();
    });
}

// An item ticked while `checked` holds, running `enter` on Enter.
void AddTicked(CellCaseTable& cases, int32_t label, std::function<bool(indActiveCell&)> checked,
               std::function<void(indActiveCell&)> enter)
{
    cases.Set(label, [checked = std::move(checked), enter = std::move(enter)](indActiveCell& call) {
        if (IsEnter(call))
            enter(call);
        SetChecked(call, checked(call));
    });
}

// An item of the open sheet's list: usable only while the sheet allows it.
void AddSheetListItem(CellCaseTable& cases, int32_t label)
{
    cases.Set(label, [label](indActiveCell& call) {
        SetDisabled(call, !RunSheetListItem(Commands(call), label, IsEnter(call)));
    });
}

std::string DoubledAmpersands(const std::string& text)
{
    std::string doubled;
    for (const char c : text) {
        doubled += c;
        if (c == '&')
            doubled += '&';
    }
    return doubled;
}

// Recent file `index`: its caption is the file's name when it lies in the document
// folder, its path otherwise; Enter loads the full path, never the shortened caption
// (which would be looked for in the working folder).
void RecentFileCase(indActiveCell& call)
{
    const indEnviron& settings = Settings();
    const std::string item = settings.Recent.GetDisplayItem(call.Index, Commands(call).DocumentFolder());
    cmcCellObj& cell = call.Cell();
    if (item.empty()) {
        // The first item stays in sight, greyed, so the menu shows there are none.
        cell.SetFlag(kFlagDisabled, true);
        cell.SetFlag(kFlagHidden, call.Index != 0);
        cell.SetFlag(kFlagCaption, false);
        return;
    }
    // The key is the number's last digit, so the tenth item ("1&0") does not share the
    // first one's key.
    std::string number = std::to_string(call.Index + 1);
    number.insert(number.size() - 1, 1, '&');
    const std::string caption = number + " " + DoubledAmpersands(item);
    call.Capsule().DisplayText = caption;
    cell.SetText(caption);
    cell.SetFlag(kFlagDisabled, false);
    cell.SetFlag(kFlagHidden, false);
    cell.SetFlag(kFlagCaption, true);
    if (IsEnter(call))
        Commands(call).FileRecent(call.Index);
}

// The Edit menu's entries come from the sheet cell in use. When it offers none, Enter
// (the menu about to open) asks for the "no item" stand-in. Only Enter does: showing
// the item must not rebuild a menu.
void EditTopCase(indActiveCell& call)
{
    if (IsEnter(call) && Commands(call).EditMenuEntryCount() == 0)
        PostRebuildSubmenu(call.Host().Model().Bus(), nullptr, CL_Menu_Edit_Top, "GI_PMenu_NoItem");
}

void FontSizeEnter(indActiveCell& call)
{
    Settings().FontSizePercentage = call.Index;
    Commands(call).RequestSheetRebuild();
    Commands(call).RememberAndCloseSheet();
}

void ComPortEnter(indActiveCell& call)
{
    Settings().ComPort = call.Index;
    Settings().UseNetwork = 0;
    SendUiStateChanged(call);
}

// The adjustment (A/D) window is opened and marked open.
void OpenAdWindow(indActiveCell& call)
{
    cmcEvMan& bus = call.Host().Model().Bus();
    bus.Post(EV_ToggleAdjustWindow);
    Settings().AdWindowActive = 1;
    bus.Send(EV_UiStateChanged);
}

void AdUpdateCase(indActiveCell& call)
{
    if (!IsEnter(call))
        return;
    if (Settings().AdWindowActive)
        Commands(call).StartStatusRead();
    else
        OpenAdWindow(call);
}

// A tree node's link: Enter opens the sheet its parameter names. A node without one
// (a folder) opens nothing, so the sheet on show stays.
void CallSheetCase(indActiveCell& call)
{
    const std::string& reference = call.Cell().Param;
    if (IsEnter(call) && !reference.empty())
        Commands(call).OpenSheet(reference);
}

void AddFileCases(CellCaseTable& cases)
{
    AddCommand(cases, CL_Menu_File_New, &CellCommands::FileNew);
    AddCommand(cases, CL_Menu_File_Open, &CellCommands::FileOpen);
    AddCommand(cases, CL_Menu_File_Save, &CellCommands::FileSave);
    AddCommand(cases, CL_Menu_File_SaveAs, &CellCommands::FileSaveAs);
    AddSheetListItem(cases, CL_Menu_File_Import);
    AddSheetListItem(cases, CL_Menu_File_Export);
    cases.Set(CL_Menu_File_Print_Current, [](indActiveCell& call) {
        const bool usable = Commands(call).IsSheetPrintable();
        SetDisabled(call, !usable);
        if (usable && IsEnter(call))
            Commands(call).PrintCurrentSheet();
    });
    AddCommand(cases, CL_Menu_File_Print_All, &CellCommands::PrintAllSheets);
    cases.Set(CL_Menu_File_Recent, RecentFileCase);
    AddCommand(cases, CL_Menu_File_Exit, &CellCommands::CloseMainForm);
    cases.Set(CL_Menu_Edit_Top, EditTopCase);
}

void AddViewCases(CellCaseTable& cases)
{
    AddTicked(
        cases, CL_Menu_View_FontSize,
        [](indActiveCell& call) { return call.Index == Settings().FontSizePercentage; }, FontSizeEnter);
    AddTicked(
        cases, CL_Menu_View_ToolBar, [](indActiveCell&) { return Settings().ToolbarVisible != 0; },
        [](indActiveCell& call) { Commands(call).ToggleToolBar(); });
    AddTicked(
        cases, CL_Menu_View_Ad, [](indActiveCell&) { return Settings().AdWindowActive != 0; }, OpenAdWindow);
    cases.Set(CL_Menu_View_Ad_Update, AdUpdateCase);
}

// While the network is in use, no serial item is ticked, whatever port is stored.
void AddPortCases(CellCaseTable& cases)
{
    AddTicked(
        cases, CL_Menu_Port_Com,
        [](indActiveCell& call) { return !UsesNetwork() && call.Index == Settings().ComPort; }, ComPortEnter);
    AddTicked(
        cases, CL_Menu_Port_Usb, [](indActiveCell&) { return !UsesNetwork() && Settings().ComPort > kLastComItem; },
        [](indActiveCell& call) { Commands(call).ComPortDialog(); });
    AddTicked(
        cases, CL_Menu_Port_SpeedHigh,
        [](indActiveCell& call) { return !UsesNetwork() && call.Index == Settings().ComSpeedHigh; },
        [](indActiveCell& call) { Settings().ComSpeedHigh = call.Index; });
    AddCommand(cases, CL_Menu_Port_Search, &CellCommands::SearchComPort);
    AddTicked(
        cases, CL_Menu_Tcpip_Address, [](indActiveCell&) { return UsesNetwork(); },
        [](indActiveCell& call) { Commands(call).IpAddressDialog(); });
    AddCommand(cases, CL_Menu_Tcpip_Port, &CellCommands::IpPortDialog);
}

void AddRadioCases(CellCaseTable& cases)
{
    AddCommand(cases, CL_Menu_Clone_Read, &CellCommands::CloneRead);
    AddCommand(cases, CL_Menu_Clone_Write, &CellCommands::CloneWrite);
    AddCommand(cases, CL_Menu_Clone_Info, &CellCommands::CloneInfo);
    AddCommand(cases, CL_Menu_Clone_Init, &CellCommands::InitRadio);
    AddCommand(cases, CL_Menu_Ad_Read, &CellCommands::AdjustRead);
}

void AddModelCases(CellCaseTable& cases)
{
    struct ModelItem {
        int32_t label;
        int32_t modelType;
    };
    for (const ModelItem item :
         {ModelItem{CL_Model_Exp, 0}, ModelItem{CL_Model_Aus, 1}, ModelItem{CL_Model_Exp_NoOp, 3}}) {
        AddTicked(
            cases, item.label, [type = item.modelType](indActiveCell&) { return Settings().ModelType == type; },
            [type = item.modelType](indActiveCell& call) { Commands(call).ChangeModel(type); });
    }
}

void AddOptionAndHelpCases(CellCaseTable& cases)
{
    AddTicked(
        cases, CL_Menu_Option_SynchTime, [](indActiveCell&) { return Settings().SynchTime != 0; },
        [](indActiveCell&) { Settings().SynchTime = Settings().SynchTime ? 0 : 1; });
    AddCommand(cases, CL_Menu_Lang, &CellCommands::ChooseLanguage);
    cases.Set(CL_Help_About, [](indActiveCell& call) {
        if (IsEnter(call))
            call.Host().Model().Bus().Post(EV_ShowAbout);
    });
    cases.Set(CL_Help_Contents, [](indActiveCell& call) {
        if (IsEnter(call))
            Commands(call).ShowHelpContents(GTexService::Current().GetLine("GI_Sys_MyHelpFile", 0));
    });
}

} // namespace

bool RunSheetListItem(CellCommands& commands, int32_t label, bool run)
{
    using SheetQuestion = bool (CellCommands::*)();
    using ListCommand = void (CellCommands::*)(int32_t list);
    const bool import = label == CL_Menu_File_Import;
    const SheetQuestion allows = import ? &CellCommands::IsSheetImportable : &CellCommands::IsSheetExportable;
    const ListCommand command = import ? &CellCommands::ImportCsvDialog : &CellCommands::ExportCsvDialog;
    const bool usable = (commands.*allows)();
    if (usable && run)
        (commands.*command)(ListOfCategory(commands.OpenSheetCategory()));
    return usable;
}

void RegisterCommandCells(CellCaseTable& cases)
{
    AddFileCases(cases);
    AddViewCases(cases);
    AddPortCases(cases);
    AddRadioCases(cases);
    AddModelCases(cases);
    AddOptionAndHelpCases(cases);
    cases.Set(CallSheet, CallSheetCase);
}
