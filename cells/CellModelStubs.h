#pragma once
#include <cstdint>
#include <span>

class cmcCellCapsule;
enum class CellAnswer : int;
class cmcEeprom;

// What other radio families answer through their model class and this transceiver does
// not have: free channel slots outside the banks, a bank option, a bank mode, resizable
// banks and a short channel text. The cells keep asking, so the paths stay whole.

// Whether a slot outside the banks is free: none is.
int SlotTestStub(int slot);
// Searches downward from `start` for a free slot; a negative start answers itself, and
// since no slot is free the search always ends at -1.
int FindDownSlotStub(int start);
// The bank option of other families: off.
int OptionStub();

// The model's bank mode: accepted, and nothing changes.
void SetBankModeHook(cmcEeprom& image, bool freeBanks, bool variant1);
// The model's bank size: a bank of this model keeps its size.
void SetBankSizeHook(int bank, int count);
// The model's editor of the 12-byte channel text: this model has none, so it never
// reports a change.
int EditChannelTextHook(cmcCellCapsule& capsule, std::span<uint8_t, 12> text, CellAnswer& editorRequest);
