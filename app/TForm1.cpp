#include "app/TForm1.h"

#include "app/ApplicationIcon.h"
#include "app/ChooserPopups.h"
#include "app/CloneProgressWindow.h"
#include "app/EditWindowPlacement.h"
#include "app/FileDrop.h"
#include "app/FlagBitsPopups.h"
#include "app/FormBounds.h"
#include "app/PictureLists.h"
#include "app/PrintingDialog.h"
#include "app/TextWindow.h"
#include "app/cuiDebugWin.h"
#include "app/cuiEeDebugWin.h"
#include "app/cuiInformation.h"
#include "app/cuiHtmlHelp.h"
#include "app/RebootWaitDialog.h"
#include "app/cuiLanguage.h"
#include "app/cuiMain.h"
#include "app/iuiRptSetWin.h"
#include "app/iuiWinAd.h"
#include "cells/CellPopups.h"
#include "cells/CellVocabulary.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/Prompter.h"
#include "platform/qt/QtFontSpec.h"
#include "platform/qt/QtPrintDevice.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/AccessPictures.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiMenu.h"
#include "sheets/widgets/cuiToolBar.h"
#include "sheets/widgets/iuiTree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinTreeWidth = 8;
constexpr int kSplitterHandle = 3;
constexpr int kMinMessagePanelWidth = 100;
constexpr QRgb kExpertPanelBack = qRgb(0x80, 0x00, 0x00); // maroon

} // namespace

// The windows cells open beside themselves.
class TForm1::FormPopups final : public CellPopups {
public:
    explicit FormPopups(cmcEvMan& bus) : choosers_(bus), flagBits_(bus) {}
    void OpenFlagBits(const FlagBitsRequest& request) override { flagBits_.Open(request); }
    void OpenChooser(const ChooserRequest& request) override { choosers_.Open(request); }

private:
    ChooserPopups choosers_;
    FlagBitsPopups flagBits_;
};

TForm1::TForm1(cuiMain& controller, QWidget* owner)
    : QMainWindow(owner), controller_(controller), popups_(std::make_unique<FormPopups>(EvManService::Current())),
      treePictures_(PictureLists::Tree())
{
    ApplyQtLanguage();
    cmcGTex& texts = GTexService::Current();
    const QString title = QString::fromStdString(texts.GetLine("GI_Sys_AppTitle", 0));
    setWindowTitle(title);
    QApplication::setWindowIcon(ApplicationIcon());
    ApplyFormFont();
    setMinimumSize(kMainFormMinWidth, kMainFormMinHeight);

    const auto& stored = EnvironService::Current().WindowRect;
    const Rect bounds = ClampToWorkArea({stored.left, stored.top, stored.width, stored.height}, platform::GetMainWorkArea());
    // pos() and move() both address the frame, resize() and size() the client area,
    // so a save-and-restore round trip does not creep by the title bar's height.
    move(bounds.left, bounds.top);
    resize(bounds.width, bounds.height);

    // The window's own context menu could hide the tool bar behind the setting's back.
    setContextMenuPolicy(Qt::NoContextMenu);
    toolPictures_ = PictureLists::ToolBar();
    const QList<QIcon>& toolPictures = toolPictures_;
    printDevice_ = std::make_unique<platform::QtPrintDevice>(this);
    printDevice_->SetPictures({.listImage = {}, .picture = &AccessPicturePixmap});
    // Read at each refusal, so the dialog speaks the language shown then.
    printDevice_->SetNoFileText([](const QString& name) {
        return QString::fromStdString(
            SafeFormat(GetGtexMessage(GTexService::Current(), "GI_Sys_Printer_NotAFile"), {name.toStdString()}));
    });
    const auto locked = [this] { return controller_.IsLocked(); };
    menu_ = std::make_unique<cuiMenu>(menuBar(), static_cast<const MainView*>(this), texts, "GI_Menu_Main",
                                      toolPictures);
    menu_->SetLock(locked);
    menu_->Build();
    toolBar_ = std::make_unique<cuiToolBar>(*this, texts, "GI_ToolBar_Main", toolPictures);
    toolBar_->SetLock(locked);
    toolBar_->BuildButtons();
    BuildPanes();

    progress_ = new CloneProgressWindow(this);
    controller_.CloneMan().SetUi(progress_);
    controller_.BuildMainWindow(*this);
    setAcceptDrops(true);
    const auto followState = [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            controller_.OnAppActivate();
        else
            controller_.OnAppDeactivate();
    };
    // The state now, since the signal tells only of changes.
    followState(QGuiApplication::applicationState());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, followState);
}

