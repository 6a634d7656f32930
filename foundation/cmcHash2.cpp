/*
 * Builds the pointer dictionary on StringDictionary with its own fixed table label.
 */
#include "foundation/cmcHash2.h"

cmcHash2::cmcHash2(int bucketCount) : StringDictionary(bucketCount, "Overlapped Hash2 table.") {}
