/*
 * Sends fatal faults to the installed sink; the default sink prints the text to stderr and ends
 * the process with a failure status.
 */
#include "foundation/Fatal.h"

#include "platform/FatalSink.h"

#include <cstdio>
#include <cstdlib>

namespace {

class StderrExitSink final : public platform::FatalSink {
public:
    void OnFatal(const std::string& text, const std::string& /*caption*/) override
    {
        std::fprintf(stderr, "r5520: fatal: %s\n", text.c_str());
        std::fflush(stderr);
        // _Exit runs no destructors or atexit handlers and need not flush streams, hence the flush
        // just before it.
        std::_Exit(EXIT_FAILURE);
    }
};

} // namespace

void Fatal(const std::string& text) { Fatal(text, std::string()); }

void Fatal(const std::string& text, const std::string& caption)
{
    FatalSinkService::Current().OnFatal(text, caption);
    // A sink must either end the process or throw.
    std::abort();
}

platform::FatalSink& StderrFatalSink()
{
    static StderrExitSink sink;
    return sink;
}
