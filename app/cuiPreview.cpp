#include "app/cuiPreview.h"

#include "platform/qt/QtPainter.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// The window's own texts; they do not follow a language change.
constexpr const char* kPrint = "&Print";
constexpr const char* kTop = "Top Page";
constexpr const char* kPrevious = "Previous Page";
constexpr const char* kNext = "Next Page";
constexpr const char* kLast = "Last Page";
constexpr const char* kZoom = "Zoom";
constexpr const char* kSetting = "&Setting";
constexpr const char* kSettingCaption = "Setting";
constexpr const char* kFontSize = "Font Size: ";
constexpr int kMinFontPoints = 8;
constexpr int kFontChoices = 5;
// The main tool bar's pictures of Top, Previous, Next and Last Page and Zoom, in order.
constexpr int kPictureTop = 16;

// The preview's key for a key press; nothing for keys it leaves alone (Tab, Escape,
// shortcuts with Alt or Ctrl).
std::optional<PreviewCore::Key> KeyOf(const QKeyEvent& event)
{
    using Key = PreviewCore::Key;
    switch (event.key()) {
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    default: break;
    }
    if (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return std::nullopt;
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() < 0x80 && PreviewCore::IsPageEditChar(static_cast<char>(text[0].unicode())))
        return Key::PageChar;
    if (text.isEmpty() || !text[0].isPrint())
        return std::nullopt;
    return Key::Other;
}

} // namespace

cuiPreview::cuiPreview(QWidget* owner, const QString& title, PreviewCore& core, QSize pageSize, RenderPage renderPage,
                       Pictures pictures)
    : QDialog(owner), core_(core), renderPage_(std::move(renderPage)), pictures_(std::move(pictures)),
      page_(pageSize.expandedTo({1, 1}), QImage::Format_RGB32)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar();
    layout->addWidget(findChild<QToolBar*>());

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    image_ = new QLabel(scroll_);
    image_->setAlignment(Qt::AlignCenter);
    // Fitted, the page follows the box; its own size must never call for scroll bars.
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    scroll_->setWidget(image_);
    scroll_->installEventFilter(this);
    // The box gets its size from the layout only as the window shows, after the
    // window's own resize: the page is fitted whenever the box changes size.
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    auto* statusBar = new QStatusBar(this);
    status_ = new QLabel(statusBar);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar->addWidget(status_);
    statusBar->setSizeGripEnabled(false);
    layout->addWidget(statusBar);

    ShowPage();
    PlaceInWorkArea();
}

void cuiPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a shown window knows its frame, and under a window manager only once the
    // manager has framed it: the window's first expose comes after that.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this); // once: Qt never installs a filter twice
    KeepFrameInWorkArea();
}

QMargins cuiPreview::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void cuiPreview::KeepFrameInWorkArea()
{
    if (placedFrame_ != FrameMargins())
        PlaceInWorkArea();
}

void cuiPreview::PlaceInWorkArea()
{
    placedFrame_ = FrameMargins();
    const Rect area = platform::GetMainWorkArea();
    const int bars = findChild<QToolBar*>()->sizeHint().height() + findChild<QStatusBar*>()->sizeHint().height();
    const QSize frameExtra = frameGeometry().size() - size();
    resize(std::min(page_.width() + 50, area.width - frameExtra.width()),
           std::min(page_.height() + bars + 50, area.height - frameExtra.height()));
    const Rect frame{0, 0, frameGeometry().width(), frameGeometry().height()};
    const Rect placed = KeepRectInWorkArea(CenterRectOnRect(frame, area), area);
    move(placed.left, placed.top);
}

QToolButton* cuiPreview::AddButton(const QString& text, std::function<void()> act, int picture)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    if (picture >= 0 && picture < pictures_.toolBar.size()) {
        button->setIcon(pictures_.toolBar[picture]);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    button->setToolTip(QString(text).remove('&'));
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, std::move(act));
    findChild<QToolBar*>()->addWidget(button);
    return button;
}

void cuiPreview::BuildToolBar()
{
    // Left to right: Print | Setting | Top, Previous, [page] / n, Next, Last | Zoom. Tool
    // buttons are never default buttons, so Enter in the page edit cannot press Print.
    auto* bar = new QToolBar(this);
    bar->setFixedHeight(25 + bar->contentsMargins().top() + bar->contentsMargins().bottom());
    print_ = AddButton(kPrint, [this] { done(1); });
    settingSeparator_ = bar->addSeparator();
    settingButton_ = AddButton(kSetting, [this] { SettingDialog(); });
    ShowSetting(false);
    bar->addSeparator();
    top_ = AddButton(
        kTop,
        [this] {
            core_.TopPage();
            ShowPage();
        },
        kPictureTop);
    previous_ = AddButton(kPrevious, [this] { Act(PreviewCore::Action::PreviousPage); }, kPictureTop + 1);
    edit_ = new QLineEdit(this);
    edit_->setFixedWidth(30);
    edit_->setMaxLength(3);
    edit_->installEventFilter(this);
    bar->addWidget(edit_);
    count_ = new QLabel(this);
    bar->addWidget(count_);
    next_ = AddButton(kNext, [this] { Act(PreviewCore::Action::NextPage); }, kPictureTop + 2);
    last_ = AddButton(
        kLast,
        [this] {
            core_.LastPage();
            ShowPage();
        },
        kPictureTop + 3);
    bar->addSeparator();
    zoom_ = AddButton(kZoom, [this] { PlaceImage(); }, kPictureTop + 4);
    zoom_->setCheckable(true);
}

