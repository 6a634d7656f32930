/*
 * Wraps every event delivery so that any exception escaping a handler is written to standard
 * error, shown in a critical box, and then dropped.
 */
#include "app/Application.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown exception.");
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void Application::ShowException(const char* what)
{
    std::fprintf(stderr, "r5520: %s\n", what);
    QMessageBox::critical(nullptr, applicationDisplayName(), QString::fromUtf8(what));
}
