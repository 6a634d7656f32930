#pragma once
#include "app/cuiMain.h"
#include "app/CloneCommandChains.h"
#include "app/CsvCommands.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The controller of this transceiver model: its model words, the model type kept in
// step between the settings and the model's data, the tree's root caption by model
// type, the address identifier cache that follows the current image, the model change
// and the model's bus events.
class indMain : public cuiMain {
public:
    static constexpr int kImageSize = cmcEeprom::kImageSize;

    explicit indMain(Context context);
    ~indMain() override;

    void ResetModelIdentity() override;
    void BuildTree() override;
    void RunWarningCheckList(int* errors = nullptr, int* warnings = nullptr) override;
    void AfterLoad(cmcEeprom& image) override;
    void PrepareSettings(cmcEeprom& image, int mode) override;
    void BuildMainWindow(MainView& view) override;

    // Changes the model type: asks first when `ask` (then also the save question), takes
    // the type's template, keeps the document's bytes untitled and unmodified. Nothing
    // when the type is the current one.
    void ChangeModel(int modelType, bool ask);
    // The change itself, without the tree: a load or a read builds it once, for the
    // document it replaces the template with.
    void SwitchModel(int modelType);
    // The menu's model change: the sheet of the new tree opens at once.
    void ChangeModel(int modelType) override
    {
        ChangeModel(modelType, true);
        ReopenSheet();
    }
    // The New command: a new document, and the identifier cache from it.
    bool ReloadAndRebuildCache();
    void FileNew() override;

    // The list, print and radio commands of this model.
    void ImportCsvDialog(int32_t list) override;
    void ExportCsvDialog(int32_t list) override;
    // The open sheet alone; with the LTR option, an LTR bank sheet prints its bank group.
    void PrintCurrentSheet() override;
    // Every sheet the tree opens, in tree order; the multiple-table node stands for
    // its 16 tables, and with the LTR option the repeater sites follow the third node.
    void PrintAllSheets() override;
    // The sheets of the first three tree nodes, then with the LTR option the repeater
    // sites. No model of this program has the option, so nothing reaches it today.
    void PrintBankGroup();
    static constexpr const char* kMultipleTableSheet = "GI_Sheet_MultipleTable";
    static constexpr int kBankGroupNodes = 3;
    void AddMultipleTableSheets(std::vector<std::string>& queue);
    // The repeater-site sheet, only when the repeater list has entries.
    void AddRepeaterSetSheet(std::vector<std::string>& queue);
    void CloneRead() override;
    void CloneWrite() override;
    // The chain comes to rest too, and none of its steps still to come will run.
    dst_CDrv_Result AbandonRadioRequest() override
    {
        chain_.Abandon();
        return cuiMain::AbandonRadioRequest();
    }
    void AdjustRead() override;
    void CloneInfo() override { infoChain_.Start(); }
    void InitRadio() override { initChain_.Start(); }
    void StartStatusRead() override { statusRead_.Start(); }

    // ---- Clone commands of this model ----
    // Where the running chain's service read stands.
    AdjustState AdjustConnectionState() const { return chain_.Adjust(); }
    bool IsCloneChainRunning() const { return chain_.Running(); }
    bool ClockSetFlag() const { return chain_.ClockSet(); }
    static constexpr int kAdItems = StatusReadChain::kItems;
    static constexpr uint8_t kStatusItemCode = StatusReadChain::kStatusItemCode;
    int CheckIdentifyReply(const dst_CDrv_Result& result) override;
    int CheckSearchReply(const dst_CDrv_Result& result) override;
    std::optional<uint16_t> AdValue(int item) override { return statusRead_.Value(item); }

    // The file and import error box: the headline and the text of codes 1 to 13.
    static void ShowImportError(int code);
    static std::string MakeIndexedName(const std::string& name, int index);

    // The program's arguments, its path first, as the command line gave them; the window's
    // hand-over enters expert mode when one of them is "/expert".
    void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    static bool AsksForExpertMode(const std::vector<std::string>& arguments);
    // Expert mode lets a write reach a radio of another variant; the window shows it in
    // its own status panel. Entering twice changes nothing.
    void EnterExpertMode();
    bool ExpertMode() const { return expertMode_; }
    const std::string& ExpertText() const { return expertText_; }
    // Characters typed on the main window or its tree (never in a sheet or an editor):
    // the word "version", in any case, shows the program's version.
    void OnKeyTyped(std::string_view typed) override;

