#pragma once
#include <string>

namespace platform { class FatalSink; }

// Ends the program on a fault in its own configuration data (a missing text key,
// a duplicate dictionary key, an index out of range). Nothing is saved.
[[noreturn]] void Fatal(const std::string& text);

// Installs the sink that reports the fault; answers the previous one.
// nullptr restores the default, which writes to stderr and exits with status 1.
platform::FatalSink* SetFatalSink(platform::FatalSink* sink);
