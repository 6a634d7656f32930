#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class cmcEeprom;
class cmcFCache;
class datCh;

// One entry of a list as a row of a CSV list file, and a row back into the entry.
//
// The row converters belong with the list record, but a field read from a file must be
// taken exactly as typing it into the entry's cell would take it: through the value
// editors and the selection lists, which live in the cell engine. So they work on a
// record from here rather than being members of it.
//
// A row is the entry number from 1 (No), the kind's columns, and the row-flag byte in
// two hex digits (Flag; membership rows have none). A selection column holds the text
// its selection list gives the value, or the value in brackets ("(238)") where no text
// of the list reads back as it. The kinds' columns are one table in the source file,
// which export, import and ColumnCount all walk.
class datChCsv {
public:
    // Row results, in the codes of the list files.
    static constexpr int kOk = 0;
    static constexpr int kFormat = 6;   // too many or too few fields
    static constexpr int kEntryNo = 10; // No outside the list

    // The record works on the current image; the lists give the selection texts.
    datChCsv(datCh& record, cmcFCache& lists);

    // The file's header line of the kind: the text table's, nothing for a kind outside
    // 27..37 or a kind whose header text is missing.
    static std::optional<std::string> GetCsvHeader(int kind);
    // Fields of a row of the kind, No included; 0 for a kind outside 27..37.
    static int ColumnCount(int kind);
    // The category of the kind's option and row-flag bytes (35..45); 0 outside 27..37.
    static int TableOfKind(int kind);

    // Loads entry `index` into the record and writes it as a row (without a line end);
    // nothing for a kind outside 27..37.
    std::optional<std::string> ToCsv(int kind, int index);
    // Takes a row that was split into fields into its entry: 0 with the entry stored,
    // 6 or 10. Kind 37 writes the member bits straight into the image.
    int FromCsv(int kind, std::span<const std::string> fields);
    // What was wrong with the row the last FromCsv refused, in the main text table's
    // words; empty after a row it took.
    const std::string& LastFault() const { return fault_; }
    // How many text fields of the rows taken so far lost characters the radio cannot
    // show, each stored as a stand-in.
    int FieldsWithStandIns() const { return fieldsWithStandIns_; }

    // A field of the last row taken that is not stored as the file has it: refused (it
    // keeps the blank entry's value) or changed to fit (`stored`: the text the entry
    // now gives). An empty field is no note: it gives nothing.
    struct FieldNote {
        int column = 0; // from 0 (No)
        std::string text;
        std::optional<std::string> stored;
        bool operator==(const FieldNote&) const = default;
    };
    const std::vector<FieldNote>& LastNotes() const { return notes_; }
    // The image as it was before the import: a number the editors would refuse or
    // bring into their limits (a transmit frequency below the transmit limit, a network
    // number 0, a reference past its list) is taken when it is the value its entry held
    // there, so that the program's own file of an odd image reads back unchanged. Kept
    // by reference; without it the editors' rules alone hold.
    void CompareWith(const cmcEeprom& before) { held_ = &before; }
    // From now on a row of a maker-locked entry is left out, as an import leaves it: the
    // row converter alone takes any row.
    void LeaveLockedEntries() { leaveLocked_ = true; }
    // The entries the rows taken so far named, by index.
    const std::vector<bool>& NamedEntries() const { return named_; }
    // How many locked entries the rows taken so far would have changed.
    int LockedEntriesLeft() const { return lockedEntriesLeft_; }

    datCh& Record() const { return record_; }

private:
    class RowWriter;
    class RowReader;
    int Refuse(int code, std::string what);
    bool LeaveLocked(int kind, int entry, std::span<const std::string> fields);
    datCh& record_;
    cmcFCache& lists_;
    std::string fault_;
    int fieldsWithStandIns_ = 0;
    std::vector<FieldNote> notes_;
    const cmcEeprom* held_ = nullptr;
    bool leaveLocked_ = false;
    std::vector<bool> named_;
    std::vector<bool> lockedLeft_;
    int lockedEntriesLeft_ = 0;
};
