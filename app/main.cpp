// The program entry: installs the desktop's ports, builds the program's objects (the
// single instance is decided before any text table is read), shows the splash and the
// main form, and takes everything down in reverse order when the event loop ends.
#include "app/Application.h"
#include "app/ProgramFrame.h"
#include "app/TForm1.h"
#include "app/TForm_Opening.h"
#include "foundation/CodePage.h"
#include "foundation/Fatal.h"
#include "platform/qt/InstanceAlert.h"
#include "platform/posix/FileInstanceLock.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFatalSink.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/TerminationSignals.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

Size PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Size{screen->geometry().width(), screen->geometry().height()} : Size{800, 600};
}

bool Unattended() { return qEnvironmentVariableIntValue("R5520_UNATTENDED") != 0; }

// The splash, then the main form until the event loop ends; answers the program's status.
int RunWindows(Application& app, ProgramFrame& frame, platform::InstanceAlert& alert)
{
    // No application display name: the window system would append it to every window's
    // title, and each window already has its own.
    if (!Unattended()) {
        TForm_Opening splash(QString::fromStdString(frame.Environ().Revision));
        splash.exec();
    }
    // The arguments as given, the program path first (Qt has taken only its own options).
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    frame.Controller().SetArguments(std::move(arguments));
    // Built after the controller and gone before it: the controller forgets it on close.
    TForm1 form(frame.Controller());
    form.show();
    // Ready for a signal before a second instance (or a script) can find us.
    platform::TerminationSignals termination([&form] { form.Terminate(); });
    alert.Listen([&form] { form.Alert(); });
    app.exec();
    return frame.Controller().Ending().ExitStatus();
}

} // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    platform::QtFatalSink fatalSink;
    FatalSinkService::Scoped fatalSinkInstalled(fatalSink);
    platform::QtScheduler scheduler;
    platform::SchedulerService::Scoped schedulerInstalled(scheduler);
    // An unattended run has nobody to answer: its boxes and dialogs go to stderr and
    // answer as closed, as the fatal sink's do.
    platform::QtPrompter dialogs(platform::QtPrompter::FileDialogs::Desktop,
                                 Unattended() ? platform::QtPrompter::Presence::Nobody
                                              : platform::QtPrompter::Presence::Person);
    platform::PrompterService::Scoped prompterInstalled(dialogs);
    platform::QtClipboard clipboard;
    platform::ClipboardService::Scoped clipboardInstalled(clipboard);
    InitCodePageFromEnvironment();

    ProgramFrame frame(ProgramFrame::UserSources(PrimaryScreenSize()));
    if (frame.Environ().LockFailed()) {
        std::fprintf(stderr, "r5520: cannot take the single-instance lock: %s\n",
                     frame.Environ().LockErrorText().c_str());
        return 1;
    }
    platform::InstanceAlert alert(QString::fromStdString(platform::DefaultInstanceLockPath()));
    if (!frame.IsFirstInstance()) {
        alert.Notify(); // the first instance draws attention to itself; this one writes nothing
        return 0;
    }
    try {
        return RunWindows(app, frame, alert);
    } catch (const std::exception& e) {
        Application::ShowException(e.what());
    }
    return 0;
}
