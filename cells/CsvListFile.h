#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

class datChCsv;

// The frame of a CSV list file around the rows of one list kind:
//   "#" and the model words A and B as "%04X%04X";
//   "#" and the title of the sheet the list was exported from;
//   the kind's header line from the text table;
//   the option line of the kind's table ("-" and ",%02X" per option byte);
//   one row per entry, in index order, used or not.
// The file is untrusted: every line is bounded, line ends may be LF or CRLF, a UTF-8
// byte-order mark before the first line is skipped.
class CsvListFile {
public:
    // A physical line, and a row joined from lines, may hold this many characters.
    static constexpr size_t kLineLimit = 1023;

    struct Frame {
        uint32_t modelId = 0;
        uint32_t variantCode = 0;
        // The sheet the list belongs to; nothing when no such sheet is open.
        std::optional<std::string> title;
    };

    // Rows through `rows`, whose record works on the current image.
    CsvListFile(datChCsv& rows, Frame frame);

    // The whole file's text for list `kind`; 12 when the kind has no header text or its
    // table no option line, 13 for a kind outside 27..37; 0 with `text` filled.
    int Write(int kind, std::string& text);
    // Reads a whole file into list `kind` of the current image: 0, or the code it failed
    // with. A failure leaves whatever rows were taken: the caller undoes them. Rows of
    // maker-locked entries are left out.
    int Read(int kind, std::istream& in);
    // Read in two parts, for a caller that lets other work run while a long file is
    // counted: ReadRows stops once the list is full, and LinesLeftToCount then says the
    // rest of `in` is still to be counted (a RestCounter's count is the notes'
    // linesLeftOut). Read is the two at once.
    int ReadRows(int kind, std::istream& in);
    bool LinesLeftToCount() const { return counting_; }

    // Counts the lines of what is left of a stream, one block per Step, so that a caller
    // can let other work run between blocks; a last line without a line end counts.
    class RestCounter {
    public:
        static constexpr size_t kBlock = size_t{1} << 20;
        explicit RestCounter(std::istream& in, size_t block = kBlock) : in_(in), blockSize_(block) {}
        // Counts the next block; true once the stream's end is reached.
        bool Step();
        long long Lines() const { return lines_; }
        long long BytesCounted() const { return bytes_; }

    private:
        std::istream& in_;
        size_t blockSize_;
        std::vector<char> block_;
        long long lines_ = 0;
        long long bytes_ = 0;
        char last_ = '\n';
    };

    // Where and why the last Read failed, for the person who has to mend the file: the
    // line (from 1; 0 for the file as a whole) and what was wrong there, in the words of
    // the main text table. Empty after a success.
    struct Fault {
        int line = 0;
        std::string what;
    };
    const Fault& LastFault() const { return fault_; }

    // What a Read that succeeded did not take as the file has it, for the person to
    // check: the first kNotesKept fields noted by the row reader (with the line of their
    // row) and how many there were in all, how many maker-locked entries the rows would
    // have changed, and how many lines were not read at all once the list was full.
    static constexpr size_t kNotesKept = 12;
    // Rows read past the list's own number of entries before the rest is left unread: a
    // list file names each entry once, so what follows is no list of this model.
    static constexpr int kRowsBeyondList = 100;
    struct Note {
        int line = 0;
        int column = 0; // from 0 (No)
        std::string text;
        std::optional<std::string> stored; // nothing: the field was refused
    };
    struct Notes {
        std::vector<Note> first;
        int count = 0;
        int lockedEntries = 0;
        long long linesLeftOut = 0;
        int lastLineRead = 0; // the line after which the rest was left out
        bool Empty() const { return count == 0 && lockedEntries == 0 && linesLeftOut == 0; }
    };
    const Notes& LastNotes() const { return notes_; }

private:
    int ReadFrame(int kind, std::istream& in);
    int ReadListRows(int kind, std::istream& in);
    int CheckMemberLimit();
    void TakeNotes(int rowLine);
    bool ReadLine(std::istream& in, std::string& line);
    int Fail(int code, int line, std::string what);

    datChCsv& rows_;
    Frame frame_;
    int lineNo_ = 0;       // of the last line read
    bool tooLong_ = false; // the last line read was over the limit
    bool counting_ = false; // the lines after the last one read are still to be counted
    Fault fault_;
    Notes notes_;
};
