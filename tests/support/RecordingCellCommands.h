#pragma once
#include "cells/CellCommands.h"
#include "foundation/CellIds.h"
#include "image/RadioInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Carries out nothing; keeps every command asked for, and answers the window questions
// from its fields.
class RecordingCellCommands final : public CellCommands {
public:
    // Opened sheets go to their own list, never to commands.
    void OpenSheet(const std::string& reference) override { sheetsOpened.push_back(reference); }
    void FileNew() override { commands.emplace_back("New"); }
    void FileOpen() override { commands.emplace_back("Open"); }
    void FileSave() override { commands.emplace_back("Save"); }
    void FileSaveAs() override { commands.emplace_back("SaveAs"); }
    // The index is appended in decimal; FileRecent(3) records "Recent 3".
    void FileRecent(int index) override { commands.push_back("Recent " + std::to_string(index)); }
    void ToggleToolBar() override { commands.emplace_back("ToggleToolBar"); }
    void CloseMainForm() override { commands.emplace_back("Close"); }
    void ChooseLanguage() override { commands.emplace_back("Language"); }
    void ChangeModel(int modelType) override { commands.push_back("Model " + std::to_string(modelType)); }
    bool IsSheetImportable() override { return importable; }
    bool IsSheetExportable() override { return exportable; }
    bool IsSheetPrintable() override { return printable; }
    int32_t OpenSheetCategory() override { return sheetCategory; }
    int EditMenuEntryCount() override { return editMenuEntries; }
    std::string DocumentFolder() override { return documentFolder; }
    // The list is appended in decimal; ImportCsvDialog(12) records "Import 12".
    void ImportCsvDialog(int32_t list) override { commands.push_back("Import " + std::to_string(list)); }
    void ExportCsvDialog(int32_t list) override { commands.push_back("Export " + std::to_string(list)); }
    void PrintCurrentSheet() override { commands.emplace_back("PrintCurrent"); }
    void PrintAllSheets() override { commands.emplace_back("PrintAll"); }
    void RequestSheetRebuild() override { commands.emplace_back("SheetRebuild"); }
    void RememberAndCloseSheet() override { commands.emplace_back("RememberAndCloseSheet"); }
    void ComPortDialog() override { commands.emplace_back("ComPortDialog"); }
    void SearchComPort() override { commands.emplace_back("SearchComPort"); }
    void IpAddressDialog() override { commands.emplace_back("IpAddressDialog"); }
    void IpPortDialog() override { commands.emplace_back("IpPortDialog"); }
    void CloneRead() override { commands.emplace_back("CloneRead"); }
    void CloneWrite() override { commands.emplace_back("CloneWrite"); }
    void CloneInfo() override { commands.emplace_back("CloneInfo"); }
    void InitRadio() override { commands.emplace_back("InitRadio"); }
    void AdjustRead() override { commands.emplace_back("AdjustRead"); }
    void StartStatusRead() override { commands.emplace_back("StartStatusRead"); }
    // The file name follows "Help "; an empty name records just "Help ".
    void ShowHelpContents(const std::string& helpFile) override { commands.push_back("Help " + helpFile); }
    // The span views the member array, so bytes a test writes into radioInformation show through
    // it while the recorder lives.
    std::span<const uint8_t> RadioInformation() override { return radioInformation; }

    std::vector<std::string> sheetsOpened;
    // Every other command, by name ("New", "Recent 3", "Model 1", ...), in order.
    std::vector<std::string> commands;

    // All three flags start false, so each of these queries answers false until a test sets it.
    bool importable = false;
    bool exportable = false;
    bool printable = false;
    // The category starts at kCategoryNone, and the entry count at 0.
    int32_t sheetCategory = kCategoryNone;
    int editMenuEntries = 0;
    std::string documentFolder;
    // kSize zero bytes until a test fills them.
    std::array<uint8_t, radio_info::kSize> radioInformation{};
};

} // namespace testing_support
