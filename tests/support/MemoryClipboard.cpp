/*
 * Installs this clipboard while alive and restores the one current before it.
 */
#include "tests/support/MemoryClipboard.h"

namespace testing_support {

MemoryClipboard::MemoryClipboard() : previous_(&platform::CurrentClipboard()) { platform::SetClipboard(this); }
MemoryClipboard::~MemoryClipboard() { platform::SetClipboard(previous_); }

} // namespace testing_support
