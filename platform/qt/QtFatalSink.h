#pragma once
#include "platform/FatalSink.h"

namespace platform {

// Shows the stop box titled with the executable's file name, then ends the process
// at once with status 1: no destructor runs and nothing is saved.
// Without a GUI (no QApplication) the text goes to stderr instead.
class QtFatalSink final : public FatalSink {
public:
    void OnFatal(const std::string& text) override;
};

} // namespace platform
