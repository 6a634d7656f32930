#pragma once
#include <memory>

namespace platform { class SettingsStore; }

class Application;
class ComPortResolver;
class cmcEvMan;
class cmcGTex;
class cmcHelpGTex;
class indEnviron;

// The objects that live for the whole run, in the order they are built; the members'
// reverse declaration order is the order they are destroyed in, so the settings are
// saved after everything that writes into them is gone.
class ProgramFrame {
public:
    // Builds the frame, runs the event loop, tears down; answers the exit status.
    static int Run(Application& app);

    ProgramFrame();
    ~ProgramFrame();
    ProgramFrame(const ProgramFrame&) = delete;
    ProgramFrame& operator=(const ProgramFrame&) = delete;

private:
    std::unique_ptr<indEnviron> environ_;
    std::unique_ptr<cmcGTex> main_;
    std::unique_ptr<cmcGTex> base_;
    std::unique_ptr<cmcHelpGTex> help_;
    std::unique_ptr<cmcEvMan> evMan_;
    std::unique_ptr<platform::SettingsStore> portSettings_;
    std::unique_ptr<ComPortResolver> ports_;
};