    // The A/D window.
    static constexpr const char* kAdWindowSheet = "GI_Sheet_Win_AD";
    // The View menu's A/D command (event 47): closes the A/D window when it is open
    // (event 49 with its name), opens it otherwise; so the command toggles it.
    void OpenAdWindowSheet();
    // ---- The repeater-data file ----
    // A clone-data file of the repeater settings; only the repeater window offers it.
    static constexpr const char* kRepeaterComment = "Repeater Data";
    static constexpr int kRepeaterMapRev = 1;
    static constexpr int kRepeaterCloneMode = 5; // its address range
    // 1 when cancelled, else the load's or the save's answer.
    int OpenRepeaterFileDialog() override;
    int SaveRepeaterFileDialog() override;
    // 0 done; 1 failed (the file error box has told why). A failure changes neither the
    // image nor the remembered file.
    int LoadRepeaterFile(const std::string& name);
    int SaveRepeaterFile(const std::string& name);
    void SetRepeaterPath(std::string name) { repeaterPath_ = std::move(name); }
    const std::string& RepeaterPath() const { return repeaterPath_; }
    // The remembered file, or the document directory followed by "Untitled".
    std::string GetCaptionFileName() const;
    static bool IsRepeaterMapRev(int mapRev) { return mapRev == kRepeaterMapRev; }
    // Move the repeater set of the second-family bank `bank2` out of and into the file's
    // block. This model keeps no repeater set, so both leave everything as it is.
    void ExportRepeaterSet(std::span<uint8_t> block, int bank2);
    void ImportRepeaterSet(std::span<const uint8_t> block, int bank2);

    // Help: the context id of the capsule's cell, from the help table.
    int GetHelpIds(const cmcCellCapsule& capsule) override;

    // ---- CSV list files ----
    // The list of the open sheet to or from a CSV file: 0 or the code shown in the file
    // error box; 1 also when the person cancelled.
    int ImportCsvFile(int kind, const std::string& name) override;
    void CancelListImport() override;
    int ExportCsvFile(int kind, const std::string& name);
private:
    // The running chain, and what this model's steps use of it.
    using CloneStep = CloneChain::Step;
    CloneChain& Chain() { return chain_; }
    bool CloneCommandsBlocked() const { return chain_.Blocked(); }
    void EndCloneChain() { chain_.End(); }
    CloneSettings RequestSettings() const { return chain_.RequestSettings(); }
    bool StopOnFailure(const dst_CDrv_Result& result) { return chain_.StopOnFailure(result); }
    // `step`, run only while the chain object, and so this controller, lives.
    CloneStep Guarded(CloneStep step) const { return chain_.Guarded(std::move(step)); }
    std::function<void(bool)> Guarded(std::function<void(bool)> step) const
    {
        return chain_.Guarded(std::move(step));
    }
    std::function<void(platform::Prompter::Answer)> Guarded(
        std::function<void(platform::Prompter::Answer)> step) const
    {
        return chain_.Guarded(std::move(step));
    }

    // Clone commands.
    // The identity tests of an identify or search answer: 0, or the code they fail with.
    int CheckReplyIdentity(const dst_CDrv_Result& result) const;
    // A radio in the stun state is told so and the chain ends: true when it was.
    bool StopWhenStunned();
    // A protected radio gets the clone password (asked when none is kept for the run) before
    // `next`; a refused one asks again; Cancel ends the chain.
    void UnlockThen(const dst_CDrv_Result& result, CloneStep next);
    void AskPasswordThen(CloneStep next, PasswordAsk ask = PasswordAsk::First);
    void SendPasswordThen(CloneStep next);
    // The write's variant check and questions; `done` gets whether all passed.
    void ConfirmWrite(const dst_CDrv_Result& identified, std::function<void(bool)> done);
    // The write's questions, from `step` on.
    void AskWriteConfirmations(int step, std::function<void(bool)> done);

    // The chains as objects, told this model's steps.
    class CloneSteps final : public CloneModelSteps {
    public:
        explicit CloneSteps(indMain& main) : main_(main) {}
        bool StopsAtRadio() override { return main_.StopWhenStunned(); }
        void Unlock(const dst_CDrv_Result& identified, CloneStep next) override
        {
            main_.UnlockThen(identified, std::move(next));
        }
        void ConfirmWrite(const dst_CDrv_Result& identified, std::function<void(bool)> done) override
        {
            main_.ConfirmWrite(identified, std::move(done));
        }

    private:
        indMain& main_;
    };
    CloneSteps cloneSteps_{*this};
    CloneChain chain_{{CloneMan(), Ctx().settings, [this] { return IsLocked(); },
                       [this] { return static_cast<int>(ModelIdA()); }}};
    InfoChain infoChain_;
    InitChain initChain_;
    StatusReadChain statusRead_;
    ServiceReadChain serviceRead_;
    ReadChain readChain_;
    WriteChain writeChain_;

    void OnModelEvent(const cmcEvent& event);
    void RebuildAddressIds();
    void FitTreeToDocument() override;
    void PruneTree();

    // CSV list files: the commands and what they are told of the controller, made at
    // their first use.
    class CsvHost;
    CsvCommands& Csv();
    std::shared_ptr<CsvHost> csvHost_;
    std::shared_ptr<CsvCommands> csv_;

    std::vector<std::string> arguments_;
    bool expertMode_ = false;
    std::string expertText_;
    std::string typed_; // the last few characters typed, lower-cased
    std::string repeaterPath_; // the last repeater-data file loaded or saved
};
