/*
 * Adapts the controller to what the CSV commands need, and creates those commands on first use.
 * CsvHost forwards each request to indMain: the open sheet's title and category, the model words,
 * the folder, the wait cursor, the progress display and the interaction lock. Csv() builds the
 * host and the commands together, and each forwarding method below goes through it, except the
 * cancel.
 */
#include "app/indMain.h"

#include "sheets/cuiSheet.h"

// What the CSV commands need of the controller.
class indMain::CsvHost final : public CsvCommands::Host {
public:
    explicit CsvHost(indMain& main) : main_(main) {}

    std::optional<CsvCommands::Sheet> OpenSheet() override
    {
        const cuiSheet* sheet = main_.Navigation().OpenSheetObject();
        // With no open sheet there is nothing to name, so the commands get no sheet at all.
        if (!sheet)
            return std::nullopt;
        return CsvCommands::Sheet{sheet->GetTitle(), main_.OpenSheetCategory()};
    }
    std::pair<uint32_t, uint32_t> ModelWords() override { return {main_.ModelIdA(), main_.ModelIdB()}; }
    std::string Directory() override { return main_.Document().Directory(); }
    void TakeDirectoryOf(const std::string& fileName) override { main_.TakeDirectoryOf(fileName); }
    void SetWaitCursor(bool on) override { main_.View().SetWaitCursor(on); }
    // A drop imports without a cell's epilogue, so the import marks the document itself.
    void ImportDone() override
    {
        main_.RefreshModified();
        main_.ScheduleRecheck();
    }
    void HoldLock(bool hold) override { hold ? main_.HoldInteractionLock() : main_.ReleaseInteractionLock(); }
    void ShowProgress(const std::string& caption, int filled) override { main_.View().ShowImportProgress(caption, filled); }
    void HideProgress() override { main_.View().HideImportProgress(); }

private:
    indMain& main_;
};

CsvCommands& indMain::Csv()
{
    if (!csv_) {
        // The host is made first because the commands are handed *csvHost_; both are built once,
        // and later calls reuse them.
        csvHost_ = std::make_shared<CsvHost>(*this);
        csv_ = std::make_shared<CsvCommands>(Model(), ListCache(), Ctx().texts, *csvHost_);
    }
    return *csv_;
}

void indMain::ImportCsvDialog(int32_t list) { Csv().ImportCsvDialog(list); }
void indMain::ExportCsvDialog(int32_t list) { Csv().ExportCsvDialog(list); }
int indMain::ImportCsvFile(int kind, const std::string& name) { return Csv().ImportCsvFile(kind, name); }
void indMain::CancelListImport()
{
    // Cancel does not create the commands: if none exist yet, no import was started through them.
    if (csv_)
        csv_->CancelImport();
}
int indMain::ExportCsvFile(int kind, const std::string& name) { return Csv().ExportCsvFile(kind, name); }
