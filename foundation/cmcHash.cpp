/*
 * Builds the integer dictionary on StringDictionary with its own fixed table label.
 */
#include "foundation/cmcHash.h"

cmcHash::cmcHash(int bucketCount) : StringDictionary(bucketCount, "Overlapped Hash table.") {}