TForm1::~TForm1()
{
    // The tool windows over this one close as it ends, while it is still whole.
    SendObjectClosing(EvManService::Current(), static_cast<QWidget*>(this));
    delete adWindow_;
    delete repeaterWindow_;
    controller_.CloneMan().SetUi(nullptr);
    // A window that goes without closing (the event loop ended) is still forgotten.
    if (!closed_)
        controller_.OnClose();
}

void TForm1::ApplyFormFont()
{
    cmcCellObj cell;
    cell.Parse(GTexService::Current().GetLine("GI_Form_Main_BasicCell", 0));
    if (cell.Font)
        setFont(platform::ToQFont(*cell.Font));
}

// The tree panel on the left, at least a few pixels wide, and the sheet area filling
// the rest; the status bar's one panel below.
void TForm1::BuildPanes()
{
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setHandleWidth(kSplitterHandle);
    splitter_->setChildrenCollapsible(false);
    splitter_->setOpaqueResize(true);
    for (QPointer<QWidget>* pane : {&treePanel_, &sheetArea_}) {
        *pane = new QWidget(splitter_);
        auto* layout = new QVBoxLayout(*pane);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        splitter_->addWidget(*pane);
    }
    treePanel_->setMinimumWidth(kMinTreeWidth);
    splitter_->setStretchFactor(1, 1);
    const int treeWidth = std::max(kMinTreeWidth, static_cast<int>(EnvironService::Current().SplitterV));
    splitter_->setSizes({treeWidth, std::max(kMinTreeWidth, width() - treeWidth)});
    setCentralWidget(splitter_);

    status_ = new QLabel(this);
    status_->setAutoFillBackground(true);
    status_->setTextFormat(Qt::PlainText);
    // The message keeps whatever width the other panels leave, but never less than this.
    status_->setMinimumWidth(kMinMessagePanelWidth);
    statusBar()->addWidget(status_, 1);
}

void TForm1::Alert() { QApplication::alert(this, 0); }

iuiTree* TForm1::Tree() const { return tree_; }
QWidget* TForm1::SheetWidget() const { return sheetWidget_; }
QSplitter* TForm1::Splitter() const { return splitter_; }
QLabel* TForm1::StatusLabel() const { return status_; }

// ---- closing ----

void TForm1::closeEvent(QCloseEvent* event)
{
    // What the window owns may be in use by a modal call that has not returned yet.
    if (closing_.InsideModalCall() || !controller_.OnCloseQuery()) {
        event->ignore();
        return;
    }
    controller_.OnClose();
    closed_ = true;
    event->accept();
}

void TForm1::StorePlacement()
{
    const Rect normal = NormalPlacement(*this);
    indEnviron& settings = EnvironService::Current();
    settings.WindowRect.left = normal.left;
    settings.WindowRect.top = normal.top;
    settings.WindowRect.width = normal.width;
    settings.WindowRect.height = normal.height;
    if (treePanel_)
        settings.SplitterV = treePanel_->width();
}

void TForm1::Close() { close(); }

void TForm1::Terminate()
{
    controller_.Ending().Terminate();
    closing_.Start();
    close();
}

// ---- drops: a clone-data file opens as if chosen from the recent list, a CSV file is
// imported into the open list sheet ----

