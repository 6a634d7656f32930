#pragma once
#include <string>

namespace platform {

// Receives fatal configuration errors. The program's sink shows the stop box and ends
// the process at once; a test sink throws. A sink that returns makes Fatal() abort.
class FatalSink {
public:
    virtual ~FatalSink() = default;
    virtual void OnFatal(const std::string& text) = 0;
};

} // namespace platform
