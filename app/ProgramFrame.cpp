#include "app/ProgramFrame.h"

#include "foundation/OverlayFiles.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/FileInstanceLock.h"
#include "platform/qt/IniSettingsStore.h"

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

} // namespace

ProgramFrame::Sources ProgramFrame::UserSources(const Size& screen)
{
    Sources sources;
    sources.dataDir = platform::FindDataFolder();
    sources.lock = std::make_unique<platform::FileInstanceLock>(platform::DefaultInstanceLockPath());
    sources.userSettings = std::make_unique<platform::IniSettingsStore>(platform::DefaultUserSettingsPath());
    sources.machineSettings = MachineStore(sources.dataDir);
    // The "Ports" map of the settings file, read as the user last saved it.
    sources.portSettings = std::make_unique<platform::IniSettingsStore>(platform::DefaultUserSettingsPath(),
                                                                       platform::IniSettingsStore::Mode::ReadOnly);
    sources.screen = screen;
    return sources;
}

ProgramFrame::Shared::Shared(const std::filesystem::path& dataDir, int& language,
                             platform::SettingsStore* portSettings)
    : ports(ComPortResolver::Sources{std::nullopt, portSettings})
{
    OpenTextTables(dataDir, language, base, main, help);
}

ProgramFrame::ProgramFrame(Sources sources)
    : portSettings_(std::move(sources.portSettings)),
      environ_(std::move(sources.lock), std::move(sources.userSettings), std::move(sources.machineSettings),
               sources.screen)
{
    // A second instance reads no text table: it only alerts the first one and ends.
    if (environ_.IsFirstInstance())
        shared_.emplace(sources.dataDir, environ_.Language, portSettings_.get());
}

ProgramFrame::~ProgramFrame() = default;