std::vector<std::optional<std::string>> TForm1::DroppedFiles(const QDropEvent& event)
{
    std::vector<std::optional<std::string>> files;
    const QMimeData* data = event.mimeData();
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        files.push_back(url.isLocalFile() ? std::optional(QFile::encodeName(url.toLocalFile()).toStdString())
                                          : std::nullopt);
    return files;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drop of files is taken, so one the program cannot use is told why.
    if (!controller_.IsLocked() && event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (controller_.IsLocked())
        return;
    std::optional<int> listKind;
    if (controller_.IsSheetImportable())
        listKind = ListOfCategory(controller_.OpenSheetCategory());
    const FileDrop drop = FileDrop::Decide(DroppedFiles(*event), listKind, GTexService::Current());
    event->acceptProposedAction();
    activateWindow();
    raise();
    // The boxes that follow are modal: run them after the drop has returned, so the
    // file manager the file came from is not held until they close.
    QMetaObject::invokeMethod(
        this, [this, drop] { RunDrop(drop); }, Qt::QueuedConnection);
}

void TForm1::RunDrop(const FileDrop& drop)
{
    if (controller_.IsLocked())
        return;
    switch (drop.action) {
    case FileDrop::Action::OpenDocument: controller_.LoadFile(drop.path, true); break;
    case FileDrop::Action::ImportCsv: controller_.ImportCsvFile(drop.kind, drop.path); break;
    case FileDrop::Action::Error: ShowDropError(drop.errorKey, GTexService::Current()); break;
    }
}

// ---- what the controller shows ----

void TForm1::CommitEditor() { EvManService::Current().Send(EV_EndEditing); }

void TForm1::SetCaption(const std::string& caption, bool modified)
{
    setWindowTitle(QString::fromStdString(caption));
    setWindowModified(modified);
}

void TForm1::SetStatusMessage(const std::string& text, uint32_t textColour, uint32_t backColour)
{
    QPalette look = status_->palette();
    look.setColor(QPalette::WindowText, platform::ToQColor(textColour, look));
    look.setColor(QPalette::Window, platform::ToQColor(backColour, look));
    status_->setPalette(look);
    status_->setText(QString::fromStdString(text));
}

void TForm1::SetWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm1::SetLocked(bool locked)
{
    menuBar()->setEnabled(!locked);
    for (QToolBar* bar : toolBar_->Bars())
        bar->setEnabled(!locked);
    if (splitter_)
        splitter_->setEnabled(!locked);
}

// The clone requests' progress window: no request runs while an import holds the lock.
void TForm1::ShowImportProgress(const std::string& caption, int filled)
{
    if (!progress_)
        return;
    if (!progress_->isVisible())
        progress_->ShowProgress(caption);
    progress_->RepaintProgress(filled);
}

void TForm1::HideImportProgress()
{
    if (progress_ && progress_->isVisible())
        progress_->HideProgress();
}

void TForm1::SetToolBarVisible(bool visible) { toolBar_->SetVisible(visible); }

bool TForm1::IsShowing() const { return isVisible(); }

void TForm1::ShowSheet(std::unique_ptr<cuiSheet> sheet)
{
    RetireSheet();
    auto* view = new SheetView(std::move(sheet), EvManService::Current(), sheetArea_);
    sheetWidget_ = view;
    sheetArea_->layout()->addWidget(view);
    view->show();
}

// The sheet's handler may be on the stack (its own cell opened another sheet): it is
// taken off the bus and out of sight now, told that it closes, and deleted later.
void TForm1::RetireSheet()
{
    QPointer<SheetView> view = std::exchange(sheetWidget_, nullptr);
    if (!view)
        return;
    sheetArea_->layout()->removeWidget(view);
    view->Retire(); // off the bus, out of sight, event 1 sent; deleted once back in the event loop
}

void TForm1::FocusSheet(bool onSheet)
{
    if (onSheet && sheetWidget_)
        sheetWidget_->setFocus();
    else if (!onSheet && tree_)
        tree_->setFocus();
}

bool TForm1::TreeHasFocus() const { return tree_ && tree_->hasFocus(); }

// ---- the tree ----

void TForm1::BuildTree(const std::string& name, int changeDelayMs)
{
    RetireTree();
    tree_ = new iuiTree(treePanel_, GTexService::Current(), name, treePictures_, controller_.Model());
    tree_->SetChangeDelay(changeDelayMs);
    tree_->SetOnChange([this] { controller_.OnTreeChange(); });
    tree_->SetOnParentClosing([this] { RetireTree(); });
    tree_->Build();
    // After the build, whose expanded nodes the controller's own check follows.
    tree_->SetOnExpandCollapse([this] { controller_.OnTreeExpandCollapse(); });
    tree_->installEventFilter(this);
    treePanel_->layout()->addWidget(tree_);
    tree_->show();
}

// A tree handler may be running (a node's cell rebuilt the tree): it goes later.
void TForm1::RetireTree()
{
    QPointer<iuiTree> tree = std::exchange(tree_, nullptr);
    if (!tree)
        return;
    tree->SetOnChange({});
    tree->SetOnExpandCollapse({});
    tree->SetOnParentClosing({});
    tree->hide();
    treePanel_->layout()->removeWidget(tree);
    tree->deleteLater();
}

bool TForm1::HasTree() const { return tree_ != nullptr; }

void TForm1::AppendToTreeRoot(const std::string& suffix)
{
    if (const TreeNode* root = tree_ ? tree_->Nodes().First() : nullptr)
        tree_->SetCaption(*root, root->Caption() + suffix);
}

const cmcCellObj* TForm1::SelectedTreeCell() const { return tree_ ? tree_->GetSelectedCell() : nullptr; }

bool TForm1::SelectTreeNode(std::string_view reference)
{
    if (!tree_)
        return false;
    for (const TreeNode* node : tree_->Nodes().InOrder())
        if (node->Cell().Param == reference) {
            tree_->SelectNode(node);
            return true;
        }
    return false;
}

void TForm1::SelectFirstTreeNode()
{
    if (tree_)
        tree_->SelectNode(tree_->Nodes().First());
}

void TForm1::MarkTree(const std::vector<std::string>& warnings, const std::vector<std::string>& errors)
{
    if (!tree_)
        return;
    for (const TreeNode* top : tree_->Nodes().TopLevel()) {
        tree_->ClearOverlays(*top);
        tree_->MarkMatches(*top, errors, TreeOverlay::Error);
        tree_->MarkMatches(*top, warnings, TreeOverlay::Warning);
    }
}

void TForm1::RemoveTreeNodes(int flag)
{
    if (tree_)
        tree_->RemoveNodesWithFlag(flag);
}

// ---- menus and the windows cells open ----

int TForm1::EditMenuEntryCount() const
{
    const MenuItems& items = menu_->Items();
    const MenuItem* edit = items.FindItemByCellId(items.Root(), CL_Menu_Edit_Top);
    return edit ? static_cast<int>(edit->Children().size()) : 0;
}

void TForm1::ShowLanguageDialog()
{
    if (languageDialog_)
        return;
    cmcGTex& texts = GTexService::Current();
    if (!platform::PrompterService::Current().MayShowWindow(texts.GetLine("GI_Sys_AppTitle", 0), {}))
        return; // nobody to choose: as if cancelled
    const cuiLanguage::Texts labels{QString::fromStdString(texts.GetLine("GI_Sys_AppTitle", 0)),
                                    QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 0)),
                                    QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 1))};
    languageDialog_ = new cuiLanguage(*this, labels, controller_.MakePlainSheet("GI_Sheet_LanguageSel"),
                                      EvManService::Current(), EnvironService::Current().Language,
                                      [this] { controller_.SwitchLanguage(); });
    // OK is the person's choice, even of the language shown: no later start follows the
    // system's language over it.
    connect(languageDialog_, &QDialog::accepted, this, [] { EnvironService::Current().LanguageChosen = true; });
    languageDialog_->open();
}

