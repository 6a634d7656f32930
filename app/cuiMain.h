#pragma once
#include "app/MainDocument.h"
#include "app/MainView.h"
#include "app/PrintCommands.h"
#include "app/ProgramEnding.h"
#include "app/SheetNavigation.h"
#include "app/SheetHistory.h"
#include "app/cuiPrinter.h"
#include "app/CloneRequestSettings.h"
#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellHost.h"
#include "cells/LeftRowNote.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "clone/indCloneMan.h"
#include "foundation/cmcTask.h"
#include "foundation/cmcTick.h"
#include "image/ModelData.h"
#include "image/RadioInfo.h"
#include "image/ListRowEdit.h"
#include "image/RowShifts.h"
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

// The main window's controller, without the window: it owns the document (a MainDocument:
// the images, the file name, the modified state), the model's data, the case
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
    // Answers whether the window may close: refused while locked, asked when modified
    // (asked nothing once the program ends).
    bool OnCloseQuery();
    // The program's ending after a termination signal: what it stops, the exit status,
    // the window's close asked again until it goes.
    ProgramEnding& Ending() { return ending_; }
    // A request to the radio that runs ends at once, its line closed and the document as it
    // was before it, so the window may close as it does when idle. Answers what the
    // request had come to (indCloneMan::Abandon).
    virtual dst_CDrv_Result AbandonRadioRequest();
    // The window closes: the idle task stops, the sheet goes, the window is forgotten.
    void OnClose();
    // The application became the active one, or stopped being it.
    void OnAppActivate() { active_ = true; }
    void OnAppDeactivate() { active_ = false; }
    bool IsActive() const { return active_; }
    // The clone manager's hold on the interaction lock, taken while it runs a request (the
    // controller watches the manager for it).
    void SetInteractionLock(bool locked);
    bool IsLocked() const { return locked_; }
    // The tree's selection has rested; a node was expanded or collapsed.
    void OnTreeChange();
    void OnTreeExpandCollapse();

    // The document.
    MainDocument& Document() { return document_; }
    const MainDocument& Document() const { return document_; }
    // Asks to save unsaved changes: Yes (saved, or nothing to save), No or Cancel.
    platform::Prompter::Answer QuerySaveChanges() { return document_.QuerySaveChanges(); }
    // Whether a new document replaced the old one (false: the user cancelled). A new
    // document gets its tree built again.
    bool NewDocument();
    int OpenFileDialog();
    int LoadFile(const std::string& name, bool ask);

    // Sheets.
    void OpenSheet(const std::string& reference) override;
    // Opens the sheet of the tree's selection (without a tree, the newest one) at its
    // remembered place, when none is open and the window shows.
    void ReopenSheet();
    // The document was replaced (New, a file loaded or not, a read from the radio): the
    // open sheet's place is remembered, the tree is built for the document and the sheet
    // of its selection opens, once and before this returns.
    void ShowReplacedDocument();
    // Reopens the text tables in the language the settings now name and builds everything
    // that shows their texts again: menus, tool bar, tree, the open sheet, the caption.
    void SwitchLanguage();
    // A plain sheet of definition `key` over the main table, built, its cells run by the
    // cell procedure (the sheets of dialogs); its cursor and scroll position at `at`.
    std::unique_ptr<cuiSheet> MakePlainSheet(const std::string& key,
                                             const std::optional<SheetHistory::Position>& at = std::nullopt);
    // The open sheet and the history of sheet places.
    const SheetNavigation& Navigation() const { return navigation_; }
    // Information dialog and segment glyphs: the glyph table read at start-up, and the
    // radio information block the information sheet's cells show.
    const Segchar& Glyphs() const { return glyphs_; }
    void SetRadioInformation(std::span<const uint8_t> block);

    // Checks and hooks.
    // Fails an image that is not of this model (model code, map revision, and the maker
    // text when asked).
    virtual ImageCheck CheckImageModel(const cmcEeprom& image, bool checkMaker) const;
    virtual bool IsImageNewer(const cmcEeprom& image) const;
    virtual void RunWarningCheckList(int* errors = nullptr, int* warnings = nullptr);
    // Builds the tree again (the open sheet goes, its place remembered) and selects its
    // first node; no sheet opens.
    virtual void BuildTree();
    virtual void OpenInitialFile(int modelType);
    virtual void AfterLoad(cmcEeprom& image) = 0;
    virtual void PrepareSettings(cmcEeprom& image, int mode) = 0;
    virtual void ResetModelIdentity();

    cmcEeprom& CurrentImage() { return document_.Current(); }
    // The changes since the comparison base, in a window; the base then becomes the
    // current image.
    void ShowEepromCompare();
    // The definition of the hex-dump window's sheet.
    static constexpr const char* kHexDumpSheet = "GI_Sheet_EeDebugWin";
    indCloneMan& CloneMan() { return cloneMan_; }
    cmcFCache& ListCache() { return listCache_; }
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
    void RefreshModified() override { document_.RefreshModified(); }
    void NotifyImageLoaded(cmcEeprom& image) override;
    void ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank) override;
    // List row shifts (the single-row shifts of the bank size and of the row events).
    void ChListOpenRow(datCh& record, int index, int bank) override;
    void ChListRemoveRow(datCh& record, int index, int bank) override;
    // A channel's repeater column.
    void ShowRepeaterWindow(cmcCellCapsule& capsule) override;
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
    std::string DocumentFolder() override { return document_.Directory(); }
    void RequestSheetRebuild() override { navigation_.RequestRefit(); }
    void RememberAndCloseSheet() override { navigation_.RememberAndCloseSheet(); }
    void ComPortDialog() override;
    void SearchComPort() override;
    void IpAddressDialog() override;
    void IpPortDialog() override;
    // The clone password, asked inside a clone request's chain: `done` runs once, after the
    // call returned, true when a password was accepted (and kept for the run). After the
    // radio refused one, the dialog says so above its notice.
    enum class PasswordAsk { First, AfterRefusal };
    void ClonePasswordDialog(std::function<void(bool accepted)> done, PasswordAsk ask = PasswordAsk::First);
    // Whether the service read may run: asks for the access code when one is stored and
    // adjusting is not yet permitted.
    bool AdjustReadPasswordDialog();
    // Communication options: the access code once accepted permits adjusting for the
    // rest of the run; the port search's end.
    bool AdjustPermitted() const { return adjustPermitted_; }
    void OnPortSearchDone(const dst_CDrv_Result& result);
    void ShowHelpContents(const std::string& helpFile) override;
    std::span<const uint8_t> RadioInformation() override { return radioInformation_; }

    // Help and About.
    // The About dialog: its caption, the label with the installation's revision, its button.
    void ShowAbout();
    // A help file named by the text tables, as a path under the data folder.
    std::filesystem::path HelpPath(const std::string& helpFile) const;
    std::optional<uint16_t> AdValue(int item) override;
    // The checks the clone manager runs on answers that succeeded; each answers the code
    // the request ends with (0 accepts). Installed in the constructor.
    virtual int CheckIdentifyReply(const dst_CDrv_Result& result);
    virtual int CheckSearchReply(const dst_CDrv_Result& result);
    int CheckImageReply(const dst_CDrv_Result& result) const;
    // Whether the radio's information block is one this program takes.
    virtual bool IsInfoAcceptable(std::span<const uint8_t> block) const;
    static bool IsMapRevSupported(int mapRevision);
    uint16_t ReplyModel() const { return replyModel_; }
    uint16_t ReplySubCode() const { return replySubCode_; }

    // ---- The repeater setting window ----
    static constexpr const char* kRepeaterSheet = "GI_Sheet_RptSetWin";
    // The repeater-site kind without a site: the sheet keeps the site of the opening cell.
    static constexpr const char* kRepeaterSheetParam = "R 9";
    // The repeater-data file commands of the window's Load and Save buttons (the model
    // class has them): 1 when cancelled, else the load's or the save's answer.
    virtual int OpenRepeaterFileDialog() = 0;
    virtual int SaveRepeaterFileDialog() = 0;
    // The window's sheet over the main table, built, its cells run by the cell procedure
    // and told of `opener`, the cell that opened the window; its grid position at `at`.
    std::unique_ptr<cuiSheet> MakeRepeaterSheet(const std::string& key, const cmcCellCapsule& opener,
                                                const std::optional<SheetHistory::Position>& at);
    // The interaction lock is counted: the clone manager's hold (SetInteractionLock) and
    // each window's hold are released only by their own holder.
    void HoldInteractionLock();
    void ReleaseInteractionLock();

    // Characters typed on the window or its tree; the model class may give words a meaning.
    virtual void OnKeyTyped(std::string_view /*typed*/) {}

    // ---- CSV list files ----
    // The folder of a list file just read or written becomes the document folder.
    void TakeDirectoryOf(const std::string& fileName) { SetDirectoryOf(fileName); }
    // Imports a CSV list file into list `kind` of the document (the model class's command;
    // a file dropped on the window comes here): 0 or the code the box showed.
    virtual int ImportCsvFile(int kind, const std::string& name) = 0;
    // The program ends: a list import under way stops, the image as it was.
    virtual void CancelListImport() {}

    // ---- Printing ----
    // The run's printer, made when the window is handed over; null without a window.
    cuiPrinter* Printer() { return printing_.Printer(); }
    // A print job: the open sheet (mode Sheet), or the sheet references the printer's
    // queue holds (mode Queue). Nothing without a window.
    void PrintJob(cuiPrinter::Mode mode);
    // The sheet of a reference as the tree would open it, built for paper or for a
    // preview page instead of the screen.
    std::unique_ptr<cuiSheet> MakePaperSheet(const PaperSheetRequest& request);

