#include "cells/CellModelStubs.h"

int32_t SlotTestStub(int32_t) { return 0; }

int32_t FindDownSlotStub(int32_t start)
{
    if (start < 0)
        return start;
    for (int32_t slot = start; slot >= 0; --slot)
        if (SlotTestStub(slot))
            return slot;
    return -1;
}

int32_t OptionStub() { return 0; }

bool AlwaysTrue() { return true; }