cuiLanguage* TForm1::LanguageDialog() const { return languageDialog_; }

void TForm1::ApplyQtLanguage() { qtTranslations_.Apply(GTexService::Current().GetLine("GI_Sys_Locale", 0)); }

void TForm1::RebuildTexts()
{
    ApplyQtLanguage();
    cmcGTex& texts = GTexService::Current();
    menu_->SetItemSource(texts, "GI_Menu_Main");
    menu_->Build();
    toolBar_->SetItemSource(texts, "GI_ToolBar_Main");
    toolBar_->BuildButtons();
}

CellPopups& TForm1::Popups() { return *popups_; }

// ---- expert mode and the typed-word gesture ----

void TForm1::ShowExpertPanel(const std::string& text)
{
    if (!expert_) {
        expert_ = new QLabel(this);
        expert_->setAutoFillBackground(true);
        expert_->setTextFormat(Qt::PlainText);
        expert_->setAlignment(Qt::AlignCenter);
        QPalette look = expert_->palette();
        look.setColor(QPalette::Window, QColor(kExpertPanelBack));
        look.setColor(QPalette::WindowText, Qt::white);
        expert_->setPalette(look);
        statusBar()->addPermanentWidget(expert_);
    }
    const QString shown = QString::fromStdString(text);
    const QFontMetrics metrics(statusBar()->font());
    expert_->setFixedWidth(metrics.horizontalAdvance(shown) + metrics.horizontalAdvance(QStringLiteral("XX")));
    expert_->setText(shown);
}

