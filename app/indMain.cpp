#include "app/indMain.h"

#include "app/ConfirmBoxes.h"

#include "app/FileErrorBox.h"
#include "cells/cmcCellObj.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ListBanks.h"
#include "image/ModelCapabilities.h"
#include "image/ModelIdentity.h"
#include "sheets/SheetRef.h"
#include "sheets/TreeNodes.h"
#include "sheets/iuiSh_Mch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

indMain::indMain(Context context)
    : cuiMain(std::move(context), kImageSize),
      infoChain_({Chain(), cloneSteps_,
                  [this] { View().ShowInformation(Ctx().texts.GetLine("GI_Sys_AppTitle", 0), "GI_Sheet_CloneInfo"); }}),
      initChain_({Chain(),
                  [](std::function<void(bool)> done) {
                      ConfirmInitAsync([done = std::move(done)](platform::Prompter::Answer answer) {
                          done(answer == platform::Prompter::Answer::Ok);
                      });
                  }}),
      statusRead_({Chain(), Ctx().settings, Ctx().bus}),
      serviceRead_({Chain(), Ctx().settings, Ctx().texts, Ctx().bus, [this]() -> CloneView& { return View(); },
                    [this] { statusRead_.Forget(); }}),
      readChain_({Chain(), cloneSteps_, [this] { return CurrentImage().Size(); },
                  [this](const cmcEeprom& image, bool serviceRead) { TakeReadImage(image, serviceRead); },
                  [this] { serviceRead_.Continue(); }}),
      writeChain_({Chain(), cloneSteps_, Ctx().settings, [this](cmcEeprom& copy) { PrepareForRadio(copy); },
                   [this] { return MakerMode(); }, [this] { TellWriteSucceeded(); }})
{
    ResetModelIdentity();
    Ctx().bus.AddListener<&indMain::OnModelEvent>(this);
}

indMain::~indMain() { Ctx().bus.RemoveListener<&indMain::OnModelEvent>(this); }

void indMain::ResetModelIdentity()
{
    cuiMain::ResetModelIdentity();
    SetModelIdentity(kModelId, VariantCodeForModelType(Ctx().settings.ModelType));
}

void indMain::BuildMainWindow(MainView& view)
{
    cuiMain::BuildMainWindow(view);
    // The document starts as the template; the cache describes the document.
    RebuildAddressIds();
    if (AsksForExpertMode(arguments_))
        EnterExpertMode();
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    View().AppendToTreeRoot(Ctx().texts.GetLine("GI_AppInd_ModelTree", Ctx().settings.ModelType));
}

void indMain::RunWarningCheckList(int* errors, int* warnings)
{
    cuiMain::RunWarningCheckList(errors, warnings);
    Ctx().bus.Post(EV_RefreshTreeBanks);
    Ctx().bus.Post(EV_RefreshBankSheet);
}

void indMain::AfterLoad(cmcEeprom& image)
{
    // The caller shows the replaced document: the model changes without a tree of its own.
    Model().AfterLoad(image, [this](int modelType) {
        if (modelType != Ctx().settings.ModelType)
            SwitchModel(modelType);
    });
}

void indMain::PrepareSettings(cmcEeprom& image, int mode) { Model().PrepareSettings(image, mode); }

void indMain::RebuildAddressIds() { Model().AddressIds().RebuildChannelNameCache(CurrentImage()); }

void indMain::ChangeModel(int modelType, bool ask)
{
    indEnviron& settings = Ctx().settings;
    if (modelType == settings.ModelType)
        return;
    if (ask) {
        cmcGTex& texts = Ctx().texts;
        const auto answer = platform::PrompterService::Current().MessageBox(
            texts.GetLine("GI_Sys_AppTitle", 0), GetGtexMessage(texts, "GI_AppMess_ChangeModel"),
            platform::Prompter::Icon::Exclamation, platform::Prompter::Buttons::OkCancel);
        // The change marks the document saved: unsaved edits are offered a save first.
        if (answer != platform::Prompter::Answer::Ok ||
            QuerySaveChanges() == platform::Prompter::Answer::Cancel)
            return;
    }
    SwitchModel(modelType);
    BuildTree();
}

void indMain::SwitchModel(int modelType)
{
    indEnviron& settings = Ctx().settings;
    settings.ModelType = modelType;
    Model().SetModelType(modelType);
    ResetModelIdentity();
    OpenInitialFile(modelType);
    NotifyImageLoaded(CurrentImage());
    Document().MarkSaved();
    Document().SetFileName("");
    Document().SetAdjustDataFlag(false);
    RebuildAddressIds();
}

bool indMain::ReloadAndRebuildCache()
{
    const bool renewed = NewDocument();
    if (renewed)
        RebuildAddressIds();
    return renewed;
}

void indMain::FileNew()
{
    if (!IsLocked())
        ReloadAndRebuildCache();
}

