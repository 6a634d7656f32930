#pragma once
#include <cstdint>

// The model hooks that the cell procedure asks and that this radio does not have.

// No slot is ever in use.
int32_t SlotTestStub(int32_t slot);
// The first slot at or below `start` that SlotTestStub accepts; a negative start is
// answered unchanged. With no slot in use, always -1 for a start of 0 or more.
int32_t FindDownSlotStub(int32_t start);
int32_t OptionStub();
bool AlwaysTrue();
