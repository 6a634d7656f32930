#pragma once
#include "app/MainView.h"
#include "foundation/cmcTask.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The wait for the radio's restart in the middle of the service read: a small window-modal
// tool window over the main window with the information icon, a message counting the
// seconds down and one button that ends the wait early. It counts on a timer task, so it
// runs in virtual time in tests, and it never runs an event loop of its own: it is shown
// with open(), and the read goes on from `done` when it closes, whichever way. It deletes
// itself once closed.
class RebootWaitDialog final : public QDialog {
public:
    static constexpr int kTickMs = 1000;

    RebootWaitDialog(QWidget* owner, const MainView::RebootWait& wait, std::function<void()> done);

    int SecondsLeft() const { return seconds_; }
    QLabel* Message() const { return message_; }
    QPushButton* Button() const { return button_; }

private:
    void OnTick();
    void ShowSecondsLeft();

    QString format_;
    int seconds_;
    QLabel* message_;
    QPushButton* button_;
    cmcTask::Ptr task_;
};
