/*
 * Counts every sync and answers false while failSync is set.
 */
#include "tests/support/MemorySettingsStore.h"

namespace testing_support {

bool MemorySettingsStore::Sync()
{
    ++syncs;
    return !failSync;
}

} // namespace testing_support
