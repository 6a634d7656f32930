/*
 * Maps the program's rectangles to Qt's and picks the monitor that a rectangle belongs to. The
 * main window, if there is one, decides which work area windows are kept in. Windows are placed by
 * their frames, so both the measurements and the moves include the title bar and borders.
 */
#include "platform/qt/QtWindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

QRect ToQRect(Rect r) { return {r.left, r.top, r.width, r.height}; }

Rect FromQRect(QRect r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Every path that picks a monitor ends here, so even a null screen still yields a rectangle.
Rect WorkAreaOf(const QScreen* screen)
{
    // Without a display there is no screen at all; a plain desktop size stands in.
    return screen ? FromQRect(screen->availableGeometry()) : Rect{0, 0, 800, 600};
}

// Returns null when no screen overlaps the rectangle at all, because an area of 0 never beats the
// starting value of 0.
const QScreen* LargestOverlap(const QRect& rect)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(rect);
        // The area is computed in 64 bits so that large rectangles cannot overflow an int.
        const qint64 area = qint64{common.width()} * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// The first visible QMainWindow in the order Qt lists top-level widgets; null while none is shown.
const QWidget* MainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    const auto it = std::ranges::find_if(windows, [](const QWidget* w) {
        return w->isVisible() && qobject_cast<const QMainWindow*>(w) != nullptr;
    });
    return it == windows.end() ? nullptr : *it;
}

// QWidget::move on a top-level window sets the frame's position, which matches frames measured
// with frameGeometry.
void MoveFrameTo(QWidget& form, Rect frame) { form.move(frame.left, frame.top); }

} // namespace

Rect GetMainWorkArea()
{
    const QWidget* main = MainWindow();
    return main ? GetWorkAreaOfRect(FromQRect(main->frameGeometry())) : WorkAreaOf(QGuiApplication::primaryScreen());
}

Rect GetWorkAreaOfRect(Rect rect)
{
    const QRect r = ToQRect(rect);
    const QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = LargestOverlap(r);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return WorkAreaOf(screen);
}

void KeepFormInWorkArea(QWidget& form)
{
    MoveFrameTo(form, KeepRectInWorkArea(FromQRect(form.frameGeometry()), GetMainWorkArea()));
}

void CenterFormOnForm(QWidget& form, const QWidget& over)
{
    MoveFrameTo(form, CenterRectOnRect(FromQRect(form.frameGeometry()), FromQRect(over.frameGeometry())));
    // The centring can push the window off screen, so the clamp comes second.
    KeepFormInWorkArea(form);
}

int TitleBarWidth(const QWidget& window)
{
    // Pixels allowed for the icon, the buttons and the borders.
    constexpr int kBesideTheTitle = 128;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kBesideTheTitle;
}

} // namespace platform
