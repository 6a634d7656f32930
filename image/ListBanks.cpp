/*
 * Answers bank questions for a model with one valid bank, bank 0, of kChannelCount channels. The
 * second bank family is valid only at 0 and is always empty. First and last indices are derived by
 * summing the sizes of the valid banks. Only the channel count and the current-site query read the
 * image or the bus.
 */
#include "image/ListBanks.h"

#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ModelCapabilities.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <algorithm>

bool IsValidBank(int bank) { return bank == 0; }

int GetBankSize(int bank) { return IsValidBank(bank) ? kChannelCount : 0; }

int GetBankSizeChecked(int bank) { return GetBankSize(bank); }

int GetBankFirstIndex(int bank)
{
    int first = 0;
    // The sum stops at the first invalid bank. Bank 0 gives 0, bank 1 gives 500, and bank 2 also
    // gives 500 because bank 1 is invalid.
    for (int below = 0; below < bank && IsValidBank(below); ++below)
        first += GetBankSize(below);
    return first;
}

// Bank 0 gives 500 - 1 = 499. Bank -1 gives 0 - 1, which is raised to 0.
int GetBankLastIndex(int bank) { return std::max(GetBankFirstIndex(bank + 1) - 1, 0); }

int GetChannelTotal() { return GetBankFirstIndex(1); }

int CountBankChannels(ListContext& context, int bank)
{
    const int first = GetBankFirstIndex(bank);
    const int size = GetBankSize(bank);
    // The range is inclusive, so bank 0 counts channels 0..499. An invalid bank has size 0 and
    // counts none.
    return size > 0 ? CountUsedChannelsCurrent(context, first, first + size - 1) : 0;
}

int CountAllBankChannels(ListContext& context) { return CountBankChannels(context, 0); }

int HasBanks() { return GetBankSize(0) > 0 && !IsBankStubC(0) ? 1 : 0; }

// Bank 0 has 500 channels and is no stub, so this returns 1 exactly when flag is nonzero.
int IsSingleBankOr(int flag) { return GetBankSize(0) == 0 || IsBankStubC(0) ? 1 : (flag != 0 ? 1 : 0); }

int IsBankStubC(int) { return 0; }

int GetBankSmarTrunk(int) { return 0; }

void SetBankSmarTrunk(int, int) {}

bool IsValidBank2(int bank) { return bank == 0; }

int GetBank2Size(int) { return 0; }

int GetBank2SizeOpt(int) { return 0; }

int GetBank2FirstIndex(int) { return 0; }

int GetBank2LastIndex(int) { return 0; }

int GetBank2Total() { return 0; }

int GetCurrentBank2(ListContext& context)
{
    const auto answers = context.Bus().Query(EV_QueryCurrentSite);
    // Only the first answer's V1 is used. Any further answers are ignored.
    return answers.empty() ? 0 : static_cast<int>(answers.front().V1);
}
