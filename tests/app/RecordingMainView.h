/*
 * Stands in for the main window in controller tests. A real TreeNodes tree, built over the given
 * text table, answers the tree queries and selection. Shown sheets are owned here and kept after
 * retirement. Every other request only sets, counts or appends to a public field that the test
 * reads afterwards. Public answer fields and the onCommit, onShowSheet and onPreview hooks let a
 * test choose what the view reports, or act during a call. The table is held by reference, so it
 * must outlive the view.
 */
#pragma once
#include "app/MainView.h"
#include "sheets/TreeNodes.h"
#include "sheets/cuiSheet.h"
#include "tests/support/RecordingCellPopups.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cmcGTex;

namespace testing_support {

// The main window as the controller sees it, without widgets: the tree is the real tree
// model over the text table, sheets are kept as shown and retired, and every other
// request is recorded.
class RecordingMainView final : public MainView {
public:
    explicit RecordingMainView(cmcGTex& table) : table_(table) {}

    void CommitEditor() override
    {
        ++commits;
        if (onCommit)
            onCommit();
    }
    void SetCaption(const std::string& text, bool isModified) override
    {
        caption = text;
        modified = isModified;
    }
    void SetStatusMessage(const std::string& text, uint32_t, uint32_t) override { status = text; }
    // Goes up on each show and down on each hide, so a balanced run of calls leaves it at 0.
    void SetWaitCursor(bool on) override { waitCursor += on ? 1 : -1; }
    void SetLocked(bool isLocked) override { locked = isLocked; }
    void ShowImportProgress(const std::string& caption, int filled) override { importProgress.push_back({caption, filled}); }
    // A hide is stored as a default Progress (empty caption, filled 0), so the list keeps shows
    // and hides in their order.
    void HideImportProgress() override { importProgress.push_back({}); }
    void SetToolBarVisible(bool visible) override { toolBarVisible = visible; }
    bool IsShowing() const override { return showing; }
    void Close() override { ++closeRequests; }
    void StorePlacement() override { ++placementsStored; }

    void ShowSheet(std::unique_ptr<cuiSheet> sheet) override
    {
        // The controller retires the shown sheet before it shows the next one.
        if (shown)
            ++showsOverAShownSheet;
        // The move assignment destroys any sheet still held, so a sheet shown over another is not
        // kept in retired.
        shown = std::move(sheet);
        ++sheetsShown;
        // Runs after the sheet is stored and counted, so the hook can already inspect shown and
        // sheetsShown.
        if (onShowSheet)
            onShowSheet();
    }
    // Moves the sheet into retired instead of destroying it, so tests can still examine it; with
    // no sheet shown this does nothing.
    void RetireSheet() override
    {
        if (shown)
            retired.push_back(std::move(shown));
    }
    void FocusSheet(bool onSheet) override { focusOnSheet = onSheet; }
    bool TreeHasFocus() const override { return treeHasFocus; }

    void BuildTree(const std::string& name, int changeDelayMs) override
    {
        // Building replaces the whole tree, so the selection is cleared: the old selected node
        // belonged to the destroyed tree. The root suffix starts empty again.
        tree = std::make_unique<TreeNodes>();
        tree->Build(table_, name);
        selected = nullptr;
        treeName = name;
        treeDelayMs = changeDelayMs;
        rootSuffix.clear();
        ++treeBuilds;
    }
    bool HasTree() const override { return tree != nullptr; }
    // Suffixes accumulate until the next BuildTree clears them.
    void AppendToTreeRoot(const std::string& suffix) override { rootSuffix += suffix; }
    const cmcCellObj* SelectedTreeCell() const override { return selected ? &selected->Cell() : nullptr; }
    bool SelectTreeNode(std::string_view reference) override
    {
        // Requires a built tree. Selects the first node, in tree order, whose cell's Param equals
        // reference; with no match the selection stays as it was.
        for (const TreeNode* node : tree->InOrder())
            if (node->Cell().Param == reference) {
                selected = node;
                return true;
            }
        return false;
    }
    // With no tree the selection becomes null.
    void SelectFirstTreeNode() override { selected = tree ? tree->First() : nullptr; }
    void MarkTree(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) override
    {
        warningMarks = warnings;
        errorMarks = errors;
        ++markings;
    }
    void RemoveTreeNodes(int flag) override
    {
        // Requires a built tree. A selected node that the removal marks removed is dropped, so
        // SelectedTreeCell stops reporting its cell.
        tree->RemoveWithFlag(flag);
        if (selected && selected->IsRemoved())
            selected = nullptr;
    }
    std::vector<std::string> TreeSheetReferences(int nodes) const override
    {
        // Without a tree this answers an empty list.
        return tree ? tree->SheetReferences(nodes) : std::vector<std::string>{};
    }
    platform::PrintDevice* PrintDevice() override { return printDevice; }
    // A fixed 96 dpi keeps layout results the same on every screen.
    int ScreenDpi() const override { return 96; }
    bool ShowPrintPreview(const PrintPreview& preview) override
    {
        ++previews;
        // Without onPreview the preview answers false.
        return onPreview ? onPreview(preview) : false;
    }
    void ShowPrintingDialog(bool show, std::function<void()> abort) override
    {
        printingDialogShown = show;
        // Hiding drops the callback that was passed, so abortPrinting holds a callback only
        // between a show and the next hide.
        abortPrinting = show ? std::move(abort) : std::function<void()>{};
    }
    int EditMenuEntryCount() const override { return editMenuEntries; }
    void ShowLanguageDialog() override { ++languageDialogs; }
    void RebuildTexts() override { ++textRebuilds; }
    // Contents are recorded with an empty topic and popup false, popups with their topic and popup
    // true.
    void ShowHelpContents(const std::string& helpFile) override { helps.push_back({helpFile, "", false}); }
    void ShowHelpPopup(const std::string& helpFile, const std::string& topic) override
    {
        helps.push_back({helpFile, topic, true});
    }
    void ShowAbout(const std::string& caption, const std::string& label, const std::string& button) override
    {
        abouts.push_back({caption, label, button});
    }

