#pragma once
#include "app/indMain.h"
#include "clone/ComPortResolver.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/indEnviron.h"
#include "platform/TextMeasurer.h"
#include "platform/posix/PosixDeviceFactory.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class InstanceLock;
class SettingsStore;
} // namespace platform

// The composition root: the objects that live for the whole run, each installed as the
// program's service while it lives. Members are built in declaration order and destroyed
// in reverse, so the settings are saved after everything that writes into them is gone,
// and no service is ever left pointing at an object that is gone.
//
// main() builds it over the user's files; tests build it over a temporary folder and the
// shipped data, with their own clock, scheduler and prompter installed around it.
class ProgramFrame {
public:
    // Where the frame's objects read from and write to.
    struct Sources {
        std::filesystem::path dataDir;                            // overlays, templates, help
        std::unique_ptr<platform::InstanceLock> lock;             // the single-instance lock
        std::unique_ptr<platform::SettingsStore> userSettings;    // read at start, written at the end
        std::unique_ptr<platform::SettingsStore> machineSettings; // read only; may be null
        std::unique_ptr<platform::SettingsStore> portSettings;    // the "Ports" map, read only; may be null
        Size screen;
        // How the sheets measure their texts: the screen's fonts in the program, fixed
        // figures where no font may be asked (a test without a display).
        std::unique_ptr<platform::TextMeasurer> measurer;
        std::string documentsFolder; // the file dialogs' folder until the user picks one
        // The language the system's locale names ("de"), which the program speaks until
        // the person chooses one; empty for none.
        std::string systemLanguage;
    };

    // The program's own files: the data folder by its rule, the settings file and lock
    // file of the user, the installation values.
    static Sources UserSources(const Size& screen);

    // Builds the settings (which take the lock); only in the first instance also the text
    // tables (in the language the settings name), the event bus and the port map.
    explicit ProgramFrame(Sources sources);
    ~ProgramFrame();
    ProgramFrame(const ProgramFrame&) = delete;
    ProgramFrame& operator=(const ProgramFrame&) = delete;

    indEnviron& Environ() { return environ_; }
    // True when this process holds the lock and built the rest of the frame.
    bool IsFirstInstance() const { return shared_.has_value(); }
    // The main window's controller; only in the first instance.
    indMain& Controller() { return *shared_->controller; }

private:
    // What only the first instance builds, in build order.
    struct Shared {
        Shared(indEnviron& settings, const Sources& sources, platform::TextMeasurer& measurer,
               platform::SettingsStore* portSettings);

        cmcGTex main;
        GTexService::Scoped mainInstalled{main};
        cmcGTex base;
        BaseGTexService::Scoped baseInstalled{base};
        cmcHelpGTex help;
        HelpGTexService::Scoped helpInstalled{help};
        cmcEvMan evMan;
        EvManService::Scoped evManInstalled{evMan};
        ComPortResolver ports;
        PortResolverService::Scoped portsInstalled{ports};
        platform::PosixDeviceFactory devices;
        platform::DeviceService::Scoped devicesInstalled{devices};
        // Last, so it goes first: it is the cell host and the list cache while it lives,
        // and talks to everything above.
        std::optional<indMain> controller;
    };

    std::unique_ptr<platform::SettingsStore> portSettings_;
    std::unique_ptr<platform::TextMeasurer> measurer_;
    indEnviron environ_;
    EnvironService::Scoped environInstalled_{environ_};
    std::optional<Shared> shared_;
};
