#include "app/ProgramFrame.h"

#include "foundation/OverlayFiles.h"
#include "platform/qt/DataFolder.h"
#include "platform/posix/FileInstanceLock.h"
#include "platform/posix/SystemLanguage.h"
#include "platform/qt/IniSettingsStore.h"
#include "platform/qt/QtTextMeasurer.h"

#include <QStandardPaths>

#include <iostream>
#include <sstream>

namespace {

// Installation values: the system file if there is one, else the data folder's copy.
std::unique_ptr<platform::SettingsStore> MachineStore(const std::filesystem::path& dataDir)
{
    std::filesystem::path path = "/etc/xdg/Qarn/KT-R5520#02.ini";
    if (!std::filesystem::exists(path))
        path = dataDir / "machine.ini";
    return platform::OpenSettingsFile(QString::fromStdString(path.string()), platform::IniSettingsStore::Mode::ReadOnly,
                                      std::cerr);
}

} // namespace

ProgramFrame::Sources ProgramFrame::UserSources(const Size& screen)
{
    Sources sources;
    sources.dataDir = platform::FindDataFolder();
    sources.lock = std::make_unique<platform::FileInstanceLock>(platform::DefaultInstanceLockPath());
    sources.userSettings = platform::OpenSettingsFile(platform::DefaultUserSettingsPath(),
                                                      platform::IniSettingsStore::Mode::ReadWrite, std::cerr);
    sources.machineSettings = MachineStore(sources.dataDir);
    // The "Ports" map of the settings file, read as the user last saved it.
    // Told once: the user's store above has said why the file is not used.
    std::ostringstream again;
    sources.portSettings = platform::OpenSettingsFile(platform::DefaultUserSettingsPath(),
                                                      platform::IniSettingsStore::Mode::ReadOnly, again);
    sources.screen = screen;
    sources.measurer = std::make_unique<platform::QtTextMeasurer>();
    sources.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    sources.systemLanguage = platform::SystemLanguage();
    return sources;
}

ProgramFrame::Shared::Shared(indEnviron& settings, const Sources& sources, platform::TextMeasurer& measurer,
                             platform::SettingsStore* portSettings)
    : ports(ComPortResolver::Sources{std::nullopt, portSettings})
{
    OpenTextTables(sources.dataDir, settings.Language, base, main, help);
    if (!settings.LanguageChosen) {
        const std::optional<int> system = LanguageOfCode(sources.dataDir, base, sources.systemLanguage);
        if (system && *system != settings.Language) {
            settings.Language = *system;
            OpenTextTables(sources.dataDir, settings.Language, base, main, help);
        }
    }
    // After the tables: its constructor reads them.
    controller.emplace(indMain::Context{settings, main, evMan, measurer, sources.dataDir, sources.documentsFolder});
}

ProgramFrame::ProgramFrame(Sources sources)
    : portSettings_(std::move(sources.portSettings)),
      measurer_(std::move(sources.measurer)),
      environ_(std::move(sources.lock), std::move(sources.userSettings), std::move(sources.machineSettings),
               sources.screen)
{
    // A second instance reads no text table: it only alerts the first one and ends.
    if (environ_.IsFirstInstance())
        shared_.emplace(environ_, sources, *measurer_, portSettings_.get());
}

ProgramFrame::~ProgramFrame() = default;
