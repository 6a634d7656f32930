#include "platform/qt/ClosingWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>

namespace platform {

ClosingWindows::ClosingWindows(QWidget& keep, int ownLoopLevel) : keep_(&keep), ownLoopLevel_(ownLoopLevel) {}

ClosingWindows::~ClosingWindows()
{
    if (started_)
        qApp->removeEventFilter(this);
}

void ClosingWindows::Start()
{
    if (started_)
        return;
    started_ = true;
    qApp->installEventFilter(this);
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Now, not later: the main window may close before the event loop runs again, and each
    // window keeps its place in the settings as it closes.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != keep_)
            Close(window);
}

bool ClosingWindows::InsideModalCall() const { return QThread::currentThread()->loopLevel() > ownLoopLevel_; }

bool ClosingWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window != keep_)
            CloseLater(window);
    }
    return false;
}

void ClosingWindows::Close(QWidget* window)
{
    if (!window->isVisible())
        return;
    // A dialog's reject is what its Cancel, Escape and close button give.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void ClosingWindows::CloseLater(QWidget* window)
{
    QMetaObject::invokeMethod(
        window, [window] { Close(window); }, Qt::QueuedConnection);
}

} // namespace platform