    struct Help {
        std::string file;
        std::string topic;
        bool popup;
        // The defaulted comparison lets a test compare whole recorded entries.
        bool operator==(const Help&) const = default;
    };
    std::vector<Help> helps;
    struct About {
        std::string caption;
        std::string label;
        std::string button;
    };
    std::vector<About> abouts;
    CellPopups& Popups() override { return popups; }
    void ShowExpertPanel(const std::string& text) override { expertPanels.push_back(text); }
    void ShowInformation(const std::string& caption, const std::string& sheetKey) override
    {
        informations.push_back({caption, sheetKey});
    }

    struct Information {
        std::string caption;
        std::string sheetKey;
    };
    std::vector<Information> informations;

    // The A/D window.
    void ShowAdWindow(const std::string& caption, const std::string& sheetKey) override
    {
        adWindows.push_back({caption, sheetKey});
    }
    bool IsAdWindowOpen() const override { return adWindowOpen; }
    void ShowDebugWindow() override { ++debugWindows; }
    void ShowHexDump(const std::string& caption, const std::string& sheetKey) override
    {
        hexDumps.push_back({caption, sheetKey});
    }
    void ShowTextWindow(const std::string& caption, const std::string& text, const std::string& button) override
    {
        textWindows.push_back({caption, text, button});
    }
    struct TextWindow {
        std::string caption, text, button;
    };
    int debugWindows = 0;
    // Hex dumps and A/D windows reuse Information, recording their caption and sheet key.
    std::vector<Information> hexDumps;
    std::vector<TextWindow> textWindows;
    std::vector<Information> adWindows;
    bool adWindowOpen = false;
    // The repeater setting window.
    void ShowRepeaterWindow(const std::string& caption, const std::string& sheetKey,
                            const cmcCellCapsule&) override
    {
        repeaterWindows.push_back({caption, sheetKey});
    }
    bool IsRepeaterWindowOpen() const override { return repeaterWindowOpen; }
    std::vector<Information> repeaterWindows;
    bool repeaterWindowOpen = false;
    // Clone commands: the reboot waits shown; a test ends one with its `done`.
    void ShowRebootWait(const RebootWait& wait, std::function<void()> done) override
    {
        // The done callback is kept unrun; the wait stays open until a test calls it.
        rebootWaits.push_back({wait, std::move(done)});
    }
    struct ShownRebootWait {
        RebootWait wait;
        std::function<void()> done;
    };
    std::vector<ShownRebootWait> rebootWaits;

    // Answers.
    bool showing = true;
    bool treeHasFocus = true;
    int editMenuEntries = 1;
    // Called after commits is incremented, on each CommitEditor.
    std::function<void()> onCommit; // what the in-place editor holds, put in the image
    // Printing: the device (none: no printer is made) and the preview's answer.
    platform::PrintDevice* printDevice = nullptr;
    std::function<bool(const PrintPreview&)> onPreview;

    // State and records.
    std::string caption;
    bool modified = false;
    std::string status;
    int waitCursor = 0;
    bool locked = false;
    // Each showing of the import's progress (caption, filled); a hiding is an empty caption.
    struct Progress {
        std::string caption;
        int filled = 0;
    };
    std::vector<Progress> importProgress;
    bool toolBarVisible = false;
    int closeRequests = 0;
    int placementsStored = 0;
    int commits = 0;
    std::unique_ptr<cuiSheet> shown;
    std::vector<std::unique_ptr<cuiSheet>> retired;
    // Counts ShowSheet calls that arrived while an earlier sheet was still held.
    int showsOverAShownSheet = 0;
    int sheetsShown = 0;
    std::function<void()> onShowSheet; // called as each sheet is shown
    bool focusOnSheet = false;
    std::unique_ptr<TreeNodes> tree;
    const TreeNode* selected = nullptr;
    std::string treeName;
    // Stays -1 until the first BuildTree.
    int treeDelayMs = -1;
    std::string rootSuffix;
    int treeBuilds = 0;
    std::vector<std::string> warningMarks;
    std::vector<std::string> errorMarks;
    int markings = 0;
    int languageDialogs = 0;
    int textRebuilds = 0;
    RecordingCellPopups popups;
    std::vector<std::string> expertPanels;
    int previews = 0;
    bool printingDialogShown = false;
    std::function<void()> abortPrinting; // the printing dialog's button while it shows

private:
    cmcGTex& table_;
};

} // namespace testing_support
