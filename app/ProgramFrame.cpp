#include "app/ProgramFrame.h"

#include "app/Application.h"
#include "app/TForm1.h"
#include "app/TForm_Opening.h"
#include "clone/ComPortResolver.h"
#include "foundation/CodePage.h"
#include "foundation/Fatal.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/FileInstanceLock.h"
#include "platform/qt/IniSettingsStore.h"
#include "platform/qt/InstanceAlert.h"
#include "platform/qt/QtFatalSink.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/TerminationSignals.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <exception>

namespace {

// Installation values: the system file if there is one, else the data folder's copy.
std::unique_ptr<platform::SettingsStore> MachineStore(const std::filesystem::path& dataDir)
{
    std::filesystem::path path = "/etc/xdg/Qarn/KT-R5520#02.ini";
    if (!std::filesystem::exists(path))
        path = dataDir / "machine.ini";
    return std::make_unique<platform::IniSettingsStore>(QString::fromStdString(path.string()),
                                                        platform::IniSettingsStore::Mode::ReadOnly);
}

Size PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Size{screen->geometry().width(), screen->geometry().height()} : Size{800, 600};
}

bool Unattended() { return qEnvironmentVariableIntValue("R5520_UNATTENDED") != 0; }

// The program's own fatal sink and scheduler, installed for the run and removed after it,
// so nothing is left pointing at them once they are gone.
class InstalledPorts {
public:
    InstalledPorts()
    {
        SetFatalSink(&fatalSink_);
        platform::SetScheduler(&scheduler_);
    }
    ~InstalledPorts()
    {
        platform::SetScheduler(nullptr);
        SetFatalSink(nullptr);
    }
    InstalledPorts(const InstalledPorts&) = delete;
    InstalledPorts& operator=(const InstalledPorts&) = delete;

private:
    platform::QtFatalSink fatalSink_;
    platform::QtScheduler scheduler_;
};

} // namespace

ProgramFrame::ProgramFrame() = default;

ProgramFrame::~ProgramFrame()
{
    SetPortResolver(nullptr);
    ports_.reset();
    portSettings_.reset();
    evMan_.reset();
    gEvMan = nullptr;
    help_.reset();
    gHelpGTex = nullptr;
    base_.reset();
    gBaseGTex = nullptr;
    main_.reset();
    gGTex = nullptr;
    environ_.reset(); // saves the settings in the first instance
    gEnviron = nullptr;
}

int ProgramFrame::Run(Application& app)
{
    InstalledPorts ports;
    InitCodePageFromEnvironment();
    const std::filesystem::path dataDir = platform::FindDataFolder();
    const QString lockPath = QString::fromStdString(platform::DefaultInstanceLockPath());

    ProgramFrame frame;
    frame.environ_ = std::make_unique<indEnviron>(
        std::make_unique<platform::FileInstanceLock>(lockPath.toStdString()),
        std::make_unique<platform::IniSettingsStore>(platform::DefaultUserSettingsPath()), MachineStore(dataDir),
        PrimaryScreenSize());
    gEnviron = frame.environ_.get();
    if (gEnviron->LockFailed()) {
        std::fprintf(stderr, "r5520: cannot take the single-instance lock: %s\n", gEnviron->LockErrorText().c_str());
        return 1;
    }
    platform::InstanceAlert alert(lockPath);
    if (!gEnviron->IsFirstInstance()) {
        alert.Notify(); // the first instance draws attention to itself; this one writes nothing
        return 0;
    }

    frame.main_ = std::make_unique<cmcGTex>();
    gGTex = frame.main_.get();
    frame.base_ = std::make_unique<cmcGTex>();
    gBaseGTex = frame.base_.get();
    frame.help_ = std::make_unique<cmcHelpGTex>();
    gHelpGTex = frame.help_.get();
    OpenTextTables(dataDir, gEnviron->Language, *gBaseGTex, *gGTex, *gHelpGTex);
    frame.evMan_ = std::make_unique<cmcEvMan>();
    gEvMan = frame.evMan_.get();
    // The "Ports" map of the settings file, read as the user last saved it.
    frame.portSettings_ = std::make_unique<platform::IniSettingsStore>(platform::DefaultUserSettingsPath(),
                                                                      platform::IniSettingsStore::Mode::ReadOnly);
    frame.ports_ = std::make_unique<ComPortResolver>(ComPortResolver::Sources{std::nullopt, frame.portSettings_.get()});
    SetPortResolver(frame.ports_.get());

    try {
        QApplication::setApplicationDisplayName(QString::fromStdString(gGTex->GetLine("GI_Sys_AppTitle", 0)));
        if (!Unattended()) {
            TForm_Opening splash(QString::fromStdString(gEnviron->Revision));
            splash.exec();
        }
        TForm1 form;
        form.show();
        // Ready for a signal before a second instance (or a script) can find us.
        platform::TerminationSignals termination([] { QApplication::closeAllWindows(); });
        alert.Listen([&form] { form.Alert(); });
        app.exec();
    } catch (const std::exception& e) {
        Application::ShowException(e.what());
    }
    return 0;
}
