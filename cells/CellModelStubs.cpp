/*
 * Gives fixed answers for features this transceiver lacks: no free slot, bank option off, and
 * hooks that change nothing.
 */
#include "cells/CellModelStubs.h"

int SlotTestStub(int) { return 0; }

int FindDownSlotStub(int start)
{
    for (int slot = start; slot >= 0; --slot)
        if (SlotTestStub(slot))
            return slot;
    return start < 0 ? start : -1;
}

int OptionStub() { return 0; }

void SetBankModeHook(cmcEeprom&, bool, bool) {}

void SetBankSizeHook(int, int) {}

int EditChannelTextHook(cmcCellCapsule&, std::span<uint8_t, 12>, CellAnswer&) { return 0; }
