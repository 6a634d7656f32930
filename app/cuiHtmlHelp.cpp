/*
 * Shows HTML help pages in two lazily built windows owned by the main window: a contents window
 * with history buttons, and a frameless-looking tool pop-up placed near the pointer. Each request
 * first checks that the page can be read and otherwise shows the error box and returns false,
 * leaving any existing window alone. Window texts are read again from the text table on every
 * request, and the pop-up's size comes from two table entries that must hold whole numbers.
 * Reopening an already shown page reloads it rather than keeping the old text.
 */
#include "app/cuiHtmlHelp.h"

#include "foundation/Fatal.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <charconv>
#include <fstream>
#include <system_error>

namespace {

// Escape closes a help window, as it closes the program's dialogs.
void CloseOnEscape(QWidget& window)
{
    // The shortcut is a child of the window, so it goes with it, and fires only while that window
    // is active.
    new QShortcut(QKeySequence(Qt::Key_Escape), &window, &window, &QWidget::close, Qt::WindowShortcut);
}

constexpr const char* kWindowTextsKey = "GI_Sys_HtmlHelp_Window"; // title, Back, Forward, Contents
constexpr int kContentsWidth = 760;
constexpr int kContentsHeight = 560;
// A size read from the table below this is treated as a data fault in PopupSize.
constexpr int kMinPopupSide = 120;

QString Qs(const std::string& text) { return QString::fromStdString(text); }

QUrl PageUrl(const std::filesystem::path& file) { return QUrl::fromLocalFile(Qs(file.string())); }

QTextBrowser* MakeBrowser(QWidget& parent)
{
    auto* browser = new QTextBrowser(&parent);
    // Every page is ours and links only to its neighbours; nothing is handed to the desktop.
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    return browser;
}

// Opens `url` in the browser; the same page again is read again, so a page changed on
// disk, or the other language's page under the same name, shows as it is now.
void Open(QTextBrowser& browser, const QUrl& url)
{
    // setSource with the current URL would not read the file again, so the same URL is reloaded
    // instead.
    if (browser.source() == url)
        browser.reload();
    else
        browser.setSource(url);
}

} // namespace

cuiHtmlHelp::cuiHtmlHelp(QWidget& mainWindow, cmcGTex& texts) : mainWindow_(mainWindow), texts_(texts) {}

cuiHtmlHelp::~cuiHtmlHelp() = default;

QWidget* cuiHtmlHelp::ContentsWindow() const { return contents_; }
QTextBrowser* cuiHtmlHelp::ContentsBrowser() const { return contentsBrowser_; }
QWidget* cuiHtmlHelp::PopupWindow() const { return popup_; }
QTextBrowser* cuiHtmlHelp::PopupBrowser() const { return popupBrowser_; }

// The error_code overload keeps a missing or inaccessible path from throwing; the open test also
// rejects a file that exists but cannot be opened.
bool cuiHtmlHelp::IsReadable(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && std::ifstream(file).good();
}

