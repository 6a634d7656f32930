#pragma once
#include "platform/FatalSink.h"

namespace platform {

// Shows the stop box titled with the executable's file name, then ends the process
// at once with status 1: no destructor runs and nothing is saved.
// The text always goes to stderr too; the box is skipped without a GUI (no
// QApplication) and in unattended runs (R5520_UNATTENDED=1).
class QtFatalSink final : public FatalSink {
public:
    void OnFatal(const std::string& text, const std::string& caption) override;
};

} // namespace platform
