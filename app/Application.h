#pragma once
#include <QApplication>

// The application object. No exception may cross the event loop: one that escapes a
// handler is shown in a box, and the program goes on.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an escaped exception's text in the error box.
    static void ShowException(const char* what);
};
