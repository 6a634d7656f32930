#pragma once
#include "cells/CellCommands.h"

#include <string>
#include <vector>

namespace testing_support {

// Carries out nothing; keeps every command asked for, and answers the window questions
// from its fields.
class RecordingCellCommands final : public CellCommands {
public:
    void OpenSheet(const std::string& reference) override { sheetsOpened.push_back(reference); }
    void FileNew() override { commands.emplace_back("New"); }
    void FileOpen() override { commands.emplace_back("Open"); }
    void FileSave() override { commands.emplace_back("Save"); }
    void FileSaveAs() override { commands.emplace_back("SaveAs"); }
    void FileRecent(int index) override { commands.push_back("Recent " + std::to_string(index)); }
    void ToggleToolBar() override { commands.emplace_back("ToggleToolBar"); }
    void CloseMainForm() override { commands.emplace_back("Close"); }
    void ChooseLanguage() override { commands.emplace_back("Language"); }
    void ChangeModel(int modelType) override { commands.push_back("Model " + std::to_string(modelType)); }
    bool IsSheetImportable() override { return importable; }
    bool IsSheetExportable() override { return exportable; }
    bool IsSheetPrintable() override { return printable; }
    int EditMenuEntryCount() override { return editMenuEntries; }

    std::vector<std::string> sheetsOpened;
    // Every other command, by name ("New", "Recent 3", "Model 1", ...), in order.
    std::vector<std::string> commands;

    bool importable = false;
    bool exportable = false;
    bool printable = false;
    int editMenuEntries = 0;
};

} // namespace testing_support
