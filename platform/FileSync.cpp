/*
 * Flushes the stdio buffer, then fsyncs its descriptor; fsync is skipped when fflush fails.
 */
#include "platform/FileSync.h"

#include <stdio.h> // fileno
#include <unistd.h>

namespace platform {

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

} // namespace platform
