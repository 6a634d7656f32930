#include "app/cuiMain.h"

#include "app/FileErrorBox.h"
#include "app/MainSheetKinds.h"
#include "app/WaitCursor.h"
#include "cells/CellPopups.h"
#include "cells/ChListEditCommand.h"
#include "cells/CellCases.h"
#include "cells/HexDumpCells.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/indEnviron.h"
#include "image/ImageCompare.h"
#include "image/ListRows.h"
#include "image/ModelIdentity.h"
#include "image/datCh.h"
#include "sheets/SheetRef.h"
#include "sheets/TreeNodes.h"
#include "sheets/cuiSheet.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>
#include <utility>

static_assert(cmcEeprom::kImageSize >= 0xFFF0, "the memory map must fit the image");

namespace {

constexpr const char* kTreeName = "GI_Tree_Main";

// Cells open nothing beside themselves while no window is there.
class NoPopups final : public CellPopups {
public:
    void OpenFlagBits(const FlagBitsRequest&) override {}
    void OpenChooser(const ChooserRequest&) override {}
};

// The window before it is handed over and after it has closed: shows nothing, has no
// tree and no sheet, so the controller never needs to ask whether a window is there.
class NoView final : public MainView {
public:
    void CommitEditor() override {}
    void SetCaption(const std::string&, bool) override {}
    void SetStatusMessage(const std::string&, uint32_t, uint32_t) override {}
    void SetWaitCursor(bool) override {}
    void SetLocked(bool) override {}
    void ShowImportProgress(const std::string&, int) override {}
    void HideImportProgress() override {}
    void SetToolBarVisible(bool) override {}
    bool IsShowing() const override { return false; }
    void Close() override {}
    void StorePlacement() override {}
    void ShowSheet(std::unique_ptr<cuiSheet>) override {}
    void RetireSheet() override {}
    void FocusSheet(bool) override {}
    bool TreeHasFocus() const override { return false; }
    void BuildTree(const std::string&, int) override {}
    bool HasTree() const override { return false; }
    void AppendToTreeRoot(const std::string&) override {}
    const cmcCellObj* SelectedTreeCell() const override { return nullptr; }
    bool SelectTreeNode(std::string_view) override { return false; }
    void SelectFirstTreeNode() override {}
    void MarkTree(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void RemoveTreeNodes(int) override {}
    std::vector<std::string> TreeSheetReferences(int) const override { return {}; }
    int EditMenuEntryCount() const override { return 0; }
    void ShowLanguageDialog() override {}
    void RebuildTexts() override {}
    void ShowHelpContents(const std::string&) override {}
    void ShowHelpPopup(const std::string&, const std::string&) override {}
    void ShowAbout(const std::string&, const std::string&, const std::string&) override {}
    CellPopups& Popups() override { return popups_; }
    void ShowExpertPanel(const std::string&) override {}
    void ShowInformation(const std::string&, const std::string&) override {}
    void ShowAdWindow(const std::string&, const std::string&) override {}
    bool IsAdWindowOpen() const override { return false; }
    void ShowRepeaterWindow(const std::string&, const std::string&, const cmcCellCapsule&) override {}
    bool IsRepeaterWindowOpen() const override { return false; }
    void ShowDebugWindow() override {}
    void ShowHexDump(const std::string&, const std::string&) override {}
    void ShowTextWindow(const std::string&, const std::string&, const std::string&) override {}
    platform::PrintDevice* PrintDevice() override { return nullptr; }
    int ScreenDpi() const override { return 96; }
    bool ShowPrintPreview(const PrintPreview&) override { return false; }
    void ShowPrintingDialog(bool, std::function<void()>) override {}
    // Nobody to show it to: the chain goes on.
    void ShowRebootWait(const RebootWait&, std::function<void()> done) override { done(); }

private:
    NoPopups popups_;
};

NoView& TheNoView()
{
    static NoView view;
    return view;
}

bool BytesDiffer(const cmcEeprom& image, int address, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (image.GetByte(address + static_cast<int>(i)) != static_cast<uint8_t>(text[i]))
            return true;
    return false;
}

int LeadingNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

} // namespace

cuiMain::cuiMain(Context context, int imageSize)
    : context_(std::move(context)),
      prompter_(platform::PrompterService::Current()),
      view_(&TheNoView()),
      document_({context_.settings, context_.texts, prompter_, context_.dataDir, context_.documentsFolder}, imageSize,
                documentSteps_),
      model_(document_.Current(), document_.Template(), context_.bus),
      clipCh_(model_),
      rowShifts_(model_,
                   [this](int, int row) {
                       context_.bus.Send(EV_RefreshBankSheet);
                       context_.bus.Send(EV_RefreshIndexAtLeast, 0, row);
                   }),
      // A list has room while one of its rows holds nothing.
      rowEdit_(model_, clipCh_, context_.texts, prompter_, model_.NetworkColumnMap, &ChListHasFreeRow,
               &rowShifts_),
      // Common sheets keep the maker's lines in maker mode.
      sheetKinds_(MakeMainSheetKinds([this](MainSheetKind kind, const SheetContext& context, cmcGTex& table,
                                            const std::string& key) {
          return MakeMainSheet(kind, context, table, key, makerMode_);
      })),
      navigation_({context_.texts, context_.settings, context_.measurer, sheetKinds_, &indActiveCell::Proc, &model_,
                   [this] { return rowEdit_.MarkLockHeld(); }, [this] { return active_; }},
                  *view_),
      idle_(cmcTask::Create()),
      ending_(context_.texts, {.cancelPrintJob =
                                   [this] {
                                       if (cuiPrinter* printer = Printer())
                                           printer->Cancel();
                                   },
                               .cancelListImport = [this] { CancelListImport(); },
                               .abandonRadioRequest = [this] { return AbandonRadioRequest().MayLeaveMemoryIncomplete(); }})
{
    RegisterAllCellCases(cases_);
    RegisterHexDumpCells(cases_, document_.Current(), document_.Compare());
    idle_->SetCallback<&cuiMain::OnIdle>(this);
    context_.bus.AddListener<&cuiMain::OnEvent>(this);
    // Through lambdas, so the model class's checks run: a pointer to these functions taken
    // here would call the base ones.
    cloneMan_.SetOnRadioInfo([this](const dst_CDrv_Result& result) { return CheckIdentifyReply(result); });
    cloneMan_.SetOnSearch([this](const dst_CDrv_Result& result) { return CheckSearchReply(result); });
    cloneMan_.SetOnReadData([this](const dst_CDrv_Result& result) { return CheckImageReply(result); });
    // The window is locked for as long as the manager runs a request, window or not.
    cloneMan_.SetBusyWatch([this](bool busy) { SetInteractionLock(busy); });
}

cuiMain::~cuiMain()
{
    idle_.reset();
    context_.bus.RemoveListener<&cuiMain::OnEvent>(this);
}

bool cuiMain::HasView() const { return view_ != &TheNoView(); }

void cuiMain::ResetModelIdentity() { SetModelIdentity(0, 0); }

void cuiMain::SetModelIdentity(uint32_t modelIdA, uint32_t modelIdB)
{
    modelIdA_ = modelIdA;
    modelIdB_ = modelIdB;
}

// ---- the window ----

void cuiMain::BuildMainWindow(MainView& view)
{
    int32_t& type = context_.settings.ModelType;
    if (type < 0 || type > 3)
        type = 0;
    model_.SetModelType(type);
    ResetModelIdentity();
    OpenInitialFile(type);
    CurrentImage().Assign(document_.Template());
    NotifyImageLoaded(CurrentImage());
    document_.Second().Assign(CurrentImage());
    view_ = &view;
    document_.SetView(&view);
    navigation_.SetView(view);
    document_.MarkSaved();
    document_.Compare().Assign(document_.Template());
    view.SetToolBarVisible(context_.settings.ToolbarVisible != 0);
    context_.bus.Send(EV_UiStateChanged);
    BuildTree();
    printing_.Attach(view);
    idle_->Start(kIdleMs);
}

bool cuiMain::OnCloseQuery()
{
    if (locked_)
        return false;
    if (!ending_.IsTerminating() && QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return false;
    view_->StorePlacement();
    return true;
}

dst_CDrv_Result cuiMain::AbandonRadioRequest() { return cloneMan_.Abandon(); }

void cuiMain::OnClose()
{
    // The printer's device belongs to the window. A queued job cannot be running:
    // the window does not close while the lock is held.
    printing_.Detach();
    idle_->Stop();
    navigation_.CloseSheet();
    recheck_.reset();
    view_ = &TheNoView();
    document_.SetView(nullptr);
    navigation_.SetView(*view_);
}

void cuiMain::SetInteractionLock(bool locked)
{
    if (locked == cloneHolds_)
        return;
    cloneHolds_ = locked;
    locked ? HoldInteractionLock() : ReleaseInteractionLock();
}

void cuiMain::HoldInteractionLock()
{
    ++lockHolds_;
    locked_ = true;
    view_->SetLocked(true);
}

void cuiMain::ReleaseInteractionLock()
{
    if (lockHolds_ > 0)
        --lockHolds_;
    locked_ = lockHolds_ > 0;
    view_->SetLocked(locked_);
}

void cuiMain::OnTreeChange()
{
    const cmcCellObj* cell = view_->SelectedTreeCell();
    if (!cell || navigation_.IsOpen(cell->Param))
        return;
    view_->CommitEditor();
    RunCellEnter(*cell);
}

void cuiMain::OnTreeExpandCollapse() { RunWarningCheckList(); }

void cuiMain::RunCellEnter(const cmcCellObj& cell)
{
    cmcCellObj copy;
    copy.Assign(cell);
    cmcCellCapsule capsule;
    capsule.Cell = &copy;
    capsule.OwnerControl = view_;
    capsule.Command = kCommandEnter;
    indActiveCell::Proc(capsule, CellNotify::Quiet);
}

void cuiMain::BuildTree()
{
    // Before the tree goes: where the focus was decides where it goes back to.
    RememberAndCloseSheet();
    view_->BuildTree(kTreeName, LeadingNumber(context_.texts.GetLine("GI_Sys_TreeChangeDelay", 0)));
    recheck_.reset();
    RunWarningCheckList();
    FitTreeToDocument();
    view_->SelectFirstTreeNode();
}

void cuiMain::FitTreeToDocument() {}

// One step, so that the sheet opens once and at once: a sheet left to the idle task or
// the tree's change delay would open after the command returned, by whichever came first.
void cuiMain::ShowReplacedDocument()
{
    BuildTree();
    ReopenSheet();
}

void cuiMain::OnIdle()
{
    if (ending_.OnIdle(*view_))
        return;
    ReopenSheet();
    // A check asked for while a clone chain holds the window waits: a read replaces the
    // document, and the new tree's own check replaces this one.
    if (recheck_ && recheck_->Remaining() == 0 && !IsLocked()) {
        recheck_.reset();
        RunWarningCheckList();
        context_.bus.Post(EV_RefreshHexDump);
    }
}

void cuiMain::ScheduleRecheck()
{
    if (!recheck_)
        recheck_.emplace();
    recheck_->Start(kRecheckMs);
}

void cuiMain::RunCheckCell(const std::string& markup, std::vector<std::string>& errors,
                           std::vector<std::string>& warnings, int& errorCount, int& warningCount, bool& hasParam)
{
    cmcCellObj cell;
    cell.Parse(markup);
    cmcCellCapsule capsule;
    capsule.Cell = &cell;
    capsule.OwnerControl = view_;
    indActiveCell::Proc(capsule, CellNotify::Quiet);
    if (capsule.Flags & kCapsuleError) {
        errors.push_back(cell.Param);
        ++errorCount;
    } else if (capsule.Flags & kCapsuleWarning) {
        warnings.push_back(cell.Param);
        ++warningCount;
    }
    hasParam = !cell.Param.empty();
}

void cuiMain::RunWarningCheckList(int* errors, int* warnings)
{
    int errorCount = 0;
    int warningCount = 0;
    if (errors)
        *errors = 0;
    if (warnings)
        *warnings = 0;
    if (!view_->HasTree())
        return;
    std::vector<std::string> errorList;
    std::vector<std::string> warningList;
    bool hasParam = false;
    for (int i = 0;; ++i) {
        const std::string line = context_.texts.GetLine("GI_WarningCheckList", i);
        if (line.starts_with('#'))
            break;
        RunCheckCell(line, errorList, warningList, errorCount, warningCount, hasParam);
    }
    // The memory-channel check of bank 0. This model names no sheet for it, so its
    // reference carries the bare key stem.
    RunCheckCell("{(%CL_Check_Mch:[St_ChBank]GI_Sheet_Mch_,Bank 0)}", errorList, warningList, errorCount,
                 warningCount, hasParam);
    if (hasParam)
        view_->MarkTree(warningList, errorList);
    if (errors)
        *errors = errorCount;
    if (warnings)
        *warnings = warningCount;
}

void cuiMain::OnEvent(const cmcEvent& event)
{
    switch (event.Id) {
    case EV_UiStateChanged:
        context_.bus.Send(EV_RefreshMenus);
        context_.bus.Send(EV_RefreshToolBar);
        break;
    case EV_StatusMessage:
        view_->SetStatusMessage(event.Text(), static_cast<uint32_t>(event.P1), static_cast<uint32_t>(event.P2));
        break;
    case EV_CellSelected:
        leftRowNote_.CellSelected(event.Data);
        break;
    case EV_OpenDebugWindow:
        view_->ShowDebugWindow();
        break;
    case EV_OpenHexDump:
        view_->ShowHexDump(context_.texts.GetLine("GI_Sys_AppTitle", 0), kHexDumpSheet);
        break;
    case EV_OpenImageCompare:
        ShowEepromCompare();
        break;
    case EV_TakeCompareBase:
        document_.Compare().Assign(CurrentImage());
        break;
    case EV_ShowAbout:
        ShowAbout();
        break;
    case EV_ChannelRowInsert:
        OnRowInsert(event);
        break;
    case EV_ChannelRowDelete:
        OnRowDelete(event);
        break;
    default:
        break;
    }
}

// The list is taken before the base moves up to the current image, so each change is
// shown once.
void cuiMain::ShowEepromCompare()
{
    const std::string changes = DescribeImageChanges(document_.Compare(), CurrentImage());
    document_.Compare().Assign(CurrentImage());
    view_->ShowTextWindow("Debug compare", changes, "Close");
}

// ---- checks ----

ImageCheck cuiMain::CheckImageModel(const cmcEeprom& image, bool checkMaker) const
{
    const bool foreign = BytesDiffer(image, kModelCodeAddress, kModelCode) ||
                         !IsSupportedMapRev(image.GetByte(kMapRevisionAddress)) ||
                         (checkMaker && BytesDiffer(image, kMakerTextAddress, kMakerText));
    return foreign ? ImageCheck::Failed : ImageCheck::Passed;
}

bool cuiMain::IsImageNewer(const cmcEeprom&) const { return false; }

// ---- the document: what a new or loaded one means for the sheets and the tree ----

bool cuiMain::NewDocument()
{
    if (QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return false;
    document_.Renew();
    // The bank's node takes its own label again, whatever a sheet renamed it to.
    context_.bus.PostWithText(EV_RenameBankNode, 0, 0, BankNodeCaption(context_.texts, kTreeName, 0));
    ShowReplacedDocument();
    return true;
}

int cuiMain::OpenFileDialog()
{
    if (QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return 1;
    const std::optional<std::string> chosen = document_.AskOpenName();
    return chosen ? LoadFile(*chosen, false) : 1;
}

int cuiMain::LoadFile(const std::string& name, bool ask)
{
    if (ask && QuerySaveChanges() == platform::Prompter::Answer::Cancel)
        return 1;
    int code = 0;
    std::string reason;
    {
        WaitCursor wait(*view_);
        const cmcQcfFile::Result loaded = document_.Load(name);
        code = loaded.code;
        reason = loaded.detail;
    }
    if (code != 0)
        ShowFileError(code, SystemReason(reason));
    // A failed load too: the document is the same, but the tree and its sheet are built
    // again, as after every load.
    ShowReplacedDocument();
    return code == 0 ? 0 : 1;
}

void cuiMain::OpenInitialFile(int modelType) { document_.LoadTemplate(modelType); }

// ---- sheets ----

std::unique_ptr<cuiSheet> cuiMain::MakePlainSheet(const std::string& key, const std::optional<SheetHistory::Position>& at)
{
    const SheetContext sheetContext{context_.texts, context_.settings, context_.measurer};
    auto sheet = std::make_unique<cuiSheet>(sheetContext, context_.texts, key);
    if (at)
        sheet->SetInitialPosition(at->col, at->row, at->leftCol, at->topRow);
    sheet->SetNotify(&indActiveCell::Proc);
    sheet->Build();
    return sheet;
}

void cuiMain::OpenSheet(const std::string& reference) { navigation_.OpenSheet(reference); }

void cuiMain::ReopenSheet()
{
    if (navigation_.OpenSheetObject() || !view_->IsShowing())
        return;
    if (!view_->HasTree()) {
        navigation_.ReopenNewest();
        return;
    }
    if (const cmcCellObj* cell = view_->SelectedTreeCell())
        RunCellEnter(*cell);
}

// ---- CellHost ----

CellPopups& cuiMain::Popups() { return view_->Popups(); }

void cuiMain::NotifyImageLoaded(cmcEeprom&) {}

void cuiMain::ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank)
{
    ::ChListEditCommand(rowEdit_, capsule, record, first, last, bank);
}

void cuiMain::ChListOpenRow(datCh& record, int index, int)
{
    rowShifts_.Flush();
    if (record.Image())
        ChListOpenRows(model_, *record.Image(), record.kind, index, 1);
}

void cuiMain::ChListRemoveRow(datCh& record, int index, int)
{
    rowShifts_.Flush();
    if (record.Image())
        ChListRemoveRows(model_, *record.Image(), record.kind, index, 1);
}

// The sheets are refreshed once the shift is done (at once, or at the end of the
// command's run of row events).
void cuiMain::OnRowInsert(const cmcEvent& event)
{
    rowShifts_.Open(CurrentImage(), static_cast<int>(event.P1), static_cast<int>(event.P2));
}

void cuiMain::OnRowDelete(const cmcEvent& event)
{
    rowShifts_.Remove(CurrentImage(), static_cast<int>(event.P1), static_cast<int>(event.P2));
}

int cuiMain::GetHelpIds(const cmcCellCapsule&) { return 0; }

std::string cuiMain::SerialNumberField()
{
    const auto serial = std::span(radioInformation_).subspan(radio_info::kSerialOffset, radio_info::kSerialLength);
    return {serial.begin(), serial.end()};
}

// ---- CellCommands: refused while a clone request holds the lock ----

void cuiMain::FileNew()
{
    if (!locked_)
        NewDocument();
}

void cuiMain::FileOpen()
{
    if (!locked_)
        OpenFileDialog();
}

void cuiMain::FileSave()
{
    if (!locked_)
        document_.Save();
}

void cuiMain::FileSaveAs()
{
    if (!locked_)
        document_.SaveFileAs();
}

void cuiMain::FileRecent(int index)
{
    const std::string name = context_.settings.Recent.Item(index);
    if (!locked_ && !name.empty())
        LoadFile(name, true);
}

void cuiMain::ToggleToolBar()
{
    int32_t& visible = context_.settings.ToolbarVisible;
    visible = visible ? 0 : 1;
    view_->SetToolBarVisible(visible != 0);
}

void cuiMain::CloseMainForm() { view_->Close(); }

void cuiMain::ChooseLanguage()
{
    if (!locked_)
        view_->ShowLanguageDialog();
}

void cuiMain::SwitchLanguage()
{
    if (locked_)
        return;
    view_->CommitEditor();
    // The open sheet was built from the old table: it goes now and comes back in the new
    // language at its remembered place.
    RememberAndCloseSheet();
    OpenTextTables(context_.dataDir, context_.settings.Language, BaseGTexService::Current(), context_.texts,
                   HelpGTexService::Current());
    // The cached selection lists hold the old language's texts.
    listCache_.Clear();
    view_->RebuildTexts();
    view_->SetToolBarVisible(context_.settings.ToolbarVisible != 0);
    BuildTree();
    if (const SheetHistory::Entry* newest = navigation_.History().Newest())
        view_->SelectTreeNode(newest->reference);
    ReopenSheet();
    // The rebuilt menu shows its definition's placeholders until its cells have run.
    context_.bus.Send(EV_UiStateChanged);
    document_.UpdateCaption();
}

bool cuiMain::OpenSheetIs(bool (cuiSheet::*test)() const) const
{
    const cuiSheet* sheet = navigation_.OpenSheetObject();
    return sheet && (sheet->*test)();
}
bool cuiMain::IsSheetImportable() { return OpenSheetIs(&cuiSheet::IsImportable); }
bool cuiMain::IsSheetExportable() { return OpenSheetIs(&cuiSheet::IsExportable); }
bool cuiMain::IsSheetPrintable() { return OpenSheetIs(&cuiSheet::IsPrintable); }
int32_t cuiMain::OpenSheetCategory()
{
    const cuiSheet* sheet = navigation_.OpenSheetObject();
    return sheet ? sheet->DefaultCell().Category : kCategoryNone;
}
int cuiMain::EditMenuEntryCount() { return view_->EditMenuEntryCount(); }

