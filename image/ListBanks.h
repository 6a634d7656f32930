#pragma once

class ListContext;

// The banks of this model: the channel list is one bank, bank 0, of 500 channels. The
// second bank family (the repeater list) has one valid bank, 0, and no entries.

bool IsValidBank(int bank);
int GetBankSize(int bank);
int GetBankSizeChecked(int bank);
// Sum of the sizes of the valid banks below `bank`, up to the first invalid one.
int GetBankFirstIndex(int bank);
// GetBankFirstIndex(bank + 1) - 1, at least 0.
int GetBankLastIndex(int bank);
int GetChannelTotal();

// Channels of the bank in the current image that hold a receive frequency.
int CountBankChannels(ListContext& context, int bank);
int CountAllBankChannels(ListContext& context);

int HasBanks();
int IsSingleBankOr(int flag);
int IsBankStubC(int bank);
// A bank's trunking choice: no bank of this model trunks, and a choice is not kept.
int GetBankSmarTrunk(int bank);
void SetBankSmarTrunk(int bank, int value);

bool IsValidBank2(int bank);
int GetBank2Size(int bank);
// The size of a second-family bank where the model has the option; 0 here.
int GetBank2SizeOpt(int bank);
int GetBank2FirstIndex(int bank);
int GetBank2LastIndex(int bank);
int GetBank2Total();
// The second-family bank of the open site sheet (query on the bus); 0 when nobody answers.
int GetCurrentBank2(ListContext& context);
