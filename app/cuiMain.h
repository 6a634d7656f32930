#pragma once
#include "app/MainView.h"
#include "app/SheetHistory.h"
#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellHost.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "clone/indCloneMan.h"
#include "foundation/cmcTask.h"
#include "foundation/cmcTick.h"
#include "image/ModelData.h"
#include "image/RadioInfo.h"
#include "image/ListRowEdit.h"
#include "image/datClipCh.h"
#include "image/cmcEeprom.h"
#include "platform/Prompter.h"
#include "sheets/Segchar.h"
#include "sheets/SheetFactory.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cmcEvMan;
class cmcGTex;
class indEnviron;
struct cmcEvent;
namespace platform { class TextMeasurer; }

// The main window's controller, without the window: it owns the document (the images,
// the file name, the modified state, the recent files), the model's data, the case
// table, the selection-list cache, the clone manager, the open sheet's history, the idle
// task and the delayed warning re-check. It decides; the window (a MainView) shows.
//
// It is built before the window and destroyed after it, and is the cell host and the
// list cache for its whole life. The model class derives from it.
class cuiMain : public CellHost, public CellCommands {
public:
    // What the controller works with; everything outlives it.
    struct Context {
        indEnviron& settings;
        cmcGTex& texts;
        cmcEvMan& bus;
        platform::TextMeasurer& measurer; // the screen's, for building sheets
        std::filesystem::path dataDir;    // the template images
        std::string documentsFolder;      // the dialogs' folder when none is stored
    };

    static constexpr int kIdleMs = 50;
    static constexpr uint32_t kRecheckMs = 250;

    cuiMain(Context context, int imageSize);
    ~cuiMain() override;
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // The window hands itself over, once: the template document, the tree, the
    // tool-bar state, the caption, then the idle task.
    virtual void BuildMainWindow(MainView& view);
    // Answers whether the window may close: refused while locked, asked when modified.
    bool OnCloseQuery();
    // The window closes: the idle task stops, the sheet goes, the window is forgotten.
    void OnClose();
    // The interaction lock, held while a clone request runs.
    void SetInteractionLock(bool locked);
    bool IsLocked() const { return locked_; }
    // The tree's selection has rested; a node was expanded or collapsed.
    void OnTreeChange();
    void OnTreeExpandCollapse();

    // The document.
    const std::string& FileName() const { return fileName_; }
    bool IsUntitled() const { return fileName_.empty(); }
    // The file name, or the directory followed by "Untitled".
    std::string GetFileTitle() const;
    void SetFileName(std::string name);
    const std::string& Directory() const { return directory_; }
    std::string Caption() const;
    void UpdateCaption();
    void MarkModified();
    void MarkSaved();
    bool ModifiedFlag() const { return modified_; }
    // Asks to save unsaved changes: Yes (saved, or nothing to save), No or Cancel.
    platform::Prompter::Answer QuerySaveChanges();
    // 0 done; 1 cancelled or failed. A failure changes nothing of the document.
    int NewDocument();
    int OpenFileDialog();
    int LoadFile(const std::string& name, bool ask);
    int SaveFileAs();
    int SaveFile(const std::string& name);

    // Sheets.
    void OpenSheet(const std::string& reference) override;
    void ReopenSheet();
    void RememberSheetPosition();
    // Reopens the text tables in the language the settings now name and builds everything
    // that shows their texts again: menus, tool bar, tree, the open sheet, the caption.
    void SwitchLanguage();
    // A plain sheet of definition `key` over the main table, built, its cells run by the
    // cell procedure (the sheets of dialogs); its cursor and scroll position at `at`.
    std::unique_ptr<cuiSheet> MakePlainSheet(const std::string& key,
                                             const std::optional<SheetHistory::Position>& at = std::nullopt);
    const SheetHistory& History() const { return history_; }
    cuiSheet* OpenSheetObject() const { return openSheet_; }
    // Information dialog and segment glyphs: the glyph table read at start-up, and the
    // radio information block the information sheet's cells show.
    const Segchar& Glyphs() const { return glyphs_; }
    void SetRadioInformation(std::span<const uint8_t> block);

    // Checks and hooks.
    // 1 when the image is not of this model (model code, map revision, and the maker
    // text when asked); else 0.
    virtual int CheckImageModel(const cmcEeprom& image, bool checkMaker) const;
    virtual int IsImageNewer(const cmcEeprom& image) const;
    virtual void RunWarningCheckList(int* errors = nullptr, int* warnings = nullptr);
    virtual void BuildTree();
    virtual void OpenInitialFile(int modelType);
    virtual void AfterLoad(cmcEeprom& image) = 0;
    virtual void PrepareSettings(cmcEeprom& image, int mode) = 0;
    virtual void ResetModelIdentity();

    cmcEeprom& CurrentImage() { return current_; }
    cmcEeprom& SecondImage() { return second_; }
    cmcEeprom& TemplateImage() { return template_; }
    cmcEeprom& LastSavedImage() { return lastSaved_; }
    cmcEeprom& CompareImage() { return compare_; }
    indCloneMan& CloneMan() { return cloneMan_; }
    cmcFCache& ListCache() { return listCache_; }
    bool AdjustDataFlag() const { return adjustData_; }
    void SetAdjustDataFlag(bool on) { adjustData_ = on; }
    bool MakerMode() const { return makerMode_; }
    void SetMakerMode(bool on) { makerMode_ = on; }
    uint32_t ModelIdA() const { return modelIdA_; }
    uint32_t ModelIdB() const { return modelIdB_; }

