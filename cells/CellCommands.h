#pragma once
#include <cstdint>
#include <span>
#include <string>

// The controller's commands that command cells (menu items, tool buttons, tree nodes)
// carry out, and the few answers about the window that their states depend on. The main
// controller implements them; tests record them.
class CellCommands {
public:
    virtual ~CellCommands() = default;

    // Opens the sheet named by a sheet reference ("[type]key,param") in the sheet area,
    // recording it in the sheet history.
    virtual void OpenSheet(const std::string& reference) = 0;

    // The document commands of the File menu. Each asks what it must (the save question,
    // a file dialog) and reports its own failure.
    virtual void FileNew() = 0;
    virtual void FileOpen() = 0;
    // Save As while the document is untitled.
    virtual void FileSave() = 0;
    virtual void FileSaveAs() = 0;
    // Loads item `index` of the recent-file list (its full path), after the save question.
    virtual void FileRecent(int index) = 0;

    // Shows or hides the tool bar and remembers the choice.
    virtual void ToggleToolBar() = 0;
    // Closes the main window, through its close question.
    virtual void CloseMainForm() = 0;
    // Opens the language dialog.
    virtual void ChooseLanguage() = 0;
    // Changes the model type after asking (the document stays, untitled).
    virtual void ChangeModel(int modelType) = 0;

    // What the open sheet allows; false with no sheet open.
    virtual bool IsSheetImportable() = 0;
    virtual bool IsSheetExportable() = 0;
    virtual bool IsSheetPrintable() = 0;
    // The category of the open sheet's own cell, which names the list it shows;
    // kCategoryNone with no sheet open.
    virtual int32_t OpenSheetCategory() = 0;
    // The entries the Edit menu holds now.
    virtual int EditMenuEntryCount() = 0;
    // The folder of the document's dialogs: recent files inside it show by name only.
    virtual std::string DocumentFolder() = 0;

    // The CSV import and export of the record list `list` (the open sheet's).
    virtual void ImportCsvDialog(int32_t list) = 0;
    virtual void ExportCsvDialog(int32_t list) = 0;
    virtual void PrintCurrentSheet() = 0;
    virtual void PrintAllSheets() = 0;

    // The next sheets built refit their columns (the font size changed).
    virtual void RequestSheetRebuild() = 0;
    // Closes the open sheet, remembering where it stood; the idle task opens it again.
    virtual void RememberAndCloseSheet() = 0;

    // The port: the other-device dialog, the search for the radio on every port, and
    // the network address and TCP port dialogs.
    virtual void ComPortDialog() = 0;
    virtual void SearchComPort() = 0;
    virtual void IpAddressDialog() = 0;
    virtual void IpPortDialog() = 0;

    // The radio: read, write, identify (the information dialog), initialise, read the
    // adjustment values, and start reading the A/D status.
    virtual void CloneRead() = 0;
    virtual void CloneWrite() = 0;
    virtual void CloneInfo() = 0;
    virtual void InitRadio() = 0;
    virtual void AdjustRead() = 0;
    virtual void StartStatusRead() = 0;

    // Opens the help file (named relative to the program's data folder) at its contents.
    virtual void ShowHelpContents(const std::string& helpFile) = 0;

    // The radio information block the last identify received (radio_info layout); all
    // zeros before the first.
    virtual std::span<const uint8_t> RadioInformation() = 0;
};
