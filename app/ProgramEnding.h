#pragma once
#include <functional>

class cmcGTex;
class MainView;

// The program's ending when it is told to end (a termination signal: a shutdown, a logout,
// a kill). Nobody is left to answer, so from then on nothing is asked: the window closes
// without the save question, and unsaved changes are lost as with any ended program (the
// settings are saved as at every end). What runs stops at once: the request to the radio
// (a write cut off says on standard error that the radio's memory may now be incomplete,
// and the program then ends with status 1) the print job, which writes nothing, and a
// list import under way, which leaves the image as it was.
//
// The window closes only once nothing holds it: it refuses while a modal call has not
// returned (the window closes the dialogs, and the call unwinds first) or a print job holds
// the lock. The idle task asks it again (OnIdle) until it has closed.
class ProgramEnding {
public:
    // What the ending stops; each may be empty.
    struct Parts {
        std::function<void()> cancelPrintJob;      // the job writes nothing (cuiPrinter::Cancel)
        std::function<void()> cancelListImport;    // the image stays as it was
        std::function<bool()> abandonRadioRequest; // ends the request; true when it cut a write off
    };

    ProgramEnding(cmcGTex& texts, Parts parts);

    // The program is told to end. Harmless when it already is.
    void Terminate();
    bool IsTerminating() const { return terminating_; }
    // The status the program ends with: 1 after a termination cut a write off, else 0.
    int ExitStatus() const { return exitStatus_; }
    // The idle task's turn: while the program ends, asks `view` to close (again) and
    // answers true, so the idle task does nothing else.
    bool OnIdle(MainView& view);

private:
    cmcGTex& texts_;
    Parts parts_;
    bool terminating_ = false;
    int exitStatus_ = 0;
};
