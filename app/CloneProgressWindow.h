#pragma once
#include "clone/CloneUi.h"

#include <QDialog>

class QFrame;

// The clone manager's window on screen: a small tool window without close or minimise
// buttons that shows the bar of a clone read, write or port search over the main window.
// The user cannot close it; the manager hides it when the request ends. The interaction
// lock is not its business: the controller watches the manager for it.
class CloneProgressWindow final : public QDialog, public CloneUi {
public:
    // `owner` is the main window: the progress window centres over it and hands it the
    // focus back.
    explicit CloneProgressWindow(QWidget* owner);

    void SetBusy(bool busy) override;
    void ShowProgress(const std::string& caption) override;
    void RepaintProgress(int filled) override;
    void HideProgress() override;

    int Filled() const { return filled_; }
    // Escape and the window manager's close do nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Centre();

    QFrame* frame_;
    int filled_ = 0;
};
