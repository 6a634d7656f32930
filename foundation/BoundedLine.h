#pragma once
#include <cstddef>
#include <istream>
#include <string>

// Reads one line of a text file a person may have edited, or that may not be text at
// all: without its line end (LF, or CRLF as files from Windows programs have), and at
// most `limit` characters of it, so one huge line cannot exhaust memory. The rest of an
// over-long line is skipped; `cut`, when given, tells whether that happened, so a caller
// can refuse such a line instead of reading its beginning as a whole line.
// The skip is bounded too: a line with no line end within kLineSkipLimit characters past
// the limit (a binary file, a device) ends the reading: the stream is left failed but
// not at its end (`eof()` false), so a caller can tell it from a file that ended.
// False at the end of the stream or on a read error.
inline constexpr size_t kLineSkipLimit = size_t{1} << 20;
bool ReadBoundedLine(std::istream& in, std::string& line, size_t limit, bool* cut = nullptr);

// An editor or a spreadsheet may begin a UTF-8 text file with a byte-order mark, which
// is no part of the first line: this removes it from the file's first line, when there.
void DropByteOrderMark(std::string& firstLine);
