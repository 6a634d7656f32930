#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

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
    // with. A failure leaves whatever rows were taken: the caller undoes them.
    int Read(int kind, std::istream& in);

    // Where and why the last Read failed, for the person who has to mend the file: the
    // line (from 1; 0 for the file as a whole) and what was wrong there, in the words of
    // the main text table. Empty after a success.
    struct Fault {
        int line = 0;
        std::string what;
    };
    const Fault& LastFault() const { return fault_; }

private:
    int ReadFrame(int kind, std::istream& in);
    int ReadRows(int kind, std::istream& in);
    int CheckMemberLimit();
    bool ReadLine(std::istream& in, std::string& line);
    int Fail(int code, int line, std::string what);

    datChCsv& rows_;
    Frame frame_;
    int lineNo_ = 0;       // of the last line read
    bool tooLong_ = false; // the last line read was over the limit
    Fault fault_;
};