void cuiPreview::ShowPage()
{
    page_.fill(Qt::white);
    if (const PageRecord* record = core_.CurrentRecord(); record && renderPage_) {
        QPainter painter(&page_);
        platform::QtPainter canvas(painter, palette(), pictures_.page);
        renderPage_(canvas, *record);
    }
    const PreviewCore::Buttons buttons = core_.ButtonStates();
    top_->setEnabled(buttons.top);
    previous_->setEnabled(buttons.previous);
    next_->setEnabled(buttons.next);
    last_->setEnabled(buttons.last);
    edit_->setEnabled(buttons.edit);
    print_->setEnabled(buttons.print);
    edit_->setText(QString::fromStdString(core_.EditText()));
    count_->setText(QString::fromStdString(core_.CountLabel()));
    status_->setText(QString::fromStdString(core_.StatusText()));
    PlaceImage();
}

QString cuiPreview::StatusText() const { return status_->text(); }

void cuiPreview::PlaceImage()
{
    // Zoomed: the bitmap one pixel per pixel, scrolled; otherwise fitted to the window.
    const bool zoomed = zoom_->isChecked();
    scroll_->setWidgetResizable(!zoomed);
    QPixmap pixmap = QPixmap::fromImage(page_);
    if (!zoomed)
        pixmap = pixmap.scaled(scroll_->viewport()->size().expandedTo({1, 1}), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    image_->setPixmap(pixmap);
    if (zoomed)
        image_->resize(page_.size());
}

void cuiPreview::Act(PreviewCore::Action action)
{
    using Action = PreviewCore::Action;
    const auto scroll = [](QScrollBar* bar, QAbstractSlider::SliderAction step) { bar->triggerAction(step); };
    switch (action) {
    case Action::PreviousPage: core_.StepPage(false); break;
    case Action::NextPage: core_.StepPage(true); break;
    case Action::GotoTyped: core_.GotoTypedPage(edit_->text().toStdString()); break;
    case Action::ScrollUp: return scroll(scroll_->verticalScrollBar(), QAbstractSlider::SliderSingleStepSub);
    case Action::ScrollDown: return scroll(scroll_->verticalScrollBar(), QAbstractSlider::SliderSingleStepAdd);
    case Action::ScrollLeft: return scroll(scroll_->horizontalScrollBar(), QAbstractSlider::SliderSingleStepSub);
    case Action::ScrollRight: return scroll(scroll_->horizontalScrollBar(), QAbstractSlider::SliderSingleStepAdd);
    default: return;
    }
    // Also after an empty or mistyped number: the edit shows the page again.
    ShowPage();
}

bool cuiPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize)
        PlaceImage();
    if (watched == windowHandle() && isVisible() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        KeepFrameInWorkArea();
    // The window's keys come to its widgets next, where they are judged: judged at the
    // window, every key meant for the page edit would be swallowed before reaching it.
    if (event->type() != QEvent::KeyPress || watched == windowHandle())
        return QDialog::eventFilter(watched, event);
    const std::optional<PreviewCore::Key> key = KeyOf(*static_cast<QKeyEvent*>(event));
    if (!key)
        return QDialog::eventFilter(watched, event);
    const PreviewCore::Action action = PreviewCore::ActionFor(*key, zoom_->isChecked());
    using Action = PreviewCore::Action;
    if (action == Action::NotHandled)
        return QDialog::eventFilter(watched, event);
    if (action == Action::Edit)
        return watched != edit_; // only the page edit takes editing keys
    if (action != Action::Swallow)
        Act(action);
    return true;
}

void cuiPreview::EnableSetting(FontSetting setting)
{
    setting_ = std::move(setting);
    ShowSetting(true);
}

// The Setting button shows with its separator, only when there is a setting to change.
void cuiPreview::ShowSetting(bool shown)
{
    settingSeparator_->setVisible(shown);
    // A widget on a tool bar shows and hides through its action.
    for (QAction* action : findChild<QToolBar*>()->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action);
            widgetAction && widgetAction->defaultWidget() == settingButton_)
            widgetAction->setVisible(shown);
}

void cuiPreview::SettingDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(kSettingCaption);
    auto* combo = new QComboBox(&dialog);
    for (int n = 1; n <= kFontChoices; ++n)
        combo->addItem(QString::number(n));
    combo->setCurrentIndex(std::clamp(setting_.get() - kMinFontPoints, 0, kFontChoices - 1));
    combo->setMinimumWidth(2 * combo->fontMetrics().horizontalAdvance("WWW"));
    auto* ok = new QPushButton(setting_.ok, &dialog);
    auto* cancel = new QPushButton(setting_.cancel, &dialog);
    ok->setDefault(true);
    const int buttonWidth = ok->fontMetrics().horizontalAdvance(setting_.buttonSample);
    for (QPushButton* button : {ok, cancel})
        button->setFixedSize(std::max(buttonWidth, button->sizeHint().width()), 2 * button->fontMetrics().height());
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(kFontSize, &dialog));
    row->addWidget(combo);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    if (dialog.exec() == QDialog::Accepted) {
        setting_.set(combo->currentIndex() + kMinFontPoints);
        core_.Relayout();
        ShowPage();
    }
    edit_->setFocus();
}