QLabel* TForm1::ExpertLabel() const { return expert_; }

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress)
        controller_.OnKeyTyped(static_cast<QKeyEvent*>(event)->text().toStdString());
    return QMainWindow::eventFilter(watched, event);
}

// A key reaches the window itself when it has the focus, or when the focused child left
// the key alone: only the first is the window's.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == this)
        controller_.OnKeyTyped(event->text().toStdString());
    QMainWindow::keyPressEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    storeSizer_.Resized();
}

// Not modal: it is shown from a clone request's completion, where no loop may wait.
void TForm1::ShowInformation(const std::string& caption, const std::string& sheetKey)
{
    if (!platform::PrompterService::Current().MayShowWindow(caption, {}))
        return; // nobody to read it: as if closed at once
    const QString ok = QString::fromStdString(GTexService::Current().GetLine("GI_AppInd_Button_OkCancel", 0));
    auto* dialog = new cuiInformation(*this, QString::fromStdString(caption), controller_.MakePlainSheet(sheetKey),
                                      EvManService::Current(), ok);
    dialog->show();
}

// ---- the A/D window ----

void TForm1::ShowAdWindow(const std::string& caption, const std::string& sheetKey)
{
    adWindow_ = new iuiWinAd(*this, controller_, controller_, caption, sheetKey);
}

bool TForm1::IsAdWindowOpen() const { return adWindow_ && !adWindow_->IsClosing(); }

iuiWinAd* TForm1::AdWindow() const { return IsAdWindowOpen() ? adWindow_.data() : nullptr; }

// ---- the debug windows ----

void TForm1::ShowDebugWindow() { new cuiDebugWin(*this); }

void TForm1::ShowHexDump(const std::string& caption, const std::string& sheetKey)
{
    new cuiEeDebugWin(*this, controller_, caption, sheetKey);
}

void TForm1::ShowTextWindow(const std::string& caption, const std::string& text, const std::string& button)
{
    new TextWindow(*this, QString::fromStdString(caption), QString::fromStdString(text),
                   QString::fromStdString(button));
}

// ---- the repeater setting window ----

void TForm1::ShowRepeaterWindow(const std::string& caption, const std::string& sheetKey,
                                const cmcCellCapsule& request)
{
    repeaterWindow_ = new iuiRptSetWin(*this, controller_, caption, sheetKey, request);
}

bool TForm1::IsRepeaterWindowOpen() const { return repeaterWindow_ && !repeaterWindow_->IsClosing(); }

iuiRptSetWin* TForm1::RepeaterWindow() const { return IsRepeaterWindowOpen() ? repeaterWindow_.data() : nullptr; }
// ---- clone commands ----

void TForm1::ShowRebootWait(const RebootWait& wait, std::function<void()> done)
{
    (new RebootWaitDialog(this, wait, std::move(done)))->open();
}