void indMain::PrintCurrentSheet()
{
    const cuiSheet* open = Navigation().OpenSheetObject();
    if (HasLtrOption() && open && IsLtrBankSheetReference(open->GetSheetRef()))
        PrintBankGroup();
    else
        PrintJob(cuiPrinter::Mode::Sheet);
}

void indMain::PrintAllSheets()
{
    if (!Printer())
        return;
    std::vector<std::string>& queue = Printer()->Queue();
    queue.clear();
    // With the LTR option the repeater sites follow the sheets of the bank group; without
    // it no position matches (positions count from 1).
    const size_t bankGroup = HasLtrOption() ? View().TreeSheetReferences(kBankGroupNodes).size() : 0;
    const std::vector<std::string> references = View().TreeSheetReferences(TreeNodes::kAllNodes);
    for (size_t i = 0; i < references.size(); ++i) {
        if (SheetRef::Parse(references[i]).key == kMultipleTableSheet)
            AddMultipleTableSheets(queue);
        else
            queue.push_back(references[i]);
        if (i + 1 == bankGroup)
            AddRepeaterSetSheet(queue);
    }
    PrintJob(cuiPrinter::Mode::Queue);
}

void indMain::PrintBankGroup()
{
    if (!Printer())
        return;
    std::vector<std::string>& queue = Printer()->Queue();
    queue = View().TreeSheetReferences(kBankGroupNodes);
    if (HasLtrOption())
        AddRepeaterSetSheet(queue);
    PrintJob(cuiPrinter::Mode::Queue);
}

void indMain::AddRepeaterSetSheet(std::vector<std::string>& queue)
{
    if (GetBank2Total() <= 0)
        return;
    // The site sheet reads the print flag while it is built for paper.
    Model().PrintFlag = true;
    queue.push_back("GI_Sheet_RptSetWin,R 9," + std::to_string(0));
    // The sheet names its site itself: no print position is left to the sheets after it.
    Model().PrintPosition = 0;
}

void indMain::AddMultipleTableSheets(std::vector<std::string>& queue)
{
    // The multiple-table sheets read the print flag while they are built for paper.
    Model().PrintFlag = true;
    for (int table = 0; table < iuiSh_Mch::kMultipleTableRows; ++table)
        queue.push_back(std::string(kMultipleTableSheet) + ",M P," + std::to_string(table));
    // Each sheet names its table itself: no print position is left to the sheets after them.
    Model().PrintPosition = 0;
}

void indMain::FitTreeToDocument() { PruneTree(); }

void indMain::OnModelEvent(const cmcEvent& event)
{
    if (event.Id == EV_DocumentChanged)
        PruneTree();
    else if (event.Id == EV_ToggleAdjustWindow)
        OpenAdWindowSheet();
}

// Hides the maker's nodes outside maker mode and the adjustment nodes until adjustment
// values have been read, keeping the selection when its node stays.
void indMain::PruneTree()
{
    MainView& view = View();
    if (!view.HasTree())
        return;
    const cmcCellObj* selected = view.SelectedTreeCell();
    const std::string reference = selected ? selected->Param : std::string();
    if (!MakerMode())
        view.RemoveTreeNodes(0);
    if (!Document().AdjustDataFlag())
        view.RemoveTreeNodes(1);
    if (reference.empty() || !view.SelectTreeNode(reference))
        view.SelectFirstTreeNode();
    Ctx().bus.Send(EV_RefreshBankSheet);
}

void indMain::ShowImportError(int code) { ::ShowImportError(code); }

std::string indMain::MakeIndexedName(const std::string& name, int index)
{
    return SafeFormat("%s#%d", {name, static_cast<long long>(index)});
}

// Every argument counts, the program path too; only the whole word does, in any case.
bool indMain::AsksForExpertMode(const std::vector<std::string>& arguments)
{
    return std::ranges::any_of(arguments, [](const std::string& argument) {
        return std::ranges::equal(argument, std::string_view("/expert"), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    });
}

void indMain::EnterExpertMode()
{
    if (expertMode_)
        return;
    expertMode_ = true;
    expertText_ += "[ EXPERT ]";
    View().ShowExpertPanel(expertText_);
}

// The version this box has always shown, kept as it was so people comparing notes see
// the same figures.
constexpr int kShownVersionMajor = 4;
constexpr int kShownVersionMinor = 5;

void indMain::OnKeyTyped(std::string_view typed)
{
    static constexpr std::string_view kWord = "version";
    for (const char c : typed) {
        typed_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (typed_.size() > kWord.size())
            typed_.erase(0, typed_.size() - kWord.size());
        if (typed_ != kWord)
            continue;
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "version  %d.%02d", kShownVersionMajor, kShownVersionMinor);
        platform::PrompterService::Current().MessageBox("", text.data(), platform::Prompter::Icon::None,
                                                        platform::Prompter::Buttons::Ok);
    }
}
