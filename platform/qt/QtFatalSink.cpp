/*
 * Reports a fatal error and ends the process. It halts the timers, writes the text to stderr and,
 * when a widget application runs and the unattended variable is unset or zero, shows a critical
 * box before calling _Exit.
 */
#include "platform/qt/QtFatalSink.h"

#include "platform/qt/QtScheduler.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace platform {

void QtFatalSink::OnFatal(const std::string& text, const std::string& caption)
{
    QtScheduler::HaltAll(); // the stop box runs an event loop: no timer work behind it
    std::fprintf(stderr, "r5520: fatal: %s\n", text.c_str());
    std::fflush(stderr);
    const bool unattended = qEnvironmentVariableIntValue("R5520_UNATTENDED") != 0;
    if (!unattended && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // An empty caption falls back to the executable's file name.
        const QString title = caption.empty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                              : QString::fromUtf8(caption.c_str());
        QMessageBox::critical(nullptr, title, QString::fromUtf8(text.c_str()));
    }
    std::_Exit(EXIT_FAILURE);
}

} // namespace platform
