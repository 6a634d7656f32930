#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// While the program ends, every window that waits for a person goes as if the person had
// closed it: the dialogs open now and each one that opens later (a question asked as a
// call unwinds) are rejected, and pop-up menus and the other windows close. Each modal
// call so returns with its "closed" answer, and its caller unwinds. The main window is
// left to its owner, which closes it once no modal call is left (InsideModalCall):
// nothing a running modal call uses goes from under it.
class ClosingWindows final : public QObject {
public:
    // `keep`: the main window. `ownLoopLevel`: the level of the event loop the main
    // window's own events come in: 1 under QApplication::exec, 0 where the caller
    // delivers them itself (tests); a loop above it is a modal call's.
    ClosingWindows(QWidget& keep, int ownLoopLevel);
    ~ClosingWindows() override;

    // Closes the others now, and every window that shows from now on.
    void Start();
    bool IsStarted() const { return started_; }
    // Whether a modal call (a dialog's or a menu's own event loop) has not returned yet.
    bool InsideModalCall() const;
    void SetOwnLoopLevel(int level) { ownLoopLevel_ = level; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void Close(QWidget* window);
    // Closes `window` from the event loop: a dialog shown by exec() has no loop to leave
    // before exec() starts it.
    static void CloseLater(QWidget* window);

    QPointer<QWidget> keep_;
    int ownLoopLevel_;
    bool started_ = false;
};

} // namespace platform
