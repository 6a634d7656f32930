/*
 * Builds the row list in one pass over a cells key: row lines become rows, and directive lines go
 * to the caller's handler, which calls back into SkipLines, StartLoop, EndLoop or SetSelect; each
 * directive line then closes any ended loop. Each row takes the select state current when it is
 * added.
 */
#include "sheets/SheetRowTable.h"

#include "cells/cmcCellObj.h"
#include "foundation/Fatal.h"
#include "sheets/SheetBuildFault.h"
#include "foundation/cmcGTex.h"
#include "sheets/SheetOptions.h"

#include <algorithm>

void SheetRowTable::Reset() { *this = SheetRowTable(); }

void SheetRowTable::Read(cmcGTex& table, const std::string& cellsKey, const DirectiveHandler& onDirective)
{
    Reset();
    key_ = cellsKey;
    for (line_ = 0;; ++line_) {
        const std::string text = table.GetLine(cellsKey, line_);
        if (text.starts_with('#'))
            break;
        // A skip set by a directive counts from the next line, since the directive line itself has
        // already been read.
        if (toSkip_ > 0) {
            --toSkip_; // a skipped line is ignored whatever it is, directives included
            continue;
        }
        if (text.starts_with(':')) {
            for (const std::string_view directive : SplitSheetOptions(std::string_view(text).substr(1)))
                onDirective(directive);
            CloseLoop();
        } else {
            AddRow(text);
        }
    }
    if (rows_.empty() || colCount_ == 0)
        SheetBuildFault("Illegal Cell assign");
}

int SheetRowTable::CountCells(std::string_view line)
{
    int count = 0;
    cmcCellObj splitter;
    while (!line.empty()) {
        line = splitter.Parse(line, nullptr, nullptr, true);
        ++count;
    }
    return count;
}

void SheetRowTable::AddRow(std::string_view text)
{
    CheckRowCount(static_cast<int64_t>(rows_.size()) + 1);
    colCount_ = std::max(colCount_, CountCells(text));
    rows_.push_back({line_, select_});
    if (loopOpen_)
        ++bodyLength_;
}

void SheetRowTable::SkipLines(int32_t count) { toSkip_ = std::max<int32_t>(count, 0); }

void SheetRowTable::StartLoop(int32_t count)
{
    loopOpen_ = true;
    loopEnded_ = false;
    loopCount_ = count;
    // The body starts at the next row added, so rows read before the directive are not repeated.
    bodyFirst_ = rows_.size();
    bodyLength_ = 0;
}

void SheetRowTable::EndLoop() { loopEnded_ = true; }

void SheetRowTable::CloseLoop()
{
    if (!loopEnded_)
        return;
    // Body rows are never removed, so a count of 0 or 1 leaves the body shown once; e.g. count 3
    // with a 2-row body appends 4 rows. Copies take the select state at closing, not the body
    // rows' own.
    if (loopOpen_ && loopCount_ >= 1 && bodyLength_ > 0) {
        // Counted in 64 bits so a huge loop count cannot overflow before the limit check.
        CheckRowCount(static_cast<int64_t>(rows_.size()) + int64_t{loopCount_ - 1} * static_cast<int64_t>(bodyLength_));
        // The copies repeat the body's own lines, whatever lines were skipped inside it.
        rows_.reserve(rows_.size() + static_cast<size_t>(loopCount_ - 1) * bodyLength_);
        for (int32_t copy = 1; copy < loopCount_; ++copy)
            for (size_t i = 0; i < bodyLength_; ++i)
                rows_.push_back({rows_[bodyFirst_ + i].line, select_});
    }
    loopOpen_ = false;
    loopEnded_ = false;
    loopCount_ = -1;
    bodyLength_ = 0;
}

void SheetRowTable::CheckRowCount(int64_t rows) const
{
    if (rows > kMaxRows)
        Fatal("Too many sheet rows (more than " + std::to_string(kMaxRows) + ").\n'" + key_ + "'");
}