    // CellHost.
    ModelData& Model() override { return model_; }
    datClipCh& ClipCh() override { return clipCh_; }
    const CellCaseTable& Cases() override { return cases_; }
    CellPopups& Popups() override;
    CellCommands& Commands() override { return *this; }
    void ScheduleRecheck() override;
    bool IsModified() override;
    void NotifyImageLoaded(cmcEeprom& image) override;
    void ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank) override;
    // List row shifts (the single-row shifts of the bank size and of the row events).
    void ChListOpenRow(datCh& record, int index, int bank) override;
    void ChListRemoveRow(datCh& record, int index, int bank) override;
    int GetHelpIds(const cmcCellCapsule& capsule) override;
    void ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>& rect) override;
    std::string SerialNumberField() override;

    // CellCommands.
    void FileNew() override;
    void FileOpen() override;
    void FileSave() override;
    void FileSaveAs() override;
    void FileRecent(int index) override;
    void ToggleToolBar() override;
    void CloseMainForm() override;
    void ChooseLanguage() override;
    bool IsSheetImportable() override;
    bool IsSheetExportable() override;
    bool IsSheetPrintable() override;
    int32_t OpenSheetCategory() override;
    int EditMenuEntryCount() override;
    std::string DocumentFolder() override { return directory_; }
    void RequestSheetRebuild() override { refitColumns_ = true; }
    void SaveSheetPosition() override { RememberSheetPosition(); }
    void ComPortDialog() override;
    void SearchComPort() override;
    void IpAddressDialog() override;
    void IpPortDialog() override;
    // The clone password, asked inside a clone request's chain: `done` runs once, after the
    // call returned, true when a password was accepted (and kept for the run).
    void ClonePasswordDialog(std::function<void(bool accepted)> done);
    // Whether the service read may run: asks for the access code when one is stored and
    // adjusting is not yet permitted.
    bool AdjustReadPasswordDialog();
    // Communication options: the access code once accepted permits adjusting for the
    // rest of the run; the port search's end.
    bool AdjustPermitted() const { return adjustPermitted_; }
    void OnPortSearchDone(const dst_CDrv_Result& result);
    void CloneInfo() override;
    void AdjustRead() override;
    void ShowHelpContents(const std::string& helpFile) override;
    std::span<const uint8_t> RadioInformation() override { return radioInformation_; }

    // Help and About.
    // The About dialog: its caption, the label with the installation's revision, its button.
    void ShowAbout();
    // A help file named by the text tables, as a path under the data folder.
    std::filesystem::path HelpPath(const std::string& helpFile) const;

    // Characters typed on the window or its tree; the model class may give words a meaning.
    virtual void OnKeyTyped(std::string_view /*typed*/) {}

protected:
    MainView& View() { return *view_; }
    bool HasView() const;
    Context& Ctx() { return context_; }
    void OnEvent(const cmcEvent& event);
    void SetModelIdentity(uint32_t modelIdA, uint32_t modelIdB);
    // Runs a copy of `cell` with Enter through the cell procedure, the window as owner.
    void RunCellEnter(const cmcCellObj& cell);

private:
    class WaitCursor;

    void OnIdle();
    // The row events of the list commands: p1 the list kind, p2 the row.
    void OnRowInsert(const cmcEvent& event);
    void OnRowDelete(const cmcEvent& event);
    void RunCheckCell(const std::string& markup, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings, int& errorCount, int& warningCount, bool& hasParam);
    void SetDirectoryOf(const std::string& fileName);
    std::unique_ptr<cuiSheet> MakeSheet(const std::string& reference);

    Context context_;
    platform::Prompter& prompter_;
    MainView* view_;
    bool locked_ = false;

    cmcEeprom current_;
    cmcEeprom second_;
    cmcEeprom template_;
    cmcEeprom lastSaved_;
    cmcEeprom compare_;
    ModelData model_;
    datClipCh clipCh_;
    ListRowEdit rowEdit_;
    CellCaseTable cases_;
    cmcFCache listCache_;
    indCloneMan cloneMan_;
    SheetKinds sheetKinds_;
    Segchar glyphs_{context_.texts};

    std::string fileName_;
    std::string directory_;
    bool modified_ = false;
    bool makerMode_ = false;
    bool adjustData_ = false;
    bool adjustPermitted_ = false; // the access code was given in this run
    uint32_t modelIdA_ = 0;
    uint32_t modelIdB_ = 0;

    cuiSheet* openSheet_ = nullptr; // the window owns it
    SheetHistory history_;
    bool focusOnSheet_ = false;
    bool refitColumns_ = false; // the next sheet built forgets the stored column widths
    std::array<uint8_t, radio_info::kSize> radioInformation_{};

    std::optional<cmcTick> recheck_;
    cmcTask::Ptr idle_;

    // Installed last, removed first: nothing reaches a half-built or half-gone controller.
    CellHostService::Scoped hostInstalled_{*this};
    ListCacheService::Scoped cacheInstalled_{listCache_};
};
