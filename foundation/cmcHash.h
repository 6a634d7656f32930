#pragma once
#include "foundation/StringDictionary.h"

#include <cstdint>

// Dictionary from names to 32-bit values (category and label names, colour names).
class cmcHash : public StringDictionary<int32_t> {
public:
    explicit cmcHash(int bucketCount = 0);
};