void cuiHtmlHelp::ShowError(const std::filesystem::path& file)
{
    platform::PrompterService::Current().MessageBox(
        texts_.GetText("GI_Sys_AppTitle"), SafeFormat(GetGtexMessage(texts_, "GI_Sys_HtmlHelp_Error"), {file.string()}),
        platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}

std::string cuiHtmlHelp::WindowText(int n) { return texts_.GetLine(kWindowTextsKey, n); }

bool cuiHtmlHelp::ShowContents(const std::filesystem::path& helpFile)
{
    if (!IsReadable(helpFile)) {
        ShowError(helpFile);
        return false;
    }
    const bool first = !contents_;
    if (first)
        BuildContentsWindow();
    // The texts follow the language chosen since the last time.
    contents_->setWindowTitle(Qs(WindowText(0)));
    const auto buttons = contents_->findChildren<QPushButton*>();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(Qs(WindowText(i + 1)));
    // Kept for the Contents button, which returns to this file.
    contentsFile_ = helpFile;
    // A command starts afresh at the contents: Back does not lead into an earlier visit.
    Open(*contentsBrowser_, PageUrl(helpFile));
    // Cleared after the page opens, so Back is disabled even when the window already had a
    // history.
    contentsBrowser_->clearHistory();
    // Size and place are set only when the window is new; later requests keep where the user moved
    // or sized it.
    if (first) {
        contents_->resize(kContentsWidth, kContentsHeight);
        platform::CenterFormOnForm(*contents_, mainWindow_);
    }
    contents_->show();
    contents_->raise();
    contents_->activateWindow();
    return true;
}

void cuiHtmlHelp::BuildContentsWindow()
{
    contents_ = new QWidget(&mainWindow_, Qt::Window);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    auto* layout = new QVBoxLayout(contents_);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(contents_);
    auto* forward = new QPushButton(contents_);
    auto* home = new QPushButton(contents_);
    back->setObjectName(QStringLiteral("HelpBack"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    home->setObjectName(QStringLiteral("HelpHome"));
    for (QPushButton* button : {back, forward, home})
        bar->addWidget(button);
    bar->addStretch();
    layout->addLayout(bar);
    contentsBrowser_ = MakeBrowser(*contents_);
    layout->addWidget(contentsBrowser_);
    CloseOnEscape(*contents_);

    // Disabled until the browser reports history through the signals connected below.
    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(contentsBrowser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(contentsBrowser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    QObject::connect(back, &QPushButton::clicked, contentsBrowser_, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, contentsBrowser_, &QTextBrowser::forward);
    // Reads contentsFile_ at click time, so it follows the file of the latest ShowContents call.
    QObject::connect(home, &QPushButton::clicked, contentsBrowser_,
                     [this] { contentsBrowser_->setSource(PageUrl(contentsFile_)); });
}

bool cuiHtmlHelp::ShowContextPopup(const std::filesystem::path& helpFile, const std::string& topic, Point cursor)
{
    std::filesystem::path page = helpFile;
    if (!topic.empty()) {
        // A topic page is looked for in the same folder as the help file; if it cannot be read,
        // the help file itself is shown instead, without an error.
        const std::filesystem::path topicPage = helpFile.parent_path() / (topic + ".html");
        if (IsReadable(topicPage))
            page = topicPage;
    }
    if (!IsReadable(page)) {
        ShowError(page);
        return false;
    }
    if (!popup_)
        BuildPopupWindow();
    // A pop-up already open goes away first, so the new one comes up at the pointer.
    popup_->hide();
    popup_->setWindowTitle(Qs(WindowText(0)));
    Open(*popupBrowser_, PageUrl(page));
    // PopupSize ends the program when a size entry is not a valid number, before anything is
    // placed.
    const Rect at = PopupRect(cursor, PopupSize(0), PopupSize(1), platform::GetMainWorkArea());
    popup_->setGeometry(at.left, at.top, at.width, at.height);
    popup_->show();
    popup_->raise();
    popup_->activateWindow();
    return true;
}

void cuiHtmlHelp::BuildPopupWindow()
{
    // A tool window without minimise or maximise box: it belongs to the moment.
    popup_ = new QWidget(&mainWindow_, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint);
    popup_->setObjectName(QStringLiteral("HelpPopup"));
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    popupBrowser_ = MakeBrowser(*popup_);
    layout->addWidget(popupBrowser_);
    CloseOnEscape(*popup_);
}

// Value 0 of the width (n = 0) or height (n = 1) key: a whole number of pixels, a data
// fault otherwise.
int cuiHtmlHelp::PopupSize(int n)
{
    const char* key = n == 0 ? "GI_Sys_HtmlHelp_Popup_Width" : "GI_Sys_HtmlHelp_Popup_Height";
    const std::string text = texts_.GetLine(key, 0);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "300" passes, "300px" stops with next before end, "80" is
    // below the minimum.
    if (error != std::errc() || next != end || value < kMinPopupSide)
        Fatal(std::string("The help pop-up's size is not a number of pixels.\n'") + key + "'");
    return value;
}

Rect cuiHtmlHelp::PopupRect(Point cursor, int width, int height, Rect workArea)
{
    Rect at{cursor.x - width / 2, cursor.y, width, height};
    // Compared with 0, not with the work area's left: pointer x 100 and width 400 give left 0
    // instead of -100, while x 500 gives 300.
    if (width / 2 >= cursor.x)
        at.left = 0;
    const bool cursorInside = cursor.x >= workArea.left && cursor.x < workArea.Right() && cursor.y >= workArea.top &&
                              cursor.y < workArea.Bottom();
    if (at.Bottom() > workArea.Bottom())
        at.top = height < cursor.y - workArea.top && cursorInside ? cursor.y - height : workArea.Bottom() - height;
    // Checked after the left-edge rule, so a pop-up wider than the space right of 0 is still
    // pulled back from the right edge.
    if (at.Right() > workArea.Right())
        at.left = workArea.Right() - width;
    return at;
}