protected:
    MainView& View() { return *view_; }
    bool HasView() const;
    Context& Ctx() { return context_; }
    void OnEvent(const cmcEvent& event);
    // The tree was just built: the model drops the nodes the document and the mode hide.
    virtual void FitTreeToDocument();
    void SetModelIdentity(uint32_t modelIdA, uint32_t modelIdB);
    // The dialogs' directory (kept in the settings too) becomes the folder of `fileName`.
    void SetDirectoryOf(const std::string& fileName) { document_.SetDirectoryOf(fileName); }
    // Runs a copy of `cell` with Enter through the cell procedure, the window as owner.
    void RunCellEnter(const cmcCellObj& cell);

    // ---- Clone commands: what the chains of the model class use ----
    // The radio information decoded; nullopt before a good identify.
    std::optional<radio_info::Fields> RadioFields() const;
    void KeepRadioReply(const dst_CDrv_Result& result);

    // What the chains do to the document: a read image becomes it (`serviceRead`: in the
    // service read's first stage); a copy is prepared for the radio; a write went through.
    void TakeReadImage(const cmcEeprom& image, bool serviceRead);
    void PrepareForRadio(cmcEeprom& copy);
    void TellWriteSucceeded();

private:
    void OnIdle();
    // The row events of the list commands: p1 the list kind, p2 the row.
    void OnRowInsert(const cmcEvent& event);
    void OnRowDelete(const cmcEvent& event);
    void RunCheckCell(const std::string& markup, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings, int& errorCount, int& warningCount, bool& hasParam);
    // What the print commands are told of this controller.
    PrintCommands::Controller PrintController();
    // Whether a sheet is open and passes `test`.
    bool OpenSheetIs(bool (cuiSheet::*test)() const) const;

    Context context_;
    platform::Prompter& prompter_;
    MainView* view_;
    bool locked_ = false;
    int lockHolds_ = 0;       // the interaction lock's holders
    bool cloneHolds_ = false; // one of them is the clone manager

    // The model's steps on the document are this controller's virtuals (the model class
    // overrides them); the document is told them through this adapter.
    class DocumentSteps final : public DocumentModelSteps {
    public:
        explicit DocumentSteps(cuiMain& main) : main_(main) {}
        ImageCheck CheckImageModel(const cmcEeprom& image, bool checkMaker) const override
        {
            return main_.CheckImageModel(image, checkMaker);
        }
        bool IsImageNewer(const cmcEeprom& image) const override { return main_.IsImageNewer(image); }
        void AfterLoad(cmcEeprom& image) override { main_.AfterLoad(image); }
        void PrepareSettings(cmcEeprom& image, int mode) override { main_.PrepareSettings(image, mode); }
        void NotifyImageLoaded(cmcEeprom& image) override { main_.NotifyImageLoaded(image); }

    private:
        cuiMain& main_;
    };
    DocumentSteps documentSteps_{*this};
    MainDocument document_;
    ModelData model_;
    LeftRowNote leftRowNote_{model_};
    datClipCh clipCh_;
    RowShifts rowShifts_;
    ListRowEdit rowEdit_;
    CellCaseTable cases_;
    cmcFCache listCache_;
    indCloneMan cloneMan_;
    SheetKinds sheetKinds_;
    Segchar glyphs_{context_.texts};
    SheetNavigation navigation_;

    bool active_ = false; // the application is the active one
    bool makerMode_ = false;
    bool adjustPermitted_ = false; // the access code was given in this run
    uint32_t modelIdA_ = 0;
    uint32_t modelIdB_ = 0;

    std::array<uint8_t, radio_info::kSize> radioInformation_{};
    // Clone commands.
    uint16_t replyModel_ = 0;
    uint16_t replySubCode_ = 0;

    std::optional<cmcTick> recheck_;
    cmcTask::Ptr idle_;
    // Printing: the page code and the job flow over the window's device.
    PrintCommands printing_{{context_.texts, context_.settings, prompter_, context_.measurer}, PrintController()};
    ProgramEnding ending_;

    // Installed last, removed first: nothing reaches a half-built or half-gone controller.
    CellHostService::Scoped hostInstalled_{*this};
    ListCacheService::Scoped cacheInstalled_{listCache_};
};
