#include "app/TForm1.h"

#include "app/FormBounds.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>

TForm1::TForm1(QWidget* owner) : QMainWindow(owner)
{
    const QString title = QString::fromStdString(GTexService::Current().GetLine("GI_Sys_AppTitle", 0));
    setWindowTitle(title);
    QApplication::setApplicationDisplayName(title);
    setMinimumSize(kMainFormMinWidth, kMainFormMinHeight);

    const auto& stored = EnvironService::Current().WindowRect;
    const Rect bounds = ClampToWorkArea({stored.left, stored.top, stored.width, stored.height}, platform::GetMainWorkArea());
    // pos() and move() both address the frame, resize() and size() the client area,
    // so a save-and-restore round trip does not creep by the title bar's height.
    move(bounds.left, bounds.top);
    resize(bounds.width, bounds.height);
}

void TForm1::Alert()
{
    QApplication::alert(this, 0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The stored position is the frame's; normalGeometry() is the client area's, so a
    // maximized window takes the frame's offset off again, or it would creep each run.
    const QPoint frameOffset = geometry().topLeft() - pos();
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry().translated(-frameOffset)
                                                         : QRect(pos(), size());
    auto& stored = EnvironService::Current().WindowRect;
    stored.left = normal.x();
    stored.top = normal.y();
    stored.width = normal.width();
    stored.height = normal.height();
    event->accept();
}
