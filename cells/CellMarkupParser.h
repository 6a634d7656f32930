#pragma once
#include "cells/cmcCellObj.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class cmcGTex;

// Parses the text of one cell (already split off its source) into a cell:
//   text and {format} groups; format characters < ^ > ~ - _ W H + B S T X Q and the
//   "!" that negates the next one; commands in parentheses: ($model) (Color=name)
//   (Font=description) (%address) (@chN++) (@chN=n) (ImageIndex=n) (PopupMenu=key)
//   (FlagN=0|1); the display text with the escapes \n \_ \(@chN+k) and \x.
// An address is written category.label[index]:parameter, each element optional. What
// each form does to a sheet, a menu or the tree is tabled in the README ("The cell markup").
//
// A byte of a double-byte character is never a separator, escape or format
// character. With `problems` set the parse is strict: what the tolerant parse
// ignores is reported there, and so are the faults that would end the program.
class CellMarkupParser {
public:
    // Cell models nest at most this deep.
    static constexpr int kMaxModelDepth = 16;
    // A cell uses at most this many cell models, nested ones included.
    static constexpr int kMaxModelUses = 256;

    // `models` is the table the ($model) names are looked up in; null for the main texts.
    CellMarkupParser(cmcCellObj& cell, ChannelVariables* chVars, CellMarkupProblems* problems,
                     cmcGTex* models = nullptr);

    void ParseCell(std::string_view cellText);

    // Where the first cell of `source` ends: the first "|" not escaped by a backslash,
    // or the size of `source` when there is none.
    static size_t FindCellEnd(std::string_view source);

private:
    void ParseParts(std::string_view cellText);
    void ParseFormat(std::string_view format, int depth);
    void ApplyFormatCharacter(char c, bool negated);
    // Handles the command that begins at format[pos] == '('; answers where to go on.
    size_t ParseCommandAt(std::string_view format, size_t pos, int depth);
    void ParseCommand(std::string_view command, int depth);
    void ParseModel(std::string_view name, int depth);
    void ParseColor(std::string_view command);
    void ParseFont(std::string_view command);
    void ParseChannelCommand(std::string_view command);
    void ParseFlag(std::string_view command);
    void ParseText(std::string_view text);
    // Appends the value of the expression of a \( ) escape; answers where to go on.
    size_t AppendNumberAt(std::string_view text, size_t open, std::string& out);
    void ParseAddress(std::string_view address);
    void ParseIndex(std::string_view index);
    // The channel variable that `text` begins with (written @chN, four bytes).
    int32_t& ChannelVariable(std::string_view text);

    // The decimal number that `text` begins with (after blanks); 0 when there is
    // none. The strict parse reports a text that is not one number, naming `what`.
    int32_t Decimal(std::string_view text, std::string_view what);
    void Report(std::string problem);

    cmcCellObj& cell_;
    ChannelVariables* chVars_;
    CellMarkupProblems* problems_;
    cmcGTex* models_;
    int modelUses_ = 0;
};
