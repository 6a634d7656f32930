#pragma once
#include <string>

// What the clone manager shows while a request runs. The program implements it with the
// progress window over the main window; tests record the calls.
class CloneUi {
public:
    virtual ~CloneUi() = default;

    // The interaction lock: while busy, the main window refuses commands, edits, drops
    // and closing. Its message boxes and the progress window stay usable.
    virtual void SetBusy(bool busy) = 0;
    // Shows the progress window with `caption` and an empty bar, centred over the main window.
    virtual void ShowProgress(const std::string& caption) = 0;
    // Fills the first `filled` of the 32 segments (0 to 32).
    virtual void RepaintProgress(int filled) = 0;
    // Closes the progress window and gives the main window the input focus again.
    virtual void HideProgress() = 0;
};
