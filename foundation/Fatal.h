#pragma once
#include "platform/FatalSink.h"
#include "platform/Installed.h"

#include <string>

// Ends the program on a fault in its own configuration data (a missing text key,
// a duplicate dictionary key, an index out of range). Nothing is saved.
[[noreturn]] void Fatal(const std::string& text);
// The same under another caption than the executable's file name (the sheet builder's
// faults are titled with the application's title).
[[noreturn]] void Fatal(const std::string& text, const std::string& caption);

// Writes the fault to stderr and exits with status 1.
platform::FatalSink& StderrFatalSink();

// The sink Fatal() reports to: the program installs its stop box, tests a sink that throws.
using FatalSinkService = platform::Installed<platform::FatalSink, platform::FatalSink, &StderrFatalSink>;
