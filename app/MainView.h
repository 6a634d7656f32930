#pragma once
#include "app/DocumentView.h"
#include "app/PreviewCore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CellPopups;
class cmcCellCapsule;
class cmcCellObj;
class cuiSheet;
namespace platform {
class Painter;
class PrintDevice;
} // namespace platform

// Everything the main controller needs the main window to do. The controller is plain
// C++ and decides; the window shows. The main window implements it; tests record it.
class MainView : public DocumentView {
public:
    virtual void SetStatusMessage(const std::string& text, uint32_t textColour, uint32_t backColour) = 0;
    // The interaction lock: menus, tool bar, sheet area, drops and close refused.
    virtual void SetLocked(bool locked) = 0;
    virtual void SetToolBarVisible(bool visible) = 0;
    virtual bool IsShowing() const = 0;
    // Asks the window to close (it asks the controller's close query first).
    virtual void Close() = 0;
    // Stores the window's placement and the tree panel's width in the settings.
    virtual void StorePlacement() = 0;

    // Shows a built sheet in the sheet area; the window owns it from now on.
    virtual void ShowSheet(std::unique_ptr<cuiSheet> sheet) = 0;
    // Takes the shown sheet off the bus, hides it, announces that it closes and deletes
    // it once no handler of it can be running. Nothing when none is shown.
    virtual void RetireSheet() = 0;
    // Moves the keyboard focus to the sheet (true) or to the tree.
    virtual void FocusSheet(bool onSheet) = 0;
    // Whether the tree holds the keyboard focus.
    virtual bool TreeHasFocus() const = 0;

    // Replaces the category tree with one built from definition `name`; its selection
    // changes reach the controller after `changeDelayMs` of rest. No node is selected yet.
    virtual void BuildTree(const std::string& name, int changeDelayMs) = 0;
    virtual bool HasTree() const = 0;
    virtual void AppendToTreeRoot(const std::string& suffix) = 0;
    // The cell of the selected node; null when none.
    virtual const cmcCellObj* SelectedTreeCell() const = 0;
    // Selects the first node whose cell names `reference`; false when none does.
    virtual bool SelectTreeNode(std::string_view reference) = 0;
    virtual void SelectFirstTreeNode() = 0;
    // Clears every mark, then marks the nodes whose sheets the lists name.
    virtual void MarkTree(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) = 0;
    // Deletes the nodes whose cell carries Flag`flag`, with the nodes under them.
    virtual void RemoveTreeNodes(int flag) = 0;
    // The sheet references of the nodes that open a sheet, in tree order, among the
    // first `nodes` nodes (TreeNodes::kAllNodes: every node).
    virtual std::vector<std::string> TreeSheetReferences(int nodes) const = 0;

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
    // ---- Printing ----
    // The run's printer, which lives as long as the window; null when there is none.
    virtual platform::PrintDevice* PrintDevice() = 0;
    // The screen's pixels per inch, which a preview page is drawn at.
    virtual int ScreenDpi() const = 0;
    struct PrintPreview {
        std::string title;
        PreviewCore::Layout layout;
        int pageWidth = 0, pageHeight = 0; // the paper's printable area in screen pixels
        std::function<void(platform::Painter& canvas, const PageRecord& page)> render;
        // The Setting button: the printer font size in points, and its dialog's texts.
        std::function<int()> fontPoints;
        std::function<void(int points)> setFontPoints;
        std::string ok, cancel, buttonSample;
    };
    // Shows every page of a job modally over the window; true when Print was pressed.
    virtual bool ShowPrintPreview(const PrintPreview& preview) = 0;
    // Shows the printing dialog of a queued job, whose button calls `abort`; false takes
    // it down.
    virtual void ShowPrintingDialog(bool show, std::function<void()> abort) = 0;

    // ---- Clone commands: the wait while the radio restarts ----
    struct RebootWait {
        std::string title;
        std::string messageFormat; // one "%d": the seconds left
        std::string button;        // ends the wait at once
        int seconds = 0;
    };
    // Shows the wait over the window, counting the seconds down once a second, and returns
    // at once; `done` runs once when the wait ends, at 0 or by the button.
    virtual void ShowRebootWait(const RebootWait& wait, std::function<void()> done) = 0;
};
