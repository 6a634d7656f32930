/*
 * Reports an unwired service on stderr, flushing before abort so the message is written out.
 */
#include "platform/Installed.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void ServiceNotInstalled(const char* service)
{
    std::fprintf(stderr, "r5520: program fault: no service installed: %s\n", service);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
