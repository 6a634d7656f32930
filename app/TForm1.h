#pragma once
#include "app/MainView.h"
#include "app/PictureLists.h"
#include "app/QtTranslations.h"
#include "platform/qt/BackingStoreSizer.h"
#include "platform/qt/ClosingWindows.h"
#include "sheets/widgets/SheetImageList.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AboutDialog;
class PrintingDialog;
namespace platform { class QtPrintDevice; }
class CloneProgressWindow;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
struct FileDrop;
class QKeyEvent;
class QLabel;
class QSplitter;
class SheetView;
class cuiHtmlHelp;
class cuiLanguage;
class cuiMain;
class cuiMenu;
class cuiToolBar;
class iuiTree;
class iuiRptSetWin;
class iuiWinAd;

// The main form: the menu bar, the tool bar, the category tree beside the sheet area, the
// status bar and the clone progress window. It shows what the controller decides (it is
// the controller's MainView) and hands the user's commands to it; the controller is
// built before the form and outlives it.
class TForm1 final : public QMainWindow, public MainView {
public:
    // Builds the window and hands it over to the controller.
    explicit TForm1(cuiMain& controller, QWidget* owner = nullptr);
    ~TForm1() override;

    // Draws the user's attention (a second instance was started).
    void Alert();
    // The program is told to end (logout, shutdown, kill): the controller stops what runs
    // and asks nothing more (ProgramEnding), every other window and dialog closes as the
    // person would close it, and so does this window once the modal calls have returned
    // and the lock is let go (the controller's idle task asks it again until then).
    void Terminate();
    // The level of the event loop this window's own events come in: 1 under
    // QApplication::exec (the default), 0 where the caller delivers them itself (tests).
    // The window never closes from a loop above it: a modal call there has not returned.
    void SetOwnLoopLevel(int level) { closing_.SetOwnLoopLevel(level); }

    // What tests look at.
    iuiTree* Tree() const;
    QWidget* SheetWidget() const;
    QSplitter* Splitter() const;
    QLabel* StatusLabel() const;
    cuiMenu& Menu() { return *menu_; }
    cuiToolBar& ToolBar() { return *toolBar_; }
    // The open language dialog; null when none.
    cuiLanguage* LanguageDialog() const;

    // MainView.
    void CommitEditor() override;
    void SetCaption(const std::string& caption, bool modified) override;
    void SetStatusMessage(const std::string& text, uint32_t textColour, uint32_t backColour) override;
    void SetWaitCursor(bool on) override;
    void SetLocked(bool locked) override;
    void ShowImportProgress(const std::string& caption, int filled) override;
    void HideImportProgress() override;
    void SetToolBarVisible(bool visible) override;
    bool IsShowing() const override;
    void Close() override;
    void StorePlacement() override;
    void ShowSheet(std::unique_ptr<cuiSheet> sheet) override;
    void RetireSheet() override;
    void FocusSheet(bool onSheet) override;
    bool TreeHasFocus() const override;
    void BuildTree(const std::string& name, int changeDelayMs) override;
    bool HasTree() const override;
    void AppendToTreeRoot(const std::string& suffix) override;
    const cmcCellObj* SelectedTreeCell() const override;
    bool SelectTreeNode(std::string_view reference) override;
    void SelectFirstTreeNode() override;
    void MarkTree(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) override;
    void RemoveTreeNodes(int flag) override;
    int EditMenuEntryCount() const override;
    void ShowLanguageDialog() override;
    void RebuildTexts() override;
    // Help and About.
    void ShowHelpContents(const std::string& helpFile) override;
    void ShowHelpPopup(const std::string& helpFile, const std::string& topic) override;
    void ShowAbout(const std::string& caption, const std::string& label, const std::string& button) override;
    // The help windows, made at the first help command; the open About dialog or null.
    cuiHtmlHelp& Help();
    AboutDialog* About() const;
    CellPopups& Popups() override;
    void ShowExpertPanel(const std::string& text) override;
    void ShowInformation(const std::string& caption, const std::string& sheetKey) override;
    // The A/D window.
    void ShowAdWindow(const std::string& caption, const std::string& sheetKey) override;
    bool IsAdWindowOpen() const override;
    // The A/D window; null when none is open.
    iuiWinAd* AdWindow() const;
    // The debug windows, children of this window; find them with findChildren.
    void ShowDebugWindow() override;
    void ShowHexDump(const std::string& caption, const std::string& sheetKey) override;
    void ShowTextWindow(const std::string& caption, const std::string& text, const std::string& button) override;
    // The repeater setting window.
    void ShowRepeaterWindow(const std::string& caption, const std::string& sheetKey,
                            const cmcCellCapsule& request) override;
    bool IsRepeaterWindowOpen() const override;
    // The repeater window; null when none is open.
    iuiRptSetWin* RepeaterWindow() const;
    // Printing.
    std::vector<std::string> TreeSheetReferences(int nodes) const override;
    platform::PrintDevice* PrintDevice() override;
    int ScreenDpi() const override;
    bool ShowPrintPreview(const PrintPreview& preview) override;
    void ShowPrintingDialog(bool show, std::function<void()> abort) override;
    // The run's printer, for a scripted run to send its jobs to a file.
    platform::QtPrintDevice& Printer() { return *printDevice_; }
    // The printing dialog of the queued job that prints; null when none.
    PrintingDialog* PrintingWindow() const;
    // Clone commands.
    void ShowRebootWait(const RebootWait& wait, std::function<void()> done) override;
    // The expert-mode panel; null outside expert mode.
    QLabel* ExpertLabel() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Characters typed on the window itself or its tree reach the controller's typed-word
    // gesture; sheets and editors keep theirs.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class FormPopups;

    void ApplyFormFont();
    void BuildPanes();
    void RetireTree();
    // ---- file drops ----
    // Each dropped item's local path (the file system's bytes); nothing for one that is
    // no local file.
    static std::vector<std::optional<std::string>> DroppedFiles(const QDropEvent& event);
    void RunDrop(const FileDrop& drop);

    void ApplyQtLanguage();

    cuiMain& controller_;
    QtTranslations qtTranslations_;
    std::unique_ptr<FormPopups> popups_;
    QList<QIcon> treePictures_;
    // The sheets draw their marks from the tree's pictures while the window lives.
    SheetImageList sheetImages_{treePictures_, PictureLists::kTreeIconSize};
    SheetImageService::Scoped sheetImagesInstalled_{sheetImages_};
    std::unique_ptr<cuiMenu> menu_;
    std::unique_ptr<cuiToolBar> toolBar_;
    QPointer<QSplitter> splitter_;
    QPointer<QWidget> treePanel_;
    QPointer<QWidget> sheetArea_;
    QPointer<iuiTree> tree_;
    QPointer<SheetView> sheetWidget_;
    QPointer<QLabel> status_;
    QPointer<CloneProgressWindow> progress_;
    QPointer<cuiLanguage> languageDialog_;
    bool closed_ = false; // the controller has been told
    QPointer<QLabel> expert_;
    QPointer<iuiWinAd> adWindow_;
    QPointer<iuiRptSetWin> repeaterWindow_;
    QList<QIcon> toolPictures_;
    std::unique_ptr<platform::QtPrintDevice> printDevice_;
    QPointer<PrintingDialog> printingDialog_;
    std::unique_ptr<cuiHtmlHelp> help_;
    QPointer<AboutDialog> about_;
    platform::BackingStoreSizer storeSizer_{*this};
    platform::ClosingWindows closing_{*this, 1};
};
