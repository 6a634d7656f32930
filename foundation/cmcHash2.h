#pragma once
#include "foundation/StringDictionary.h"

// Dictionary from names to objects that the caller owns.
class cmcHash2 : public StringDictionary<void*> {
public:
    explicit cmcHash2(int bucketCount = 0);
};
