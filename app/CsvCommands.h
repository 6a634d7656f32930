#pragma once
#include "cells/CsvListFile.h"
#include "image/AddressIdCache.h"
#include "image/cmcEeprom.h"
#include "platform/Prompter.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class cmcFCache;
class cmcGTex;
class ListContext;
class ListImport;

// The import and export of one list of the current image as a CSV list file, with their
// file dialogs and boxes. Widget-free: the controller supplies what it knows through a
// Host; tests drive it with a scripted prompter and a host of their own.
//
// An import is all or nothing: a failure leaves the image, the address identifier
// cache and the modified state as they were. Entries the file names keep the references
// other lists hold to them; entries it leaves empty lose them.
//
// A file that goes on far past its list is counted to its end (the box says how many
// lines were not read) a block per tick of a timer task, the event loop running between
// ticks: the window stays alive under the interaction lock, and the progress window shows
// once the import has lasted kProgressAfterMs. The image changes once, at the end; an
// import stopped before it (the program ends) leaves it as it was.
class CsvCommands {
public:
    // Codes beyond the file codes 1 to 9.
    static constexpr int kCancelled = 1;
    static constexpr int kWrongKind = 13;
    // ImportCsvFile: the import goes on from its timer task, and ends with its boxes.
    static constexpr int kUnderWay = -1;
    static constexpr int kProgressAfterMs = 500;
    static constexpr int kStepMs = 1;

    // The sheet on show, as the commands need it.
    struct Sheet {
        std::string title;
        int32_t category = 0; // of its basic cell: the list's table
    };

    class Host {
    public:
        virtual ~Host() = default;
        virtual std::optional<Sheet> OpenSheet() = 0;
        // Model words A and B of the current model.
        virtual std::pair<uint32_t, uint32_t> ModelWords() = 0;
        // The document folder: where the dialogs open.
        virtual std::string Directory() = 0;
        // The folder of a file just read or written becomes the document folder.
        virtual void TakeDirectoryOf(const std::string& fileName) = 0;
        virtual void SetWaitCursor(bool on) = 0;
        // An import has changed the current image: mark the document and re-check it.
        virtual void ImportDone() = 0;
        // The controller's interaction lock, held while an import goes on from its task.
        virtual void HoldLock(bool hold) = 0;
        // The progress window of a long import: `filled` of clone_progress::kSegments.
        virtual void ShowProgress(const std::string& caption, int filled) = 0;
        virtual void HideProgress() = 0;
    };

    // `countBlock`: the bytes counted per tick past the list (tests make it small, to see
    // many ticks without a file of gigabytes).
    CsvCommands(ListContext& lists, cmcFCache& selectionLists, cmcGTex& texts, Host& host,
                size_t countBlock = CsvListFile::RestCounter::kBlock);
    ~CsvCommands();
    CsvCommands(const CsvCommands&) = delete;
    CsvCommands& operator=(const CsvCommands&) = delete;

    // 1 when the dialog was cancelled, else the file command's result.
    int ImportCsvDialog(int kind);
    int ExportCsvDialog(int kind);
    // 0 or the code shown in the file error box (1 without a box when the person
    // cancelled the confirmation), or kUnderWay. A call while an import is under way
    // does nothing and answers kUnderWay.
    int ImportCsvFile(int kind, const std::string& name);
    int ExportCsvFile(int kind, const std::string& name);
    bool IsImporting() const { return job_ != nullptr; }
    // The program ends: an import under way stops where it stands, without a box, and
    // the image, the cache and the modified state stay as they were.
    void CancelImport();

private:
    class WaitCursor;
    class ImportJob;
    // What a read tells beyond its code.
    struct ReadResult {
        int fieldsWithStandIns = 0; // text fields that lost characters the radio cannot show
        std::vector<bool> named;    // the entries the rows named
        CsvListFile::Notes notes;
        bool restToCount = false;   // the lines past the rows read are still to be counted
        cmcEeprom image;            // the image and the cache as the import leaves them
        AddressIdCache ids;
    };
    int ReadFile(int kind, const std::string& name, std::ifstream& in, std::string& detail, ReadResult& read);
    void PutInPlace(int kind, const std::string& name, const ReadResult& read);
    int TellDone(int kind, const ReadResult& read);
    void OnImportStep();
    void EndJob();
    std::optional<std::string> SheetTitleFor(int kind);
    void TellStandIns(int fieldsWithStandIns);
    void TellNotes(int kind, const CsvListFile::Notes& notes);
    int Report(int code, const std::string& detail = {});
    std::string FaultText(const CsvListFile::Fault& fault) const;
    // The file dialog of a list file: the document folder and the CSV suffix and filter.
    platform::Prompter::FileRequest CsvFileRequest();
    void CommitEditor();

    ListContext& lists_;
    cmcFCache& selectionLists_;
    cmcGTex& texts_;
    Host& host_;
    size_t countBlock_;
    std::unique_ptr<ImportJob> job_;
};
