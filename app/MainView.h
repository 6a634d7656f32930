#pragma once
#include "app/CloneView.h"
#include "app/DocumentView.h"
#include "app/PrintView.h"
#include "app/SheetNavigationView.h"

#include <cstdint>
#include <string>

class CellPopups;
class cmcCellCapsule;

// Everything the main controller needs the main window to do: the views its parts need
// (the document's, the sheet navigation's, the print commands', the clone commands'), and
// what the controller itself asks. The controller is plain C++ and decides; the window
// shows. The main window implements it; tests record it.
class MainView : public DocumentView, public SheetNavigationView, public PrintView, public CloneView {
public:
    virtual void SetStatusMessage(const std::string& text, uint32_t textColour, uint32_t backColour) = 0;
    // The interaction lock: menus, tool bar, sheet area, drops and close refused.
    virtual void SetLocked(bool locked) = 0;
    // The progress window of a long list import, over the window: shown (or brought up to
    // date) with `filled` of its segments, and hidden.
    virtual void ShowImportProgress(const std::string& caption, int filled) = 0;
    virtual void HideImportProgress() = 0;
    virtual void SetToolBarVisible(bool visible) = 0;
    // Asks the window to close (it asks the controller's close query first).
    virtual void Close() = 0;
    // Stores the window's placement and the tree panel's width in the settings.
    virtual void StorePlacement() = 0;

    // The entries of the Edit menu now.
    virtual int EditMenuEntryCount() const = 0;
    // Opens the language dialog (window-modal).
    virtual void ShowLanguageDialog() = 0;
    // The main table now holds another language: the menu bar, the tool bar and the
    // application's display name are built again from it.
    virtual void RebuildTexts() = 0;

    // Help and About.
    // Opens the help window at the contents, the file `helpFile` (a path); a file that
    // cannot be read is reported instead.
    virtual void ShowHelpContents(const std::string& helpFile) = 0;
    // Opens the help pop-up at the page of `topic` beside `helpFile`, at `helpFile` when
    // the topic is empty or has no page.
    virtual void ShowHelpPopup(const std::string& helpFile, const std::string& topic) = 0;
    // Shows the modeless About dialog over the window, or brings the open one forward.
    virtual void ShowAbout(const std::string& caption, const std::string& label, const std::string& button) = 0;
    // The windows cells open beside themselves.
    virtual CellPopups& Popups() = 0;

    // Adds the expert-mode panel after the message panel, which keeps the rest of the
    // width: `text` centred, white on maroon, as wide as the text and two more letters.
    virtual void ShowExpertPanel(const std::string& text) = 0;

    // Shows the sheet of definition `sheetKey` (its cells run by the cell procedure) in a
    // dialog titled `caption` with one OK button, over the window; it does not wait.
    virtual void ShowInformation(const std::string& caption, const std::string& sheetKey) = 0;

    // The A/D window.
    // Opens the A/D window, titled `caption`, with the sheet of definition `sheetKey`,
    // beside the window; it does not wait.
    virtual void ShowAdWindow(const std::string& caption, const std::string& sheetKey) = 0;
    // Whether the A/D window is open now (not closed, nor closing).
    virtual bool IsAdWindowOpen() const = 0;
    // The repeater setting window.
    // Opens the repeater window, titled `caption`, with the sheet of definition `sheetKey`
    // for the cell of `request`; it does not wait. While it is open it holds the
    // controller's interaction lock.
    virtual void ShowRepeaterWindow(const std::string& caption, const std::string& sheetKey,
                                    const cmcCellCapsule& request) = 0;
    // Whether the repeater window is open now (not closed, nor closing).
    virtual bool IsRepeaterWindowOpen() const = 0;
    // The debug windows; neither waits, nor disables the window, and several may be open.
    // Opens a free debug window, a log of the bus's debug lines.
    virtual void ShowDebugWindow() = 0;
    // Opens a hex dump of the current image, titled `caption`, with the sheet of
    // definition `sheetKey`.
    virtual void ShowHexDump(const std::string& caption, const std::string& sheetKey) = 0;
    // Shows `text` (lines) read-only in a modal window titled `caption`, with one button.
    virtual void ShowTextWindow(const std::string& caption, const std::string& text,
                                const std::string& button) = 0;
};
