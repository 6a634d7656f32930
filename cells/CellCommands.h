#pragma once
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
    // The entries the Edit menu holds now.
    virtual int EditMenuEntryCount() = 0;
};
