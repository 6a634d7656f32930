#pragma once
#include "cells/CsvListFile.h"
#include "platform/Prompter.h"

#include <cstdint>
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
class CsvCommands {
public:
    // Codes beyond the file codes 1 to 9.
    static constexpr int kCancelled = 1;
    static constexpr int kWrongKind = 13;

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
    };

    CsvCommands(ListContext& lists, cmcFCache& selectionLists, cmcGTex& texts, Host& host);

    // 1 when the dialog was cancelled, else the file command's result.
    int ImportCsvDialog(int kind);
    int ExportCsvDialog(int kind);
    // 0 or the code shown in the file error box (1 without a box when the person
    // cancelled the confirmation).
    int ImportCsvFile(int kind, const std::string& name);
    int ExportCsvFile(int kind, const std::string& name);

private:
    class WaitCursor;
    // What a read tells beyond its code.
    struct ReadResult {
        int fieldsWithStandIns = 0; // text fields that lost characters the radio cannot show
        std::vector<bool> named;    // the entries the rows named
        CsvListFile::Notes notes;
    };
    int ReadFile(ListImport& import, int kind, const std::string& name, std::string& detail, ReadResult& read);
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
};
