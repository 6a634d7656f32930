#pragma once

// The highest code the box knows: the CSV list files' "list kind without a file".
inline constexpr int kLastFileErrorCode = 13;

// The file error box for a result code of a clone-data save or load, or of a document
// check that reports in the same codes, or of a CSV list import or export: the headline, a blank line and the code's
// text, titled with the application's name, with the exclamation icon and OK.
// Code 0 and unknown codes show nothing.
void ShowFileError(int code);
