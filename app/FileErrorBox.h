#pragma once

// The file error box for a result code of a clone-data save or load, or of a document
// check that reports in the same codes: the headline, a blank line and the code's
// text, titled with the application's name, with the exclamation icon and OK.
// Code 0 and unknown codes show nothing.
void ShowFileError(int code);
