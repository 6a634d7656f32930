#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The comma text of the CSV list files. It is not RFC 4180: the files are read a line at
// a time and a quoted field that spans lines is joined without a line break, so the
// reader counts quotes to know when a row is complete.
//
// Writing: fields joined with ","; a field holding a comma, a quote or any byte from 1
// to 32 is written between quotes with each inner quote doubled; an empty field is
// written as nothing.
// Reading: the row is split at "," only; a field that begins with a quote runs to the
// next lone quote, a doubled quote inside standing for one; blanks belong to the
// fields; a row that ends with "," has an empty last field.
std::string JoinCommaText(std::span<const std::string> fields);

// The fields of a row; nothing when a quoted field is followed by anything but a comma
// or the row's end (`"A"B`), which the program never writes and which would shift the
// columns after it, or when a quote is left open.
std::optional<std::vector<std::string>> SplitCommaText(std::string_view row);

// How many quote characters the text holds: an odd count means a quoted field goes on
// in the next line.
size_t CountQuotes(std::string_view text);
