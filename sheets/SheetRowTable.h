#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;

// One grid row: the line of the "_Cells" key that defines it, and whether its cells
// may be marked together with other rows.
struct SheetRow {
    int32_t line;
    bool multiSelect;

    bool operator==(const SheetRow&) const = default;
};

// The rows of a sheet, from one pass over its "_Cells" lines: a row line makes a row,
// a directive line (":" and options in parentheses) skips lines, opens or closes a
// loop, or switches the multi-select state. A closed loop repeats its body rows so
// that the whole loop shows `count` times.
//
// The directives themselves are the sheet's to interpret (sheet kinds add their own);
// it calls SkipLines, StartLoop, EndLoop and SetSelect from its directive handler.
class SheetRowTable {
public:
    // A row count beyond this is a fault in the overlay, not a sheet: it would take
    // the memory of millions of cells.
    static constexpr int kMaxRows = 10000;

    using DirectiveHandler = std::function<void(std::string_view directive)>;

    // Reads the lines of `cellsKey` from line 0 up to the first line that begins with
    // "#", handing every directive to `onDirective`. A definition without a row or
    // without a cell ends the program ("Illegal Cell assign"), as does one of more
    // than kMaxRows rows.
    void Read(cmcGTex& table, const std::string& cellsKey, const DirectiveHandler& onDirective);

    // Directive effects, at the line being read.
    void SkipLines(int32_t count);
    void StartLoop(int32_t count);
    void EndLoop();
    void SetSelect(bool on) { select_ = on; }
    int32_t CurrentLine() const { return line_; }
    bool SelectState() const { return select_; }

    const std::vector<SheetRow>& Rows() const { return rows_; }
    // Kinds that mark their end row themselves set the rows' flags after the read.
    void SetMultiSelect(int row, bool on) { rows_.at(static_cast<size_t>(row)).multiSelect = on; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The largest cell count of any row line.
    int ColCount() const { return colCount_; }

    // Cells of a row line: the unescaped "|" separate them; an empty line has none.
    static int CountCells(std::string_view line);

private:
    void Reset();
    void AddRow(std::string_view text);
    // After each directive line: repeats the body of a closed loop, then forgets the
    // loop, expanded or not, so that a loop of count 0 cannot disturb the next one.
    void CloseLoop();
    void CheckRowCount(int64_t rows) const;

    std::string key_;
    std::vector<SheetRow> rows_;
    int colCount_ = 0;
    int32_t line_ = 0;
    int32_t toSkip_ = 0;
    bool loopOpen_ = false;
    bool loopEnded_ = false;
    int32_t loopCount_ = -1;
    size_t bodyFirst_ = 0; // the loop body's first row
    size_t bodyLength_ = 0;
    bool select_ = true;
};
