#pragma once
#include <string>

// What the document needs of the main window: the typed text committed before it
// compares, saves or loads; the caption with its modified mark; the hourglass.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    // Commits the open sheet's in-place editor at once, so the typed text is in the image
    // before the controller compares, saves, loads or closes.
    virtual void CommitEditor() = 0;
    // The window title, with "[*]" where the modified mark goes, and whether it shows.
    virtual void SetCaption(const std::string& caption, bool modified) = 0;
    virtual void SetWaitCursor(bool on) = 0;
};
