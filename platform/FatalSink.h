#pragma once
#include <string>

namespace platform {

// Receives fatal configuration errors. The program's sink shows the stop box and ends
// the process at once; a test sink throws. A sink that returns makes Fatal() abort.
// `caption` titles the box; an empty one stands for the executable's file name.
class FatalSink {
public:
    virtual ~FatalSink() = default;
    virtual void OnFatal(const std::string& text, const std::string& caption) = 0;
};

} // namespace platform
