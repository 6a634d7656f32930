#pragma once
#include <string>

// The highest code the box knows: the CSV list files' "list kind without a file".
inline constexpr int kLastFileErrorCode = 13;

// The file error box for a result code of a clone-data save or load, or of a document
// check that reports in the same codes: the headline, a blank line and the code's text,
// then, when given, `detail` after another blank line (the system's reason, as
// SystemReason words it, or where in the file the fault lies); titled with the
// application's name, with the exclamation icon and OK. Code 0 and unknown codes show
// nothing.
void ShowFileError(int code, const std::string& detail = {});

// The same box for a CSV list import or export: a malformed file is said to be no CSV
// list rather than no clone-data file.
void ShowImportError(int code, const std::string& detail = {});

// The reason the file system gave ("No space left on device") as the box words it;
// empty for no reason.
std::string SystemReason(const std::string& reason);
