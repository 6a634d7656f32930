#include "foundation/Fatal.h"

#include "platform/FatalSink.h"

#include <cstdio>
#include <cstdlib>

namespace {

class StderrFatalSink final : public platform::FatalSink {
public:
    void OnFatal(const std::string& text) override
    {
        std::fprintf(stderr, "r5520: fatal: %s\n", text.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
};

StderrFatalSink gStderrSink;
platform::FatalSink* gSink = &gStderrSink;

} // namespace

void Fatal(const std::string& text)
{
    gSink->OnFatal(text);
    // A sink must either end the process or throw.
    std::abort();
}

platform::FatalSink* SetFatalSink(platform::FatalSink* sink)
{
    platform::FatalSink* previous = gSink;
    gSink = sink ? sink : &gStderrSink;
    return previous;
}
