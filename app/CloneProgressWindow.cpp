#include "app/CloneProgressWindow.h"

#include "clone/CloneProgress.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kFrameLeft = 16;
constexpr int kFrameTop = 8;
constexpr int kMargin = 32; // the window is this much larger than the frame each way

} // namespace

CloneProgressWindow::CloneProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      frame_(new QFrame(this))
{
    // The frame only draws the sunken border; the bar inside it is painted by the window,
    // which shows through the frame's unfilled interior.
    frame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame_->setLineWidth(1);
    const int border = frame_->frameWidth();
    frame_->setGeometry(kFrameLeft, kFrameTop, clone_progress::kWidth + 2 * border,
                        clone_progress::kHeight + 2 * border);
    setFixedSize(frame_->width() + kMargin, frame_->height() + kMargin);
}

// The controller watches the manager's busy state and holds the lock itself.
void CloneProgressWindow::SetBusy(bool) {}

void CloneProgressWindow::ShowProgress(const std::string& caption)
{
    setWindowTitle(QString::fromUtf8(caption));
    filled_ = 0;
    Centre();
    show();
    Centre(); // again: the window frame's size is known only once it is shown
    update();
}

void CloneProgressWindow::Centre()
{
    if (parentWidget() != nullptr)
        platform::CenterFormOnForm(*this, *parentWidget());
}

void CloneProgressWindow::RepaintProgress(int filled)
{
    const int clamped = std::clamp(filled, 0, clone_progress::kSegments);
    if (clamped == filled_)
        return;
    filled_ = clamped;
    update(frame_->geometry());
}

void CloneProgressWindow::HideProgress()
{
    hide();
    if (QWidget* owner = parentWidget()) {
        owner->activateWindow();
        owner->setFocus();
    }
}

void CloneProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void CloneProgressWindow::reject() {}

void CloneProgressWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar = frame_->contentsRect().translated(frame_->pos());
    painter.fillRect(bar, palette().base());
    for (const auto& segment : clone_progress::Layout(filled_, bar.width()))
        if (segment.filled)
            painter.fillRect(bar.left() + segment.left, bar.top(), segment.width, bar.height(), palette().highlight());
}
